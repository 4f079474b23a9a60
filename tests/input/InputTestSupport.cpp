/*
 * Gives the input tests their windows, key state and message loop. Windows of the class registered
 * here pass each message to the shared Mouse and then to DefWindowProcA, so whatever pumpMessages
 * dispatches to them reaches the object under test. Windows, queue and key state belong to the
 * calling thread, so a test must use them from one thread.
 */
#include "tests/input/InputTestSupport.h"

#include "framework/Mouse.h"

namespace
{
const char* const className = "OrvantaInputTestWindow";

LRESULT CALLBACK forwardToMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Mouse::instance().processMessage(message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void registerClassOnce()
{
    // The static initialiser registers on the first call only; if that fails it is not retried,
    // and creating a window then yields null.
    static const ATOM atom = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = forwardToMouse;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        return RegisterClassA(&windowClass);
    }();
    (void)atom;
}
}  // namespace

void setThreadKeyState(std::initializer_list<std::pair<int, BYTE>> keys)
{
    BYTE table[256] = {};
    // Codes index the table unchecked, so they must lie in 0 to 255.
    for (const auto& key : keys)
        table[key.first] = key.second;
    SetKeyboardState(table);
}

void pumpMessages(DWORD quietMilliseconds)
{
    DWORD lastMessage = GetTickCount();
    // Each message restarts the wait; unsigned subtraction survives a tick count wrap.
    while (GetTickCount() - lastMessage < quietMilliseconds)
    {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            lastMessage = GetTickCount();
        }
        else
        {
            Sleep(5);
        }
    }
}

TestWindow::TestWindow()
{
    registerClassOnce();
    hwnd = CreateWindowExA(0, className, "Input test", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TestWindow::~TestWindow()
{
    if (hwnd != nullptr)
        DestroyWindow(hwnd);
}

HWND foregroundWindow()
{
    static const HWND hwnd = [] {
        registerClassOnce();
        return CreateWindowExA(0, className, "Input test", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }();
    if (hwnd == nullptr)
        return nullptr;
    if (GetForegroundWindow() != hwnd)
        SetForegroundWindow(hwnd);
    pumpMessages();
    // Windows may refuse SetForegroundWindow, so the outcome is read back.
    return GetForegroundWindow() == hwnd ? hwnd : nullptr;
}
