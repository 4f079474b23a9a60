#include "framework/GL3Application.h"

#include "framework/Keyboard.h"
#include "framework/Mouse.h"

namespace
{
const DWORD windowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD windowedExStyle = WS_EX_OVERLAPPEDWINDOW;
const DWORD fullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const UINT restyleFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW;
}  // namespace

bool GL3Application::createMainWindow()
{
    if (!RegisterClassExA(&windowClass))
        return false;

    // Created hidden and empty; the frame loop shows it once it is placed.
    hWnd = CreateWindowExA(windowedExStyle, windowClass.lpszClassName, title, windowedStyle, 0, 0, 0, 0, NULL,
                           NULL, windowClass.hInstance, this);
    if (!hWnd)
    {
        UnregisterClassA(windowClass.lpszClassName, hInstance);
        return false;
    }

    // A client area of half the screen, centred.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int halfWidth = screenWidth / 2;
    const int halfHeight = screenHeight / 2;
    const int left = (screenWidth - halfWidth) / 2;
    const int top = (screenHeight - halfHeight) / 2;

    RECT rect;
    SetRect(&rect, left, top, left + halfWidth, top + halfHeight);
    AdjustWindowRectEx(&rect, windowedStyle, FALSE, windowedExStyle);
    MoveWindow(hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);

    GetClientRect(hWnd, &rect);
    windowWidth = rect.right - rect.left;
    windowHeight = rect.bottom - rect.top;
    return true;
}

// Full screen is a borderless topmost window over the primary screen; the
// display mode is left alone. The WM_SIZE sent by SetWindowPos keeps
// windowWidth and windowHeight at the client size.
void GL3Application::toggleFullScreen()
{
    fullScreen = !fullScreen;

    if (fullScreen)
    {
        savedExStyle = GetWindowLongA(hWnd, GWL_EXSTYLE);
        savedStyle = GetWindowLongA(hWnd, GWL_STYLE);
        GetWindowRect(hWnd, &savedWindowRect);

        SetWindowLongA(hWnd, GWL_EXSTYLE, 0);
        SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(fullScreenStyle));
        SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, restyleFlags);

        windowWidth = GetSystemMetrics(SM_CXSCREEN);
        windowHeight = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, windowWidth, windowHeight, SWP_SHOWWINDOW);
    }
    else
    {
        SetWindowLongA(hWnd, GWL_EXSTYLE, static_cast<LONG>(savedExStyle));
        SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(savedStyle));
        SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, restyleFlags);

        windowWidth = savedWindowRect.right - savedWindowRect.left;
        windowHeight = savedWindowRect.bottom - savedWindowRect.top;
        SetWindowPos(hWnd, HWND_NOTOPMOST, savedWindowRect.left, savedWindowRect.top, windowWidth,
                     windowHeight, SWP_SHOWWINDOW);
    }
}

// The owning object travels as the creation parameter and is kept in the
// window's user data from WM_NCCREATE on; the pointer-sized accessors keep
// the whole address on 64-bit builds as well.
LRESULT CALLBACK GL3Application::staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    GL3Application* application;
    if (message == WM_NCCREATE)
    {
        const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        application = static_cast<GL3Application*>(creation->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application));
    }
    else
    {
        application = reinterpret_cast<GL3Application*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }

    // Messages such as WM_GETMINMAXINFO arrive before WM_NCCREATE.
    if (!application)
        return DefWindowProcA(hwnd, message, wParam, lParam);

    application->hWnd = hwnd;
    return application->handleMessage(hwnd, message, wParam, lParam);
}

LRESULT GL3Application::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Mouse& mouse = Mouse::instance();
    mouse.processMessage(message, wParam, lParam);

    switch (message)
    {
    case WM_CHAR:
        Keyboard::instance().lastChar = static_cast<unsigned>(wParam);
        break;

    case WM_DESTROY:
        PostQuitMessage(exitCode);
        return 0;

    case WM_SIZE:
        windowWidth = LOWORD(lParam);
        windowHeight = HIWORD(lParam);
        break;

    case WM_ACTIVATE:
        // The whole wParam: a nonzero high word (minimised) changes nothing.
        if (wParam == WA_INACTIVE)
        {
            if (fullScreen)
                ShowWindow(hwnd, SW_MINIMIZE);
            mouse.release();
            active = false;
        }
        else if (wParam == WA_ACTIVE || wParam == WA_CLICKACTIVE)
        {
            mouse.acquire(hwnd);
            active = true;
        }
        break;
    }

    return DefWindowProcA(hwnd, message, wParam, lParam);
}
