#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/gl/WGLDeclarations.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/gl/GLTestSupport.h"

namespace
{
const LONG windowedStyle = 0x06CA0000;
const LONG sizingStyle = 0x06CF0000;  // and a sizing border and a maximise box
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

// Full screen covers the screen, borderless and topmost; the way back gives
// the window the rectangle, styles, order and client size it had.
void expectFullScreenAndBack(GL3Application& application)
{
    const RECT windowed = windowRect(application.hWnd);
    const LONG style = GetWindowLongA(application.hWnd, GWL_STYLE) & ~WS_VISIBLE;
    RECT client;
    GetClientRect(application.hWnd, &client);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    application.toggleFullScreen();
    const RECT screen = {0, 0, screenWidth, screenHeight};
    EXPECT_TRUE(application.fullScreen);
    // A maximised window keeps its maximised state through full screen.
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE) & ~(WS_VISIBLE | WS_MAXIMIZE), fullScreenStyle);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), WS_EX_TOPMOST);
    EXPECT_TRUE(windowRect(application.hWnd) == screen);
    EXPECT_TRUE(IsWindowVisible(application.hWnd));
    EXPECT_EQ(application.windowWidth, screenWidth);
    EXPECT_EQ(application.windowHeight, screenHeight);

    application.toggleFullScreen();
    EXPECT_FALSE(application.fullScreen);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE) & ~WS_VISIBLE, style);
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), windowedExStyle);
    EXPECT_FALSE(isTopmost(application.hWnd));
    EXPECT_TRUE(windowRect(application.hWnd) == windowed);
    // WM_SIZE puts the client size back over the outer size stored on the way.
    EXPECT_EQ(application.windowWidth, client.right);
    EXPECT_EQ(application.windowHeight, client.bottom);
}

TEST_F(MainWindow, FullScreenAndBackRestoresRectangleStylesAndOrder)
{
    EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE), windowedStyle);
    expectFullScreenAndBack(application);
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
        application.windowClass.lpfnWndProc = refuseCreation;
        EXPECT_FALSE(application.createMainWindow());
        EXPECT_EQ(application.hWnd, nullptr);
        EXPECT_FALSE(windowClassRegistered(application));
    }
    {
        SCOPED_TRACE("class already registered: no window");
        GL3Application first;
        ASSERT_TRUE(first.createMainWindow());
        GL3Application second;
        EXPECT_FALSE(second.createMainWindow());
        EXPECT_EQ(second.hWnd, nullptr);
        disposeApplication(first);
    }
}
// ---- The window a scene asks for before run()

// What the framework writes to standard error while step runs.
template <typename Step>
std::string standardErrorOf(Step step)
{
    ::testing::internal::CaptureStderr();
    step();
    return ::testing::internal::GetCapturedStderr();
}

std::string sizeText(const RECT& rect)
{
    return std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
}

// The line names the size the window was made for: what was asked, half
// the screen's where 0 was.
std::string clientSizeLine(int askedWidth, int askedHeight, const RECT& given, const RECT& workArea)
{
    const int width = askedWidth > 0 ? askedWidth : 999 / 2;
    const int height = askedHeight > 0 ? askedHeight : 701 / 2;
    return "Client area " + std::to_string(width) + " x " + std::to_string(height) + " asked for, " +
           sizeText(given) + " given: the window, frame included, must fit the work area (" +
           sizeText(workArea) + ") and be no smaller than the system allows.\n";
}

RECT clientRectOnScreen(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

std::string rectText(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

struct ClientSizeCase
{
    const char* name;
    int askedWidth, askedHeight;
    bool resizable;
    RECT client;  // on the screen
    RECT window;
    bool clamped;  // given another size than asked, with a line
};

// Measured on a 999 x 701 screen, whose work area is the whole screen under
// Xvfb without a window manager. The fixed frame adds 5 pixels at the sides
// and the bottom and 24 at the top; the sizing frame one more each.
// clang-format off
const ClientSizeCase clientSizeCases[] = {
    {"fits: centred", 640, 480, false, {179, 110, 819, 590}, {174, 86, 824, 595}, false},
    {"fits, resizable: a sizing frame", 640, 480, true, {179, 110, 819, 590}, {173, 85, 825, 596}, false},
    {"width only: half the screen high", 640, 0, false, {179, 175, 819, 525}, {174, 151, 824, 530}, false},
    {"height only: half the screen wide", 0, 480, false, {250, 110, 749, 590}, {245, 86, 754, 595}, false},
    {"with the frame just the work area", 989, 672, false, {5, 24, 994, 696}, {0, 0, 999, 701}, false},
    // Centred, its caption would stick out above the work area: moved down.
    {"fits, moved inside", 980, 672, false, {9, 24, 989, 696}, {4, 0, 994, 701}, false},
    {"one pixel too wide", 990, 672, false, {5, 24, 994, 696}, {0, 0, 999, 701}, true},
    {"one pixel too high", 989, 673, false, {5, 24, 994, 696}, {0, 0, 999, 701}, true},
    {"larger than the screen", 2000, 1500, false, {5, 24, 994, 696}, {0, 0, 999, 701}, true},
    {"larger than the screen, resizable", 2000, 1500, true, {6, 25, 993, 695}, {0, 0, 999, 701}, true},
    {"too high only: centred across", 0, 2000, false, {250, 24, 749, 696}, {245, 0, 754, 701}, true},
    {"below the system's smallest window", 50, 10, false, {474, 345, 580, 355}, {469, 321, 585, 360}, true},
};
// clang-format on

// Each case's window made inside the work area, as it is now, compared with
// what the case says.
template <std::size_t count>
void expectAskedWindows(const ClientSizeCase (&cases)[count], const RECT& workArea)
{
    for (const ClientSizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GL3Application application;
        application.clientWidth = c.askedWidth;
        application.clientHeight = c.askedHeight;
        application.resizable = c.resizable;
        bool created = false;
        const std::string written = standardErrorOf([&] { created = application.createMainWindow(); });
        ASSERT_TRUE(created);

        const RECT client = clientRectOnScreen(application.hWnd);
        EXPECT_TRUE(client == c.client) << rectText(client);
        EXPECT_TRUE(windowRect(application.hWnd) == c.window) << rectText(windowRect(application.hWnd));
        EXPECT_EQ(application.windowWidth, c.client.right - c.client.left);
        EXPECT_EQ(application.windowHeight, c.client.bottom - c.client.top);
        EXPECT_EQ(written, c.clamped ? clientSizeLine(c.askedWidth, c.askedHeight, c.client, workArea) : "");
        EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_STYLE), c.resizable ? sizingStyle : windowedStyle);
        EXPECT_EQ(GetWindowLongA(application.hWnd, GWL_EXSTYLE), windowedExStyle);
        EXPECT_FALSE(IsWindowVisible(application.hWnd));
        disposeApplication(application);
    }
}

TEST(AskedWindow, ClientSizeIsCentredAndTheWindowKeptInsideTheWorkArea)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 999);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 701);
    RECT workArea;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    ASSERT_TRUE(workArea == (RECT{0, 0, 999, 701}));

    expectAskedWindows(clientSizeCases, workArea);
}

// A work area that a taskbar 40 pixels high leaves above it: set for the
// test, and the one before again after it.
class TaskbarAtTheBottom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &before, 0));
        ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &workArea, 0));
    }
    void TearDown() override { SystemParametersInfoA(SPI_SETWORKAREA, 0, &before, 0); }

    RECT workArea = {0, 0, 999, 661};
    RECT before = {};
};

// The same frames as above; centred on the screen, the window is kept out
// of the taskbar where it would reach into it.
// clang-format off
const ClientSizeCase aboveTheTaskbarCases[] = {
    {"clear of it: centred on the screen", 640, 480, false, {179, 110, 819, 590}, {174, 86, 824, 595}, false},
    {"would reach into it: moved up", 640, 620, false, {179, 36, 819, 656}, {174, 12, 824, 661}, false},
    {"too high for the space above it", 640, 640, false, {179, 24, 819, 656}, {174, 0, 824, 661}, true},
    {"larger than the screen", 2000, 1500, false, {5, 24, 994, 656}, {0, 0, 999, 661}, true},
};
// clang-format on

TEST_F(TaskbarAtTheBottom, TheWindowAskedForIsKeptOutOfTheTaskbar)
{
    expectAskedWindows(aboveTheTaskbarCases, workArea);
}

TEST(AskedWindow, FullScreenAndBackKeepTheWindowAskedFor)
{
    const struct
    {
        const char* name;
        int clientWidth, clientHeight;
        bool resizable;
        bool maximised;
    } cases[] = {
        // With the frame it is the work area, here the screen: the way back
        // gives the window the rectangle it has full screen.
        {"resizable, a client size asked for and clamped", 2000, 1500, true, false},
        {"resizable and maximised", 0, 0, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GL3Application application;
        application.clientWidth = c.clientWidth;
        application.clientHeight = c.clientHeight;
        application.resizable = c.resizable;
        standardErrorOf([&] { ASSERT_TRUE(application.createMainWindow()); });
        ShowWindow(application.hWnd, c.maximised ? SW_MAXIMIZE : SW_SHOW);
        EXPECT_EQ(IsZoomed(application.hWnd) != 0, c.maximised);

        expectFullScreenAndBack(application);
        EXPECT_EQ(IsZoomed(application.hWnd) != 0, c.maximised);
        disposeApplication(application);
    }
}

// A scene that maximises its window from the system menu in its first frame,
// as the maximise box does, and records the client size each frame sees.
class MaximisingScene : public GL3Application
{
public:
    void update(float) override
    {
        sizesSeen.push_back({windowWidth, windowHeight});
        if (sizesSeen.size() == 1)
            PostMessageA(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        if (sizesSeen.size() == 3)
        {
            exitCode = 0;
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        }
    }

    std::vector<SIZE> sizesSeen;
};

TEST(AskedWindow, AResizableWindowMaximisedSeesItsNewSizeInTheNextFrame)
{
    MaximisingScene scene;
    scene.resizable = true;
    ASSERT_TRUE(scene.createMainWindow());

    EXPECT_EQ(scene.runFrameLoop(), 0);

    // Maximised, the client area is the work area's width and its height
    // less the caption.
    const SIZE expected[] = {{499, 350}, {999, 682}, {999, 682}};
    ASSERT_EQ(scene.sizesSeen.size(), 3u);
    for (std::size_t frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(scene.sizesSeen[frame].cx, expected[frame].cx) << "frame " << frame + 1;
        EXPECT_EQ(scene.sizesSeen[frame].cy, expected[frame].cy) << "frame " << frame + 1;
    }
    disposeApplication(scene);
}

// A stand-in for the driver's WGL_EXT_swap_control behind the loader's
// lookup: it records each interval asked for and answers as told, or is not
// offered at all. Every other name goes to the real driver.
struct SwapControlStandIn
{
    static std::vector<int> intervalsAsked;
    static bool offered;
    static BOOL answer;

    static BOOL WINAPI swapInterval(int interval)
    {
        intervalsAsked.push_back(interval);
        return answer;
    }
    static PROC WINAPI lookup(LPCSTR name)
    {
        if (std::string(name) == "wglSwapIntervalEXT")
            return offered ? procAddress(swapInterval) : nullptr;
        return wglGetProcAddress(name);
    }
};
std::vector<int> SwapControlStandIn::intervalsAsked;
bool SwapControlStandIn::offered = true;
BOOL SwapControlStandIn::answer = TRUE;

class SwapInterval : public ApplicationWithWindow<GL3Application>
{
};

// The call observed at the loader's seam: under Wine on Xvfb the interval
// changes nothing a test could see (no display refresh holds a swap back).
TEST_F(SwapInterval, IsAskedOfTheDriverOnlyWhenSetAndADriverThatDoesNotTakeItGetsALine)
{
    const struct
    {
        const char* name;
        int swapInterval;
        bool offered;
        BOOL answer;
        std::vector<int> intervalsAsked;
        const char* line;
    } cases[] = {
        {"the driver's choice: not asked", -1, true, TRUE, {}, ""},
        {"no vertical sync", 0, true, TRUE, {0}, ""},
        {"vertical sync", 1, true, TRUE, {1}, ""},
        {"every second refresh", 2, true, TRUE, {2}, ""},
        {"refused", 1, true, FALSE, {1}, "Swap interval 1 not set: wglSwapIntervalEXT refused it.\n"},
        {"not offered",
         0,
         false,
         TRUE,
         {},
         "Swap interval 0 not set: the driver offers no WGL_EXT_swap_control.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SwapControlStandIn::intervalsAsked.clear();
        SwapControlStandIn::offered = c.offered;
        SwapControlStandIn::answer = c.answer;
        application.swapInterval = c.swapInterval;
        std::string written;
        {
            LoaderStandIn standIn(SwapControlStandIn::lookup);
            written = standardErrorOf([&] { application.createGL3Context(); });
        }
        EXPECT_EQ(SwapControlStandIn::intervalsAsked, c.intervalsAsked);
        EXPECT_EQ(written, c.line);
        EXPECT_EQ(wglGetCurrentContext(), application.hRC) << "the context stays current";
        application.teardownGL();
    }
}

// The real driver takes both intervals and counts them as its own (under
// Wine on Xvfb it keeps swapping as fast as ever).
TEST_F(SwapInterval, TheRealDriverTakesTheIntervalAskedFor)
{
    for (int interval : {0, 1, 0})
    {
        SCOPED_TRACE("interval " + std::to_string(interval));
        application.swapInterval = interval;
        const std::string written = standardErrorOf([&] { application.createGL3Context(); });

        EXPECT_EQ(written, "");
        const auto getSwapInterval = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
            reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetSwapIntervalEXT")));
        ASSERT_NE(getSwapInterval, nullptr);
        EXPECT_EQ(getSwapInterval(), interval);
        application.teardownGL();
    }
}
}  // namespace
