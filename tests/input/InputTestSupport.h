#pragma once

#include <initializer_list>
#include <utility>

#include <windows.h>

// Replaces the thread's key state (keys and mouse buttons) with a table in
// which only the listed virtual keys have the given bytes; all others are 0.
void setThreadKeyState(std::initializer_list<std::pair<int, BYTE>> keys);

// Handles and removes the thread's pending messages until none arrives for
// quietMilliseconds.
void pumpMessages(DWORD quietMilliseconds = 100);

// A shown window of the tests' class that is the foreground window, so that
// input injected with SendInput reaches this thread; null if it cannot be made
// foreground. Created on first use and left open until the process ends:
// without a window manager, Wine takes about 2 s to close a shown window.
HWND foregroundWindow();

// A top-level window of the tests' own class whose procedure hands every
// message to the mouse first, as the program's window does. Created hidden.
class TestWindow
{
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return hwnd; }

private:
    HWND hwnd;
};
