#include "framework/GL3Application.h"

#include "framework/FrameTimer.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"

int GL3Application::runFrameLoop()
{
    if (startFullScreen && !fullScreen)
        toggleFullScreen();

    MSG msg = {};
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    UpdateWindow(hWnd);

    for (;;)
    {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }

        // Nothing to draw for an inactive window: sleep until the next message.
        if (!active)
        {
            WaitMessage();
            continue;
        }

        Mouse::instance().poll();
        Keyboard::instance().poll();
        reloadChangedShaderPrograms();
        update(smoothedElapsedTime());
        checkGLErrors("update");
        render();
        checkGLErrors("render");
        SwapBuffers(hDC);
    }
}
