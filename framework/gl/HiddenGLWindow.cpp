/*
 * Brings up a window with a current legacy OpenGL context and takes it down again. open()
 * publishes the instance in a static pointer, through which the window procedure, already called
 * during CreateWindowExA, stores the device context that the pixel format and context steps need.
 * close() tears down through the same procedure, whose WM_DESTROY branch frees the context and
 * ends the message loop. Because that pointer is shared, only one instance can be open at a time.
 */
#include "framework/gl/HiddenGLWindow.h"

#include "framework/gl/PixelFormatDescriptor.h"

namespace
{

const char* const className = "DummyGLWindowClass";

}  // namespace

HiddenGLWindow* HiddenGLWindow::active = nullptr;

bool HiddenGLWindow::open()
{
    // Set before the window is created: with a null pointer the procedure would pass WM_CREATE on
    // to DefWindowProcA and hDC would stay null.
    active = this;
    const HINSTANCE hInstance = GetModuleHandleA(nullptr);

    windowClass = WNDCLASSEXA{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = className;
    if (!RegisterClassExA(&windowClass))
        return false;

    // WM_CREATE stores the device context in hDC.
    hWnd = CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr, hInstance,
                           nullptr);
    if (hWnd == nullptr)
        return false;

    // An index of 0 from ChoosePixelFormat makes SetPixelFormat fail.
    const PIXELFORMATDESCRIPTOR descriptor =
        rgbaPixelFormatDescriptor(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    if (!SetPixelFormat(hDC, ChoosePixelFormat(hDC, &descriptor), &descriptor))
        return false;

    hRC = wglCreateContext(hDC);
    if (hRC == nullptr)
        return false;
    return wglMakeCurrent(hDC, hRC) != FALSE;
}

void HiddenGLWindow::close()
{
    if (hWnd != nullptr)
    {
        // DefWindowProcA answers WM_CLOSE by destroying the window.
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        hWnd = nullptr;
    }
    UnregisterClassA(className, GetModuleHandleA(nullptr));
    active = nullptr;
}

LRESULT CALLBACK HiddenGLWindow::windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HiddenGLWindow* window = active;
    if (window == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);

    switch (message)
    {
    case WM_CREATE:
        window->hDC = GetDC(hWnd);
        // Returning -1 makes CreateWindowExA fail with a null handle.
        if (window->hDC == nullptr)
            return -1;
        break;
    case WM_DESTROY:
        if (window->hDC != nullptr)
        {
            if (window->hRC != nullptr)
            {
                // The context is released from the thread and deleted while its device context is
                // still held.
                wglMakeCurrent(window->hDC, nullptr);
                wglDeleteContext(window->hRC);
                window->hRC = nullptr;
            }
            ReleaseDC(hWnd, window->hDC);
            window->hDC = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
