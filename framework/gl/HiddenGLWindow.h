#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// A window of class "DummyGLWindowClass" that is never shown, with a legacy
// OpenGL context of its own made current on it: the way to ask the driver
// questions before the real context exists. Open and close it within one call.
class HiddenGLWindow
{
public:
    // Registers the class, creates the window, sets a plain pixel format and
    // makes a new legacy context current. False on any failure; close() must
    // follow in either case, and releases whatever was made.
    bool open();

    // Posts WM_CLOSE and pumps the thread's messages until WM_QUIT, so the
    // window's destruction releases its context and device context; then
    // unregisters the class.
    void close();

    HDC deviceContext() const { return hDC; }

private:
    static LRESULT CALLBACK windowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure has no creation data to go by: this is the
    // instance whose window exists, from open() to the end of close().
    static HiddenGLWindow* active;

    WNDCLASSEXA windowClass{};
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    HGLRC hRC = nullptr;
};
