/*
 * Runs GL3Application::run() from start to finish and checks its return value, the order of the
 * scene calls and what is left of the window and context. The application under test logs each
 * scene operation; its first update either throws, when told to, or posts WM_CLOSE so that the
 * message loop ends. A MessageBoxWatcher has to be started before run(), because run() waits
 * inside its message box until another thread dismisses it.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/framework/FrameworkTestSupport.h"

namespace
{
const char* const boxCaption = "GL3Application Unhandled Exception";

// Records the scene operations run() calls, and fails or closes where told.
class RecordingApplication : public GL3Application
{
public:
    void init(int argc, char** argv) override
    {
        // Logged before the throw, so a failing init still appears in calls.
        calls.push_back("init");
        initArgc = argc;
        initArgv = argv;
        if (failIn == "init")
            throw std::runtime_error("Scene set-up failed.");
    }

    void update(float) override
    {
        calls.push_back("update");
        if (failIn == "update")
            throw std::runtime_error("Frame failed.");
        // 3 differs from the failure result 1, so the test can tell a normal exit from an error.
        // The close is posted, not sent: it waits in the queue while the current frame goes on to
        // render().
        exitCode = 3;
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
    }

    void render() override { calls.push_back("render"); }
    void shutdown() override { calls.push_back("shutdown"); }

    // Takes "init" or "update"; with any other value nothing throws.
    std::string failIn;
    std::vector<std::string> calls;
    // No real argument count is -1, so a match with __argc shows that init received it.
    int initArgc = -1;
    char** initArgv = nullptr;
};

using Calls = std::vector<std::string>;

TEST(Run, ClosingTheWindowReturnsTheExitCodeAfterAnOrderlyShutdown)
{
    RecordingApplication application;
    MessageBoxWatcher watcher(boxCaption);

    EXPECT_EQ(application.run(), 3);

    EXPECT_FALSE(watcher.finish()) << "unexpected message box: " << watcher.text();
    EXPECT_EQ(application.calls, (Calls{"init", "update", "render", "shutdown"}));
    EXPECT_EQ(application.initArgc, __argc);
    EXPECT_EQ(application.initArgv, __argv);
    EXPECT_EQ(application.hRC, nullptr);
    EXPECT_EQ(application.hDC, nullptr);
    EXPECT_FALSE(IsWindow(application.hWnd));
    EXPECT_FALSE(windowClassRegistered(application));
}

TEST(Run, SceneFailureShowsItsTextAndExitsWithOne)
{
    // Both cases expect shutdown after the throw, and a failing update leaves out that frame's
    // render.
    const struct
    {
        const char* failIn;
        const char* text;
        Calls calls;
    } cases[] = {
        {"init", "Scene set-up failed.", {"init", "shutdown"}},
        {"update", "Frame failed.", {"init", "update", "shutdown"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failIn);
        RecordingApplication application;
        application.failIn = c.failIn;
        MessageBoxWatcher watcher(boxCaption);

        EXPECT_EQ(application.run(), 1);

        EXPECT_TRUE(watcher.finish());
        EXPECT_EQ(watcher.text(), c.text);
        EXPECT_EQ(application.calls, c.calls);
        EXPECT_EQ(application.hRC, nullptr);
        EXPECT_EQ(application.hDC, nullptr);
        // The next case registers the same class name, so this case's window and class must be
        // gone first.
        disposeApplication(application);
    }
}

TEST(Run, WindowThatCannotBeCreatedEndsSilentlyWithOne)
{
    RecordingApplication application;
    // The class name is taken already, so registration fails.
    WNDCLASSEXA taken = application.windowClass;
    // No window is made from this class; it only has to hold the name, so a plain procedure will
    // do.
    taken.lpfnWndProc = DefWindowProcA;
    ASSERT_TRUE(RegisterClassExA(&taken));
    MessageBoxWatcher watcher(boxCaption);

    EXPECT_EQ(application.run(), 1);

    EXPECT_FALSE(watcher.finish()) << "unexpected message box: " << watcher.text();
    EXPECT_TRUE(application.calls.empty());
    // The test registered this class itself and removes it, or later tests in this process could
    // not register theirs.
    UnregisterClassA(taken.lpszClassName, taken.hInstance);
}

// Needs a driver limited to OpenGL 2.1 (MESA_GL_VERSION_OVERRIDE=2.1).
TEST(ContextFailure, ShowsTheTextAndCallsShutdownThoughInitNeverRan)
{
    // Stops here without the limit, since a driver that offers OpenGL 3 would not produce the
    // failure expected below.
    ASSERT_EQ(glVersionOverride(), "2.1") << "register this test with MESA_GL_VERSION_OVERRIDE=2.1";
    RecordingApplication application;
    MessageBoxWatcher watcher(boxCaption);

    EXPECT_EQ(application.run(), 1);

    EXPECT_TRUE(watcher.finish());
    EXPECT_EQ(watcher.text(), "wglCreateContextAttribsARB() failed for OpenGL 3 context.");
    EXPECT_EQ(application.calls, (Calls{"shutdown"}));
    EXPECT_EQ(application.hDC, nullptr);
    EXPECT_FALSE(IsWindowVisible(application.hWnd));
    disposeApplication(application);
}
}  // namespace
