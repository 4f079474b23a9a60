#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Keyboard.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace
{
// Counts the frames the loop draws; onUpdate lets a test act inside a frame.
class CountingApplication : public GL3Application
{
public:
    void update(float elapsedTime) override
    {
        // Recorded before the hook runs, so inside onUpdate updates() already counts the current
        // frame: it is 1 in the first.
        frameTimes.push_back(elapsedTime);
        if (onUpdate)
            onUpdate(*this);
    }

    void render() override
    {
        ++renders;
        if (onRender)
            onRender(*this);
    }

    int updates() const { return static_cast<int>(frameTimes.size()); }

    std::function<void(CountingApplication&)> onUpdate;
    std::function<void(CountingApplication&)> onRender;
    std::vector<float> frameTimes;
    int renders = 0;
};

// What the scene does on Escape.
void closeWindow(GL3Application& application, int exitCode)
{
    // The exit code must be in place before the loop handles WM_CLOSE. The message is posted, not
    // sent, so the window outlives the current update and that frame is still rendered.
    application.exitCode = exitCode;
    PostMessageA(application.hWnd, WM_CLOSE, 0, 0);
}

class FrameLoop : public ApplicationWithWindow<CountingApplication>
{
};

// Sets the thread's key state, which the keyboard's snapshot reads.
void setKeyHeld(unsigned char key, bool held)
{
    BYTE state[256] = {};
    // The high bit marks a key as down. The whole table is written, so every other key goes up.
    state[key] = held ? 0x80 : 0;
    SetKeyboardState(state);
}

TEST_F(FrameLoop, QueuedQuitEndsTheLoopBeforeAnyFrameAndLeavesLaterMessages)
{
    PostMessageA(application.hWnd, WM_QUIT, 9, 0);
    PostMessageA(application.hWnd, WM_APP, 0, 0);

    EXPECT_EQ(application.runFrameLoop(), 9);

    EXPECT_EQ(application.updates(), 0);
    EXPECT_EQ(application.renders, 0);
    MSG msg;
    // WM_APP was queued behind the quit, so finding it here shows that the loop stopped reading at
    // WM_QUIT.
    EXPECT_TRUE(PeekMessageA(&msg, application.hWnd, WM_APP, WM_APP, PM_REMOVE));
}

TEST_F(FrameLoop, ClosingInAFrameEndsTheLoopWithTheExitCodeAfterThatFrame)
{
    application.onUpdate = [](CountingApplication& app) {
        if (app.updates() == 3)
            closeWindow(app, 4);
    };

    EXPECT_EQ(application.runFrameLoop(), 4);

    EXPECT_EQ(application.updates(), 3);
    EXPECT_EQ(application.renders, 3);
    EXPECT_FALSE(IsWindow(application.hWnd));
}

// A key that goes down after one frame is drawn is pressed in the very next
// frame's update, and no longer in the one after: the keyboard is read
// between the frames, before update.
TEST_F(FrameLoop, UpdateSeesTheKeysOfItsOwnFrame)
{
    std::vector<bool> spacePressed;
    application.onUpdate = [&spacePressed](CountingApplication& app) {
        spacePressed.push_back(Keyboard::instance().wasKeyPressed(VK_SPACE));
        if (app.updates() == 4)
            closeWindow(app, 0);
    };
    // The second render puts the key down and the third lets it up, so only the third update sees
    // a press.
    application.onRender = [](CountingApplication& app) { setKeyHeld(VK_SPACE, app.renders == 2); };

    application.runFrameLoop();
    setKeyHeld(VK_SPACE, false);

    EXPECT_EQ(spacePressed, (std::vector<bool>{false, false, true, false}));
}

double clockSeconds()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// Each update records the figures beside the test's own clock, read at the
// same moment; the fourth frame takes 1.2 s, which the smoothed time leaves out.
TEST_F(FrameLoop, UpdateReceivesTheSmoothedRealFrameTimeAndReadsTheRawFigures)
{
    struct Seen
    {
        long long framesShown;
        float rawFrameTime;
        double timeSinceFirstFrame;
        double clock;
    };
    std::vector<Seen> seen;
    // 60 frames of at least 5 ms; the mean covers the last 50 of them.
    application.onUpdate = [&seen](CountingApplication& app) {
        seen.push_back({app.framesShown, app.rawFrameTime, app.timeSinceFirstFrame, clockSeconds()});
        Sleep(app.updates() == 4 ? 1200 : 5);
        if (app.updates() == 60)
            closeWindow(app, 0);
    };

    application.runFrameLoop();

    ASSERT_EQ(application.updates(), 60);
    EXPECT_GE(application.frameTimes.back(), 0.004f);
    EXPECT_LE(application.frameTimes.back(), 0.05f);
    EXPECT_EQ(application.frameTimes[4], application.frameTimes[3]);

    EXPECT_EQ(application.framesShown, 60);
    EXPECT_EQ(seen[0].timeSinceFirstFrame, 0.0);
    EXPECT_GE(seen[4].rawFrameTime, 1.2f);
    // The framework reads its clock just before update: the same intervals
    // but for a moment of scheduling.
    const double tolerance = 0.02;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].framesShown, static_cast<long long>(i));
        EXPECT_NEAR(seen[i].timeSinceFirstFrame, seen[i].clock - seen[0].clock, tolerance);
        if (i > 0)
        {
            EXPECT_NEAR(seen[i].rawFrameTime, seen[i].clock - seen[i - 1].clock, tolerance);
        }
    }
}

// A timer callback takes no user data, so the hook leaves the application here before it starts
// the timer.
CountingApplication* timedApplication = nullptr;

void CALLBACK closeTimedApplication(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer set by SetTimer repeats until killed. With no window its id is chosen by the system,
    // so the one passed in is used.
    KillTimer(NULL, timer);
    closeWindow(*timedApplication, 0);
}

TEST_F(FrameLoop, DrawsNothingWhileInactive)
{
    HWND other = NULL;
    bool activeAfterSwitch = true;
    application.onUpdate = [&](CountingApplication& app) {
        // Further updates must not open more windows, but they are still counted and would fail
        // the test.
        if (app.updates() > 1)
            return;
        // Another window takes the activation, as when the user switches away.
        other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
        SetActiveWindow(other);
        // SetActiveWindow delivers the activation messages before it returns, so the flag can be
        // read at once, within the same frame.
        activeAfterSwitch = app.active;
        timedApplication = &app;
        // An inactive loop has to go on dispatching messages, or this timer could not end it. The
        // 300 ms give a loop that ignored the flag time to draw extra frames.
        SetTimer(NULL, 0, 300, closeTimedApplication);
    };

    application.runFrameLoop();

    EXPECT_FALSE(activeAfterSwitch);
    EXPECT_EQ(application.updates(), 1);
    EXPECT_EQ(application.renders, 1);
    DestroyWindow(other);
}

TEST(FrameLoopStart, SwitchesToFullScreenBeforeTheFirstFrameWhenAsked)
{
    const struct
    {
        const char* name;
        bool alreadyFullScreen;
        bool switched;
    } cases[] = {
        {"windowed at the start", false, true},
        {"already marked full screen", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingApplication application;
        ASSERT_TRUE(application.createMainWindow());
        application.startFullScreen = true;
        // Only the flag is set and the window stays as created, so style and width tell whether
        // the loop really made the switch.
        application.fullScreen = c.alreadyFullScreen;
        LONG styleAtFirstFrame = 0;
        int widthAtFirstFrame = 0;
        application.onUpdate = [&](CountingApplication& app) {
            // Read inside the first update, because the window is gone once the loop has ended.
            styleAtFirstFrame = GetWindowLongA(app.hWnd, GWL_STYLE);
            widthAtFirstFrame = app.windowWidth;
            closeWindow(app, 0);
        };

        application.runFrameLoop();

        EXPECT_EQ((styleAtFirstFrame & WS_POPUP) != 0, c.switched);
        EXPECT_EQ(widthAtFirstFrame == GetSystemMetrics(SM_CXSCREEN), c.switched);
        EXPECT_TRUE(application.fullScreen);
        disposeApplication(application);
    }
}
}  // namespace
