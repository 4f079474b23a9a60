#include "framework/GL3Application.h"

#include <algorithm>
#include <string>

#include "framework/RunLog.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"

namespace
{
const DWORD fixedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD sizingStyle = fixedStyle | WS_THICKFRAME | WS_MAXIMIZEBOX;
const DWORD windowedExStyle = WS_EX_OVERLAPPEDWINDOW;
const DWORD fullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const UINT restyleFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_SHOWWINDOW;

// The size asked for, or half the screen's where it is 0 (or less).
int clientExtent(int asked, int screenExtent)
{
    return asked > 0 ? asked : screenExtent / 2;
}

// Made no larger than area and moved inside it where it sticks out.
RECT keptInside(const RECT& rect, const RECT& area)
{
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    const LONG left = std::max(area.left, std::min(rect.left, area.right - width));
    const LONG top = std::max(area.top, std::min(rect.top, area.bottom - height));
    return RECT{left, top, left + width, top + height};
}

// The primary screen's area outside the taskbar and docked bars; the whole
// screen where the system cannot say.
RECT workArea(int screenWidth, int screenHeight)
{
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        SetRect(&area, 0, 0, screenWidth, screenHeight);
    return area;
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string clientSizeLine(const SIZE& asked, const SIZE& given, const RECT& area)
{
    return "Client area " + sizeText(asked.cx, asked.cy) + " asked for, " + sizeText(given.cx, given.cy) +
           " given: the window, frame included, must fit the work area (" +
           sizeText(area.right - area.left, area.bottom - area.top) +
           ") and be no smaller than the system allows.";
}
}  // namespace

bool GL3Application::createMainWindow()
{
    if (!RegisterClassExA(&windowClass))
        return false;

    // Created hidden and empty; the frame loop shows it once it is placed.
    const DWORD style = resizable ? sizingStyle : fixedStyle;
    hWnd = CreateWindowExA(windowedExStyle, windowClass.lpszClassName, title, style, 0, 0, 0, 0, NULL, NULL,
                           windowClass.hInstance, this);
    if (!hWnd)
    {
        UnregisterClassA(windowClass.lpszClassName, hInstance);
        return false;
    }

    // The client area asked for (half the screen where not), centred on the
    // screen; a window of an asked size is kept inside the work area.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = clientExtent(clientWidth, screenWidth);
    const int height = clientExtent(clientHeight, screenHeight);
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;

    RECT rect;
    SetRect(&rect, left, top, left + width, top + height);
    AdjustWindowRectEx(&rect, style, FALSE, windowedExStyle);
    const bool sizeAsked = clientWidth > 0 || clientHeight > 0;
    const RECT area = workArea(screenWidth, screenHeight);
    if (sizeAsked)
        rect = keptInside(rect, area);
    MoveWindow(hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);

    GetClientRect(hWnd, &rect);
    windowWidth = rect.right - rect.left;
    windowHeight = rect.bottom - rect.top;
    if (sizeAsked && (windowWidth != width || windowHeight != height))
        writeToRunLog(clientSizeLine({width, height}, {windowWidth, windowHeight}, area));
    return true;
}

// Full screen is a borderless topmost window over the primary screen; the
// display mode is left alone. The WM_SIZE sent by SetWindowPos keeps
// windowWidth and windowHeight at the client size. The outer size of the
// way back is no client size, so it is never stored there: a window whose
// rectangle was the screen's gets it back unchanged, and no WM_SIZE follows.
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

        SetWindowPos(hWnd, HWND_NOTOPMOST, savedWindowRect.left, savedWindowRect.top,
                     savedWindowRect.right - savedWindowRect.left,
                     savedWindowRect.bottom - savedWindowRect.top, SWP_SHOWWINDOW);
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
