#pragma once

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/GL3Application.h"
#include "tests/GLTestDeclarations.h"

// Removes every queued message, WM_QUIT included, so that one test's window
// leaves nothing behind for the next.
inline void drainThreadQueue()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
}

inline bool windowClassRegistered(const GL3Application& application)
{
    WNDCLASSEXA found = {};
    found.cbSize = sizeof(found);
    return GetClassInfoExA(application.hInstance, application.windowClass.lpszClassName, &found) != 0;
}

// Destroys the window if it still exists, then releases what the
// application's teardown releases, whatever state a test left it in.
inline void disposeApplication(GL3Application& application)
{
    if (application.hWnd && IsWindow(application.hWnd))
        DestroyWindow(application.hWnd);
    drainThreadQueue();
    application.teardownGL();
}

// A fixture whose application has its (hidden) main window from the start and
// is disposed of afterwards, whatever state the test left it in.
template <typename Application>
class ApplicationWithWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(application.createMainWindow()); }
    void TearDown() override { disposeApplication(application); }

    Application application;
};

inline std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The OpenGL version the driver was limited to for this run, "" when none.
inline std::string glVersionOverride()
{
    return environmentValue("MESA_GL_VERSION_OVERRIDE");
}

// Watches from a second thread for the message box that run() shows, keeps
// its text and dismisses it, so that run() can return inside the test. A box
// shown where none should be is dismissed as well and reported by finish().
class MessageBoxWatcher
{
public:
    explicit MessageBoxWatcher(const char* caption) : watcher([this, caption] { watch(caption); }) {}

    ~MessageBoxWatcher() { finish(); }

    // Stops watching; true when a box was seen and dismissed.
    bool finish()
    {
        stopping = true;
        if (watcher.joinable())
            watcher.join();
        return found;
    }

    const std::string& text() const { return boxText; }

private:
    void watch(const char* caption)
    {
        while (!found && !stopping)
        {
            const HWND box = FindWindowA("#32770", caption);
            if (box)
            {
                // The box's text is the static control with identifier 0xFFFF.
                char text[512] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
                boxText = text;
                found = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            else
            {
                Sleep(25);
            }
        }
    }

    std::atomic<bool> found{false};
    std::atomic<bool> stopping{false};
    std::string boxText;
    std::thread watcher;
};
