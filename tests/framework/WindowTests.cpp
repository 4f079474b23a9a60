/*
 * Checks the main window of GL3Application: its placement, its styles, the switch to full screen
 * and back, and how window messages change the application's state. Most tests use a fixture that
 * creates the hidden window first and disposes of it afterwards, and they send messages straight
 * to the window, so no message loop runs. The remaining tests cover the link from window to object
 * through GWLP_USERDATA, and failing creation.
 */
#include <cstdint>
#include <new>

#include <gtest/gtest.h>

#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace
{
// Styles as GetWindowLongA reads them back, without WS_VISIBLE: a hidden window is compared
// directly, a shown one with that bit masked out.
const LONG windowedStyle = 0x06CA0000;
const LONG windowedExStyle = 0x300;
// The value is too large for a positive LONG; the cast gives the negative number that
// GetWindowLongA returns.
const LONG fullScreenStyle = static_cast<LONG>(0x86000000);

// Expected client area for one screen size. The size is half the screen rounded down, and the
// origin is half of what remains: a width of 999 gives 499 and (999 - 499) / 2 = 250, a height of
// 701 gives 350 and 351 / 2 = 175. The odd sizes fix the rounding, which 800 x 600 cannot show.
struct ScreenLayout
{
    int screenWidth, screenHeight;
    int clientWidth, clientHeight;
    int clientLeft, clientTop;
};

// The test's display decides which row applies.
const ScreenLayout screenLayouts[] = {
    {999, 701, 499, 350, 250, 175},
    {800, 600, 400, 300, 200, 150},
};

// Returns null when no row has this screen's size; the caller then stops and prints the size, so
// that a row can be added.
const ScreenLayout* layoutOfThisScreen()
{
    for (const ScreenLayout& layout : screenLayouts)
        if (layout.screenWidth == GetSystemMetrics(SM_CXSCREEN) &&
            layout.screenHeight == GetSystemMetrics(SM_CYSCREEN))
            return &layout;
    return nullptr;
}

bool isTopmost(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The outer rectangle in screen coordinates, frame included, unlike the one from GetClientRect.
RECT windowRect(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

// RECT has no comparison of its own. Tests write EXPECT_TRUE(a == b) because EXPECT_EQ, inside
// GoogleTest's templates, would not find an operator declared in this unnamed namespace.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class MainWindow : public ApplicationWithWindow<GL3Application>
{
};

TEST_F(MainWindow, ClientAreaIsHalfTheScreenAndCentred)
{
    const ScreenLayout* layout = layoutOfThisScreen();
    ASSERT_NE(layout, nullptr) << "no expectations for a screen of " << GetSystemMetrics(SM_CXSCREEN) << " x "
                               << GetSystemMetrics(SM_CYSCREEN);

    RECT client;
    // GetClientRect sets left and top to 0, so right and bottom are the size; the position has to
    // come from ClientToScreen.
    GetClientRect(application.hWnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(application.hWnd, &origin);

    EXPECT_EQ(client.right, layout->clientWidth);
    EXPECT_EQ(client.bottom, layout->clientHeight);
    EXPECT_EQ(origin.x, layout->clientLeft);
    EXPECT_EQ(origin.y, layout->clientTop);
    EXPECT_EQ(application.windowWidth, layout->clientWidth);
    EXPECT_EQ(application.windowHeight, layout->clientHeight);
}

TEST_F(MainWindow, IsCreatedHiddenWithWindowedStylesAndOwnedByTheApplication)
{
    char caption[64] = {};
    GetWindowTextA(application.hWnd, caption, sizeof(caption));

    EXPECT_STREQ(caption, "Orvanta");
    EXPECT_FALSE(IsWindowVisible(application.hWnd));
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE), windowedStyle);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), windowedExStyle);
    EXPECT_TRUE(windowClassRegistered(application));
    // Registered with this architecture's size of the class description.
    EXPECT_EQ(application.windowClass.cbSize, sizeof(void*) == 8 ? 80u : 48u);
    // The whole address of the object, read back the way the window procedure reads it.
    EXPECT_EQ(GetWindowLongPtrA(application.hWnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&application));
}

TEST_F(MainWindow, FullScreenAndBackRestoresRectangleStylesAndOrder)
{
    // Taken before the first switch, as the state that the second switch must bring back.
    const RECT windowed = windowRect(application.hWnd);
    RECT client;
    GetClientRect(application.hWnd, &client);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    application.toggleFullScreen();
    const RECT screen = {0, 0, screenWidth, screenHeight};
    EXPECT_TRUE(application.fullScreen);
    // Switching shows the window, so the visible bit is masked here and checked on its own below.
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE) & ~WS_VISIBLE, fullScreenStyle);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), WS_EX_TOPMOST);
    EXPECT_TRUE(windowRect(application.hWnd) == screen);
    EXPECT_TRUE(IsWindowVisible(application.hWnd));
    EXPECT_EQ(application.windowWidth, screenWidth);
    EXPECT_EQ(application.windowHeight, screenHeight);

    application.toggleFullScreen();
    EXPECT_FALSE(application.fullScreen);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE) & ~WS_VISIBLE, windowedStyle);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), windowedExStyle);
    EXPECT_FALSE(isTopmost(application.hWnd));
    EXPECT_TRUE(windowRect(application.hWnd) == windowed);
    // WM_SIZE puts the client size back over the outer size stored on the way.
    EXPECT_EQ(application.windowWidth, client.right);
    EXPECT_EQ(application.windowHeight, client.bottom);
}

// One WM_ACTIVATE message with the state before and after it. The low word of wParam is the kind
// of activation and the high word the minimised flag. When that flag is set nothing may change: a
// window inactive before stays inactive without the mouse, and an active one keeps both.
struct ActivationCase
{
    const char* name;
    bool fullScreen;
    bool activeBefore;
    WPARAM wParam;
    bool activeAfter;
    bool minimised;
    bool mouseAcquired;
};

// The cases run in turn on one window, so each must set up its own start. Full screen is combined
// only with activeBefore true, because the preparing WA_INACTIVE would itself minimise a
// full-screen window.
const ActivationCase activationCases[] = {
    {"windowed deactivation only clears active", false, true, WA_INACTIVE, false, false, false},
    {"activation", false, false, WA_ACTIVE, true, false, true},
    {"activation by a click", false, false, WA_CLICKACTIVE, true, false, true},
    {"minimised flag with activation changes nothing", false, false, MAKEWPARAM(WA_ACTIVE, TRUE), false,
     false, false},
    {"minimised flag with deactivation changes nothing", false, true, MAKEWPARAM(WA_INACTIVE, TRUE), true,
     false, true},
    {"full-screen deactivation also minimises", true, true, WA_INACTIVE, false, true, false},
};

TEST_F(MainWindow, ActivationMessages)
{
    for (const ActivationCase& c : activationCases)
    {
        SCOPED_TRACE(c.name);
        // Undoes the minimising that an earlier case may have left behind.
        ShowWindow(application.hWnd, SW_RESTORE);
        if (application.fullScreen != c.fullScreen)
            application.toggleFullScreen();
        // Sent after the restore and the switch, since both can cause activation messages of their
        // own that would overwrite the state set here.
        SendMessageA(application.hWnd, WM_ACTIVATE, c.activeBefore ? WA_ACTIVE : WA_INACTIVE, 0);
        ASSERT_EQ(application.active, c.activeBefore);
        ASSERT_FALSE(IsIconic(application.hWnd));

        SendMessageA(application.hWnd, WM_ACTIVATE, c.wParam, 0);

        EXPECT_EQ(application.active, c.activeAfter);
        EXPECT_EQ(IsIconic(application.hWnd) != 0, c.minimised);
        EXPECT_EQ(application.fullScreen, c.fullScreen);
        EXPECT_EQ(Mouse::instance().getWindow(), c.mouseAcquired ? application.hWnd : NULL);
    }
}

TEST_F(MainWindow, SizeMessageRecordsClientSize)
{
    // The low word of lParam is the width and the high word the height. In the last case, signed
    // 16-bit words would give -1 and -32768 instead of 65535 and 32768.
    const struct
    {
        LPARAM lParam;
        int width, height;
    } cases[] = {
        {MAKELPARAM(320, 200), 320, 200},
        {0, 0, 0},                                     // minimised
        {MAKELPARAM(0xFFFF, 0x8000), 0xFFFF, 0x8000},  // the words are unsigned
    };
    for (const auto& c : cases)
    {
        // Sent directly, so the window keeps its real size and only the recorded numbers change.
        SendMessageA(application.hWnd, WM_SIZE, SIZE_RESTORED, c.lParam);
        EXPECT_EQ(application.windowWidth, c.width);
        EXPECT_EQ(application.windowHeight, c.height);
    }
}

TEST_F(MainWindow, CharacterMessageRecordsTheKeyboardsLastCharacter)
{
    SendMessageA(application.hWnd, WM_CHAR, 'q', 0);
    EXPECT_EQ(Keyboard::instance().lastChar, static_cast<unsigned>('q'));

    // A key press sent this way does not pass through TranslateMessage, so no WM_CHAR follows and
    // the last character must stay.
    SendMessageA(application.hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Keyboard::instance().lastChar, static_cast<unsigned>('q'));
}

TEST_F(MainWindow, DestructionPostsTheExitCodeAsTheQuitCode)
{
    // Two different codes, 7 and then 3, show that exitCode is read when the message is handled
    // and not kept from earlier. The first WM_DESTROY goes directly to the handler, so the window
    // survives for the real destruction below.
    application.exitCode = 7;
    EXPECT_EQ(application.handleMessage(application.hWnd, WM_DESTROY, 0, 0), 0);
    MSG msg;
    // Removing the message matters: left in the queue, it would be mistaken for the result of the
    // second half.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    application.exitCode = 3;
    DestroyWindow(application.hWnd);
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

// An application at the top of the address space, above 4 GiB in a 64-bit
// process (where the heap and stack usually lie below), reached through its
// window: a window that kept only 32 bits of the address would hand its
// messages to some other place.
TEST(WindowProcedure, FindsAnApplicationAboveFourGigabytes)
{
    void* const memory = VirtualAlloc(nullptr, sizeof(GL3Application),
                                      MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    ASSERT_NE(memory, nullptr);
    // Widened to 64 bits so that the shift by 32 below is also valid in a 32-bit build, where
    // shifting a 32-bit value that far is undefined.
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(memory);
    if (sizeof(void*) == 8)
    {
        EXPECT_NE(address >> 32, 0u) << "placed at " << memory;
    }
    // Placement new puts the object in the memory allocated above, so it needs an explicit
    // destructor call and VirtualFree instead of delete.
    GL3Application* const application = new (memory) GL3Application;

    EXPECT_TRUE(application->createMainWindow());
    EXPECT_EQ(static_cast<std::uintptr_t>(GetWindowLongPtrA(application->hWnd, GWLP_USERDATA)), address);
    // The size can only arrive in this object if the window procedure recovered its full address.
    SendMessageA(application->hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(321, 123));
    EXPECT_EQ(application->windowWidth, 321);
    EXPECT_EQ(application->windowHeight, 123);

    // The order matters: destroying the window still sends messages to the object, so the window
    // goes first, then the object, then its memory. MEM_RELEASE requires a size of 0.
    disposeApplication(*application);
    application->~GL3Application();
    VirtualFree(memory, 0, MEM_RELEASE);
}

// A window that carries no application object, as every window does before
// WM_NCCREATE: its messages go straight to DefWindowProcA.
TEST(WindowProcedure, MessagesWithoutAnApplicationReachDefWindowProcOnly)
{
    // A window of a system class, so its user data holds no application; the procedure under test
    // is called directly instead of through the window.
    const HWND plain =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_NE(plain, nullptr);
    // A known value, so that the 'z' sent below would be noticed if it were recorded.
    Keyboard::instance().lastChar = 'a';

    // One structure for each path, as both calls write their answer into it.
    MINMAXINFO limits = {};
    MINMAXINFO expected = {};
    EXPECT_EQ(GL3Application::staticWindowProc(plain, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)),
              DefWindowProcA(plain, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&expected)));
    EXPECT_EQ(limits.ptMaxTrackSize.x, expected.ptMaxTrackSize.x);
    GL3Application::staticWindowProc(plain, WM_CHAR, 'z', 0);
    // With an application this would post WM_QUIT, so an empty queue afterwards shows that no
    // handler ran. The window itself is still alive.
    GL3Application::staticWindowProc(plain, WM_DESTROY, 0, 0);

    EXPECT_EQ(Keyboard::instance().lastChar, static_cast<unsigned>('a'));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    DestroyWindow(plain);
}

// FALSE in answer to WM_NCCREATE makes CreateWindowExA return null, so registration succeeds and
// the window alone fails.
LRESULT CALLBACK refuseCreation(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(MainWindowCreation, FailuresReturnFalseAndLeaveNoClassOfTheirOwn)
{
    {
        SCOPED_TRACE("window creation refused: the class is unregistered again");
        GL3Application application;
        // Must be set before createMainWindow(), which registers the class from this structure.
        application.windowClass.lpfnWndProc = refuseCreation;
        EXPECT_FALSE(application.createMainWindow());
        EXPECT_EQ(application.hWnd, nullptr);
        EXPECT_FALSE(windowClassRegistered(application));
    }
    {
        SCOPED_TRACE("class already registered: no window");
        GL3Application first;
        ASSERT_TRUE(first.createMainWindow());
        // Uses the same class name as first, so its registration is refused while first's window
        // exists.
        GL3Application second;
        EXPECT_FALSE(second.createMainWindow());
        EXPECT_EQ(second.hWnd, nullptr);
        disposeApplication(first);
    }
}
}  // namespace
