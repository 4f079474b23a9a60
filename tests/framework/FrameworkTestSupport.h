#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// Watches from a second thread for the message box that run() shows: a
// dialog of this process whose caption is exactly the expected one (FindWindow
// would ignore case). It keeps the box's text and rectangles and dismisses
// it, so that run() can return inside the test. A box with another caption is
// dismissed as well and reported by finish(); so is a watch that passes its
// limit, which then also closes the main window to end a run() that hangs.
class MessageBoxWatcher
{
public:
    explicit MessageBoxWatcher(const char* caption, DWORD limitMilliseconds = 60000)
        : expectedCaption(caption),
          limit(limitMilliseconds),
          watcher([this] { watch(); })
    {
    }

    ~MessageBoxWatcher() { finish(); }

    // Stops watching; true when a box with the exact caption was seen and
    // dismissed. Any other box, or a watch past its limit, is a failure.
    bool finish()
    {
        stopping = true;
        if (watcher.joinable())
            watcher.join();
        if (!problem.empty())
            ADD_FAILURE() << "MessageBoxWatcher: " << problem;
        problem.clear();
        return found;
    }

    const std::string& text() const { return boxText; }
    // Screen rectangles of the box and of its OK button.
    const RECT& boxRect() const { return box; }
    const RECT& buttonRect() const { return button; }

private:
    struct WindowSearch
    {
        const char* className;
        std::vector<HWND> found;
    };

    static BOOL CALLBACK collectWindowOfThisProcess(HWND window, LPARAM parameter)
    {
        WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[64] = {};
        GetClassNameA(window, name, sizeof(name));
        if (process == GetCurrentProcessId() && std::strcmp(name, search.className) == 0)
            search.found.push_back(window);
        return TRUE;
    }

    // Top-level windows of this process with the given class.
    static std::vector<HWND> windowsOfThisProcess(const char* className)
    {
        WindowSearch search = {className, {}};
        EnumWindows(collectWindowOfThisProcess, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static std::string windowText(HWND window)
    {
        std::vector<char> text(65536);
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
        return text.data();
    }

    // True once a box was seen, whatever its caption.
    bool dismissBoxes()
    {
        bool seen = false;
        for (HWND dialog : windowsOfThisProcess("#32770"))
        {
            if (!IsWindowVisible(dialog))
                continue;
            const std::string caption = windowText(dialog);
            if (caption == expectedCaption)
            {
                // The box's text is the static control with identifier 0xFFFF.
                boxText = windowText(GetDlgItem(dialog, 0xFFFF));
                GetWindowRect(dialog, &box);
                GetWindowRect(GetDlgItem(dialog, IDOK), &button);
                found = true;
            }
            else
            {
                problem =
                    "a message box captioned '" + caption + "' appeared, expected '" + expectedCaption + "'";
            }
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            seen = true;
        }
        return seen;
    }

    void watch()
    {
        const DWORD started = GetTickCount();
        while (!stopping)
        {
            if (dismissBoxes())
                return;
            if (GetTickCount() - started > limit)
            {
                problem = "no message box captioned '" + expectedCaption + "' within " +
                          std::to_string(limit / 1000) + " s; closing the main window";
                for (HWND window : windowsOfThisProcess("GL3ApplicationWindowClass"))
                    PostMessageA(window, WM_CLOSE, 0, 0);
                return;
            }
            Sleep(25);
        }
    }

    const std::string expectedCaption;
    const DWORD limit;
    std::atomic<bool> found{false};
    std::atomic<bool> stopping{false};
    std::string boxText;
    std::string problem;
    RECT box = {};
    RECT button = {};
    std::thread watcher;
};
