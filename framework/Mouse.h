#pragma once

#include <windows.h>

// Process-wide mouse: relative motion from raw input (by default smoothed by a
// weighted average over recent samples and a two-sample mean), the cursor
// position from WM_MOUSEMOVE, wheel notches per frame and the three buttons
// per frame. The window feeds it messages; the frame loop polls it.
class Mouse
{
public:
    enum Button
    {
        LeftButton,
        RightButton,
        MiddleButton,
        ButtonCount
    };

    static Mouse& instance();

    // Registers raw mouse input for the window unless one is already recorded,
    // then starts the filter and the button tables afresh. False for a null
    // window or a failed registration.
    bool acquire(HWND hwnd);
    // Shows the cursor again if acquiring hid it, and forgets the window.
    void release();

    // Handles WM_INPUT, WM_MOUSEMOVE and WM_MOUSEWHEEL; ignores the rest.
    void processMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Takes the motion of one raw-input record; other device types are ignored.
    void processRawInput(const RAWINPUT& record);

    // Once per frame: samples the buttons and turns wheel movement into notches.
    void poll();

    HWND getWindow() const;
    int getCursorX() const;
    int getCursorY() const;
    float getDeltaX() const;
    float getDeltaY() const;
    float getWheelDelta() const;
    bool isButtonDown(Button button) const;   // at the latest poll
    bool wasButtonDown(Button button) const;  // at the poll before it

private:
    struct Sample
    {
        float x;
        float y;
    };

    static const int historyCapacity = 10;

    Mouse();
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    void applyWeightedFilter(float x, float y);
    void applySmoother(float x, float y);

    HWND window;
    int cursorX;
    int cursorY;
    int historySize;  // at most historyCapacity
    int smoothingIndex;
    int wheelTotal;
    int previousWheelTotal;
    float wheelDelta;
    float deltaX;
    float deltaY;
    float weightModifier;
    float filteredX;
    float filteredY;
    Sample history[historyCapacity];  // newest first
    float smoothingX[2];
    float smoothingY[2];

public:
    // Settings, fixed after construction by the program itself; declared in
    // the record's order, after the smoother's fields.
    bool cursorVisible;  // false: hide the cursor while acquired
    bool filtering;      // pass raw motion through the filter and smoother

private:
    unsigned char buttonTables[2][ButtonCount];  // 1 = down
    unsigned char* currentButtons;
    unsigned char* previousButtons;
};
