#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Mouse.h"
#include "tests/input/InputTestSupport.h"

namespace
{
// The cursor's display counter, left as it was.
int cursorCounter()
{
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return counter;
}

void setCursorCounter(int counter)
{
    while (cursorCounter() < counter)
        ShowCursor(TRUE);
    while (cursorCounter() > counter)
        ShowCursor(FALSE);
}

// The window the thread's raw mouse input goes to, or null when unregistered.
HWND rawMouseTarget()
{
    RAWINPUTDEVICE devices[8];
    UINT count = 8;
    const UINT registered = GetRegisteredRawInputDevices(devices, &count, sizeof(RAWINPUTDEVICE));
    for (UINT i = 0; i < registered && registered != static_cast<UINT>(-1); ++i)
        if (devices[i].usUsagePage == 0x01 && devices[i].usUsage == 0x02)
            return devices[i].hwndTarget;
    return nullptr;
}

RAWINPUT mouseRecord(LONG x, LONG y)
{
    RAWINPUT record = {};
    record.header.dwType = RIM_TYPEMOUSE;
    record.header.dwSize = sizeof(RAWINPUT);
    record.data.mouse.lLastX = x;
    record.data.mouse.lLastY = y;
    return record;
}

// Buttons as 'L', 'R', 'M' in that order; "" when none is down.
std::string buttonsDown(const Mouse& mouse, bool previous)
{
    std::string down;
    const char names[] = {'L', 'R', 'M'};
    for (int button = 0; button < Mouse::ButtonCount; ++button)
    {
        const Mouse::Button which = static_cast<Mouse::Button>(button);
        if (previous ? mouse.wasButtonDown(which) : mouse.isButtonDown(which))
            down += names[button];
    }
    return down;
}

// Each test starts released, with the settings at their defaults and the
// wheel counted from zero, and leaves the thread's key state clear.
class MouseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mouse.release();
        mouse.poll();
    }

    void TearDown() override
    {
        mouse.release();
        mouse.cursorVisible = true;
        mouse.filtering = true;
        setThreadKeyState({});
        setCursorCounter(0);
    }

    Mouse& mouse = Mouse::instance();
    TestWindow window;
};

TEST_F(MouseTest, AcquireRegistersRawInputOnlyWhenNoWindowIsRecorded)
{
    TestWindow other;
    EXPECT_FALSE(mouse.acquire(nullptr));
    EXPECT_EQ(mouse.getWindow(), nullptr);

    ASSERT_TRUE(mouse.acquire(window.handle()));
    EXPECT_EQ(mouse.getWindow(), window.handle());
    EXPECT_EQ(rawMouseTarget(), window.handle());

    EXPECT_FALSE(mouse.acquire(nullptr));
    EXPECT_TRUE(mouse.acquire(other.handle()));
    EXPECT_EQ(mouse.getWindow(), window.handle());
    EXPECT_EQ(rawMouseTarget(), window.handle());

    mouse.release();
    EXPECT_EQ(mouse.getWindow(), nullptr);
    EXPECT_EQ(rawMouseTarget(), window.handle()) << "release keeps the registration";
    ASSERT_TRUE(mouse.acquire(other.handle()));
    EXPECT_EQ(mouse.getWindow(), other.handle());
    EXPECT_EQ(rawMouseTarget(), other.handle());
}

struct CursorCase
{
    const char* name;
    bool cursorVisible;
    int counterBefore;
    std::vector<int> afterTwoAcquiresAndRelease;
};

class MouseCursorTest : public MouseTest, public testing::WithParamInterface<CursorCase>
{
};

TEST_P(MouseCursorTest, CounterFollowsAcquireAndRelease)
{
    const CursorCase& cursorCase = GetParam();
    mouse.cursorVisible = cursorCase.cursorVisible;
    setCursorCounter(cursorCase.counterBefore);

    std::vector<int> counters;
    mouse.acquire(window.handle());
    counters.push_back(cursorCounter());
    mouse.acquire(window.handle());
    counters.push_back(cursorCounter());
    mouse.release();
    counters.push_back(cursorCounter());
    EXPECT_EQ(counters, cursorCase.afterTwoAcquiresAndRelease);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseCursorTest,
                         testing::Values(CursorCase{"HiddenFromShown", false, 0, {-1, -2, 0}},
                                         CursorCase{"HiddenFromShownTwice", false, 2, {-1, -2, 0}},
                                         CursorCase{"HiddenFromAlreadyHidden", false, -3, {-4, -5, 0}},
                                         CursorCase{"VisibleLeavesShownCursor", true, 0, {0, 0, 0}},
                                         CursorCase{"VisibleLeavesHiddenCursor", true, -2, {-2, -2, -2}}),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MouseTest, MouseMoveRecordsSignedClientCoordinates)
{
    struct Case
    {
        WORD low, high;
        int x, y;
    };
    const Case cases[] = {
        {10, 20, 10, 20},
        {0xFFFF, 0xFFFE, -1, -2},
        {0x8000, 0x7FFF, -32768, 32767},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        mouse.processMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.low, c.high));
        EXPECT_EQ(mouse.getCursorX(), c.x) << c.low;
        EXPECT_EQ(mouse.getCursorY(), c.y) << c.high;
    }
}

TEST_F(MouseTest, PollTurnsWheelMessagesIntoNotches)
{
    struct Case
    {
        std::vector<short> deltas;  // wheel messages between two polls
        float notches;
    };
    const Case cases[] = {
        {{120, 120}, 2.0f}, {{}, 0.0f}, {{30}, 0.25f}, {{-120}, -1.0f}, {{120, -360}, -2.0f},
    };
    for (const Case& c : cases)
    {
        for (short delta : c.deltas)
            mouse.processMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(delta)), 0);
        mouse.poll();
        EXPECT_FLOAT_EQ(mouse.getWheelDelta(), c.notches) << testing::PrintToString(c.deltas);
    }
}

// A raw-input handle the system does not know makes GetRawInputData fail; the
// message must then count as no motion, neither changing the deltas nor
// feeding the filter.
TEST_F(MouseTest, FailedRawInputReadChangesNothing)
{
    const LPARAM bogusHandles[] = {0, 0x12345, -1};
    ASSERT_TRUE(mouse.acquire(window.handle()));
    mouse.processRawInput(mouseRecord(10, -10));
    ASSERT_NEAR(mouse.getDeltaX(), 4.0f, 1e-4f);

    for (LPARAM handle : bogusHandles)
    {
        mouse.processMessage(WM_INPUT, RIM_INPUT, handle);
        EXPECT_NEAR(mouse.getDeltaX(), 4.0f, 1e-4f) << handle;
        EXPECT_NEAR(mouse.getDeltaY(), -4.0f, 1e-4f) << handle;
    }
    mouse.processRawInput(mouseRecord(10, -10));
    EXPECT_NEAR(mouse.getDeltaX(), 8.8f, 1e-4f);
}

// Relative mouse motion injected through the system, as a real mouse reports it.
bool injectRelativeMotion(LONG dx, LONG dy)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    return SendInput(1, &input, sizeof(input)) == 1;
}

// The mouse acquired for the window that has the focus, unfiltered, so that
// motion the system reports reaches it unchanged.
class RealRawInput : public MouseTest
{
protected:
    void SetUp() override
    {
        MouseTest::SetUp();
        target = foregroundWindow();
        ASSERT_NE(target, nullptr);
        mouse.filtering = false;
        ASSERT_TRUE(mouse.acquire(target));
        pumpMessages();
    }

    HWND target = nullptr;
};

// Real relative motion injected through the system reaches the mouse as
// WM_INPUT records read with GetRawInputData. Steps stay below the pointer
// acceleration threshold (6), which Wine applies to raw input as well.
TEST_F(RealRawInput, ReachesTheMouseAsMotion)
{
    struct Motion
    {
        LONG x, y;
    };
    for (const Motion& motion : {Motion{5, 3}, Motion{-4, 2}})
    {
        ASSERT_TRUE(injectRelativeMotion(motion.x, motion.y));
        pumpMessages();
        EXPECT_EQ(mouse.getDeltaX(), static_cast<float>(motion.x));
        EXPECT_EQ(mouse.getDeltaY(), static_cast<float>(motion.y));
    }
}

// Raw-input structures hold handles and pointer-sized fields, so a 64-bit
// program's are larger, and the system refuses the other architecture's
// sizes: the mouse must pass its own sizeof values.
struct RawInputSizes
{
    UINT record, header, device;
};
const RawInputSizes sizesOf32Bit = {40, 16, 12};
const RawInputSizes sizesOf64Bit = {48, 24, 16};
const RawInputSizes& thisArchitecture = sizeof(void*) == 8 ? sizesOf64Bit : sizesOf32Bit;
const RawInputSizes& otherArchitecture = sizeof(void*) == 8 ? sizesOf32Bit : sizesOf64Bit;

// Waits for the next WM_INPUT to the window and takes it from the queue
// without handing it on.
bool takeRawInputMessage(HWND window, MSG& message)
{
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < 5000)
    {
        if (PeekMessageA(&message, window, WM_INPUT, WM_INPUT, PM_REMOVE))
            return true;
        Sleep(5);
    }
    return false;
}

TEST_F(MouseTest, RawInputStructuresHaveThisArchitecturesSizes)
{
    EXPECT_EQ(sizeof(RAWINPUT), thisArchitecture.record);
    EXPECT_EQ(sizeof(RAWINPUTHEADER), thisArchitecture.header);
    EXPECT_EQ(sizeof(RAWINPUTDEVICE), thisArchitecture.device);

    RAWINPUTDEVICE device = {0x01, 0x02, 0, window.handle()};
    EXPECT_FALSE(RegisterRawInputDevices(&device, 1, otherArchitecture.device));
    EXPECT_NE(rawMouseTarget(), window.handle());
    ASSERT_TRUE(mouse.acquire(window.handle()));
    EXPECT_EQ(rawMouseTarget(), window.handle());
}

// A record made by the system from injected motion: its size is this
// architecture's, a read with the other header size fails, and the mouse
// takes the motion from it.
TEST_F(RealRawInput, RecordsHaveThisArchitecturesSizes)
{
    ASSERT_TRUE(injectRelativeMotion(3, -2));
    MSG message;
    ASSERT_TRUE(takeRawInputMessage(target, message));
    const HRAWINPUT handle = reinterpret_cast<HRAWINPUT>(message.lParam);

    UINT size = 0;
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, nullptr, &size, thisArchitecture.header), 0u);
    EXPECT_EQ(size, thisArchitecture.record);
    RAWINPUT record = {};
    size = sizeof(record);
    EXPECT_EQ(GetRawInputData(handle, RID_INPUT, &record, &size, otherArchitecture.header),
              static_cast<UINT>(-1));
    RAWINPUTHEADER header = {};
    size = sizeof(header);
    EXPECT_EQ(GetRawInputData(handle, RID_HEADER, &header, &size, thisArchitecture.header),
              thisArchitecture.header);
    EXPECT_EQ(header.dwSize, thisArchitecture.record);

    DispatchMessageA(&message);
    EXPECT_EQ(mouse.getDeltaX(), 3.0f);
    EXPECT_EQ(mouse.getDeltaY(), -2.0f);
}

TEST_F(MouseTest, PollSamplesButtonsIntoCurrentAndPreviousTables)
{
    struct Poll
    {
        BYTE left, right, middle;  // thread key-state bytes before the poll
        const char* current;
        const char* previous;
    };
    const Poll polls[] = {
        {0x80, 0x00, 0x00, "L", ""},  {0x80, 0x00, 0x80, "LM", "L"}, {0x00, 0x80, 0x00, "R", "LM"},
        {0x01, 0x01, 0x81, "M", "R"}, {0x00, 0x00, 0x00, "", "M"},
    };
    ASSERT_TRUE(mouse.acquire(window.handle()));
    for (const Poll& poll : polls)
    {
        setThreadKeyState({{VK_LBUTTON, poll.left}, {VK_RBUTTON, poll.right}, {VK_MBUTTON, poll.middle}});
        mouse.poll();
        EXPECT_EQ(buttonsDown(mouse, false), poll.current);
        EXPECT_EQ(buttonsDown(mouse, true), poll.previous);
    }
}

TEST_F(MouseTest, AcquireRestartsFilterAndButtonsButKeepsMotionCursorAndWheel)
{
    ASSERT_TRUE(mouse.acquire(window.handle()));
    for (int i = 0; i < 3; ++i)
        mouse.processRawInput(mouseRecord(10, 10));
    mouse.processMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    setThreadKeyState({{VK_LBUTTON, 0x80}, {VK_MBUTTON, 0x80}});
    mouse.poll();
    mouse.poll();
    mouse.processMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    setThreadKeyState({});

    ASSERT_TRUE(mouse.acquire(window.handle()));
    EXPECT_NEAR(mouse.getDeltaX(), 9.76f, 1e-4f);
    EXPECT_NEAR(mouse.getDeltaY(), 9.76f, 1e-4f);
    EXPECT_EQ(mouse.getCursorX(), 7);
    EXPECT_EQ(mouse.getCursorY(), 8);
    EXPECT_EQ(buttonsDown(mouse, false), "");
    EXPECT_EQ(buttonsDown(mouse, true), "");

    mouse.processRawInput(mouseRecord(10, 10));
    EXPECT_NEAR(mouse.getDeltaX(), 4.0f, 1e-4f) << "filter and smoother start afresh";
    mouse.poll();
    EXPECT_FLOAT_EQ(mouse.getWheelDelta(), 1.0f);
}

// The object is created on first use, so its initial state shows only in a
// process of its own. A poll is safe before any acquire.
bool freshMouseHasDefaults()
{
    const Mouse& mouse = Mouse::instance();
    bool defaults = true;
    auto check = [&](bool ok, const char* what) {
        if (!ok)
            std::fprintf(stderr, "fresh mouse: %s\n", what);
        defaults = defaults && ok;
    };
    check(mouse.getWindow() == nullptr, "window");
    check(mouse.getCursorX() == 0 && mouse.getCursorY() == 0, "cursor");
    check(mouse.getDeltaX() == 0.0f && mouse.getDeltaY() == 0.0f, "deltas");
    check(mouse.getWheelDelta() == 0.0f, "wheel");
    check(buttonsDown(mouse, false).empty() && buttonsDown(mouse, true).empty(), "buttons");
    check(mouse.cursorVisible && mouse.filtering, "settings");

    setThreadKeyState({{VK_RBUTTON, 0x80}});
    Mouse::instance().poll();
    check(buttonsDown(mouse, false) == "R" && buttonsDown(mouse, true).empty(), "poll before acquire");
    Mouse::instance().processRawInput(mouseRecord(10, 0));
    check(mouse.getDeltaX() > 3.9999f && mouse.getDeltaX() < 4.0001f, "first filtered sample");
    return defaults;
}

TEST(MouseFreshTest, StartsWithItsConstructionValues)
{
    EXPECT_EXIT(std::exit(freshMouseHasDefaults() ? 0 : 1), testing::ExitedWithCode(0), "");
}
}  // namespace
