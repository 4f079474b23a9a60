#include "framework/GL3Application.h"

#include "framework/FrameTimer.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Screenshot.h"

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
        const float elapsedTime = smoothedElapsedTime();
        beginFrame();
        update(elapsedTime);
        checkGLErrors("update");
        render();
        checkGLErrors("render");
        endFrame();
        SwapBuffers(hDC);
        ++framesShown;
    }
}

void GL3Application::beginFrame()
{
    rawFrameTime = rawElapsedTime();
    // The first frame's raw time ends where that frame starts: the time
    // since it is the sum of the raw times of the frames after it.
    if (framesShown > 0)
        timeSinceFirstFrame += rawFrameTime;
    frameInProgress = true;
}

void GL3Application::endFrame()
{
    frameInProgress = false;
    if (screenshots)
        screenshots->write(windowWidth, windowHeight, screenshotError);
}
