#pragma once

// Process-wide keyboard: two snapshots of all 256 virtual keys (this frame's
// and the previous frame's), refreshed by poll() once per frame.
class Keyboard
{
public:
    static Keyboard& instance();

    // Makes the current snapshot the previous one and takes a new one.
    void poll();

    bool isKeyHeld(unsigned key) const;
    // Down in this snapshot and not down in the previous one.
    bool wasKeyPressed(unsigned key) const;

    // wParam of the most recent WM_CHAR, recorded by the window's handler.
    unsigned lastChar;

private:
    Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    unsigned char keyTables[2][256];
    unsigned char* currentKeys;
    unsigned char* previousKeys;
};
