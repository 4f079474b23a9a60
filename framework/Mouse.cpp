/*
 * Turns window messages into mouse state and samples the buttons once per frame. A WM_INPUT record
 * goes from processMessage() to processRawInput(), which by default sends it through the weighted
 * filter and then the smoother; filteredX and filteredY carry the result between those stages.
 * Wheel messages only add to a running total, and poll() reports how far that total moved since
 * the poll before. acquire() has to succeed for a window before raw motion is registered, and it
 * also resets the filter and the buttons.
 */
#include "framework/Mouse.h"

#include <cstring>
#include <utility>

namespace
{
const USHORT genericDesktopPage = 0x01;
const USHORT mouseUsage = 0x02;
const float wheelUnitsPerNotch = 120.0f;

unsigned char buttonBit(int virtualKey)
{
    // The high bit says the key is down; the low bit is a toggle state, so testing the whole value
    // would report released buttons as down.
    return (GetKeyState(virtualKey) & 0x8000) != 0 ? 1 : 0;
}
}  // namespace

Mouse& Mouse::instance()
{
    static Mouse mouse;
    return mouse;
}

Mouse::Mouse()
    : window(nullptr),
      cursorX(0),
      cursorY(0),
      historySize(historyCapacity),
      smoothingIndex(0),
      wheelTotal(0),
      previousWheelTotal(0),
      wheelDelta(0.0f),
      deltaX(0.0f),
      deltaY(0.0f),
      weightModifier(0.2f),
      filteredX(0.0f),
      filteredY(0.0f),
      history(),
      smoothingX(),
      smoothingY(),
      cursorVisible(true),
      filtering(true),
      buttonTables(),
      currentButtons(buttonTables[0]),
      previousButtons(buttonTables[1])
{
}

Mouse::~Mouse()
{
    release();
}

bool Mouse::acquire(HWND hwnd)
{
    if (hwnd == nullptr)
        return false;

    // The registration outlives release(), but its target window may not:
    // register again on each acquire after a release.
    if (window == nullptr)
    {
        // With no flags set, Windows keeps sending the ordinary mouse messages beside WM_INPUT,
        // and the cursor position and the wheel depend on them.
        RAWINPUTDEVICE device = {};
        device.usUsagePage = genericDesktopPage;
        device.usUsage = mouseUsage;
        device.dwFlags = 0;
        device.hwndTarget = hwnd;
        if (!RegisterRawInputDevices(&device, 1, sizeof(device)))
            return false;
        // Recorded only after success, so a failed registration is tried again by the next
        // acquire().
        window = hwnd;
    }

    // ShowCursor() changes a counter and the cursor is hidden only below 0, so one call may not be
    // enough.
    if (!cursorVisible)
        while (ShowCursor(FALSE) >= 0)
        {
        }

    // Starting from zeros keeps motion from before the acquire out of the averages, but damps the
    // first records. With the default weights, a first motion of 10 gives 10 / 1.25 = 8 from the
    // filter and (8 + 0) / 2 = 4 from the smoother.
    filteredX = filteredY = 0.0f;
    std::memset(smoothingX, 0, sizeof(smoothingX));
    std::memset(smoothingY, 0, sizeof(smoothingY));
    smoothingIndex = 0;
    std::memset(history, 0, sizeof(history));
    currentButtons = buttonTables[0];
    previousButtons = buttonTables[1];
    std::memset(buttonTables, 0, sizeof(buttonTables));
    return true;
}

void Mouse::release()
{
    if (!cursorVisible)
        while (ShowCursor(TRUE) < 0)
        {
        }
    window = nullptr;
}

void Mouse::processMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INPUT: {
        RAWINPUT record;
        UINT size = sizeof(record);
        const UINT copied = GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &record, &size,
                                            sizeof(RAWINPUTHEADER));
        // A failed call leaves the record unwritten, and a short copy holds no
        // complete mouse data: either way the message carries no motion.
        if (copied == static_cast<UINT>(-1) || copied < sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE))
            return;
        processRawInput(record);
        return;
    }
    case WM_MOUSEMOVE:
        // The cast keeps the sign: 0xFFFF is -1, left of the client area, not 65535.
        cursorX = static_cast<short>(LOWORD(lParam));
        cursorY = static_cast<short>(HIWORD(lParam));
        return;
    case WM_MOUSEWHEEL:
        wheelTotal += static_cast<short>(HIWORD(wParam));
        return;
    default:
        return;
    }
}

void Mouse::processRawInput(const RAWINPUT& record)
{
    // The record's data is a union, so its mouse member means something only for this type.
    if (record.header.dwType != RIM_TYPEMOUSE)
        return;
    // The flags are not consulted: the values are always taken as relative motion.
    deltaX = static_cast<float>(record.data.mouse.lLastX);
    deltaY = static_cast<float>(record.data.mouse.lLastY);
    if (!filtering)
        return;
    applyWeightedFilter(deltaX, deltaY);
    // Must follow the filter: it takes the filter's output as arguments, then overwrites the same
    // two fields.
    applySmoother(filteredX, filteredY);
    deltaX = filteredX;
    deltaY = filteredY;
}

// Weighted average of the newest raw samples, each one weightModifier times
// as important as the next newer one.
void Mouse::applyWeightedFilter(float x, float y)
{
    // Runs from the oldest slot down, so each sample is copied before it is overwritten.
    for (int i = historySize - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = {x, y};

    float sumX = 0.0f;
    float sumY = 0.0f;
    float sumWeights = 0.0f;
    float weight = 1.0f;
    for (int i = 0; i < historySize; ++i)
    {
        sumX += history[i].x * weight;
        sumY += history[i].y * weight;
        sumWeights += weight;
        // With a modifier of 0.2 the weights run 1, 0.2, 0.04 and so on. The first is 1, so the
        // divisor is not zero while historySize is at least 1.
        weight *= weightModifier;
    }
    filteredX = sumX / sumWeights;
    filteredY = sumY / sumWeights;
}

// Mean of this sample and the one before it.
void Mouse::applySmoother(float x, float y)
{
    smoothingX[smoothingIndex] = x;
    smoothingY[smoothingIndex] = y;
    // Alternates between 0 and 1, so the next call replaces the older of the two samples.
    smoothingIndex = 1 - smoothingIndex;
    filteredX = (smoothingX[0] + smoothingX[1]) * 0.5f;
    filteredY = (smoothingY[0] + smoothingY[1]) * 0.5f;
}

void Mouse::poll()
{
    // After the swap the current table holds the states of two polls ago, so every button must be
    // written again below.
    std::swap(currentButtons, previousButtons);
    currentButtons[LeftButton] = buttonBit(VK_LBUTTON);
    currentButtons[RightButton] = buttonBit(VK_RBUTTON);
    currentButtons[MiddleButton] = buttonBit(VK_MBUTTON);

    const int notchesInUnits = wheelTotal - previousWheelTotal;
    previousWheelTotal = wheelTotal;
    // Finer wheels give fractions: 240 units are 2 notches, 30 units are 0.25.
    wheelDelta = static_cast<float>(notchesInUnits) / wheelUnitsPerNotch;
}

HWND Mouse::getWindow() const
{
    return window;
}
int Mouse::getCursorX() const
{
    return cursorX;
}
int Mouse::getCursorY() const
{
    return cursorY;
}
float Mouse::getDeltaX() const
{
    return deltaX;
}
float Mouse::getDeltaY() const
{
    return deltaY;
}
float Mouse::getWheelDelta() const
{
    return wheelDelta;
}

bool Mouse::isButtonDown(Button button) const
{
    return button >= 0 && button < ButtonCount && currentButtons[button] != 0;
}

bool Mouse::wasButtonDown(Button button) const
{
    return button >= 0 && button < ButtonCount && previousButtons[button] != 0;
}
