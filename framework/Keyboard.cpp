#include "framework/Keyboard.h"

#include <cstring>
#include <utility>

#include <windows.h>

namespace
{
const unsigned keyCount = 256;
const unsigned char keyDownBit = 0x80;
}  // namespace

Keyboard& Keyboard::instance()
{
    static Keyboard keyboard;
    return keyboard;
}

Keyboard::Keyboard() : lastChar(0), currentKeys(keyTables[0]), previousKeys(keyTables[1])
{
    std::memset(keyTables, 0, sizeof(keyTables));
}

void Keyboard::poll()
{
    std::swap(currentKeys, previousKeys);
    // The thread's key state as of the last message taken from the queue.
    GetKeyboardState(currentKeys);
}

// Codes beyond the table answer "up" rather than reading past it.
bool Keyboard::isKeyHeld(unsigned key) const
{
    return key < keyCount && (currentKeys[key] & keyDownBit) != 0;
}

bool Keyboard::wasKeyPressed(unsigned key) const
{
    return isKeyHeld(key) && (previousKeys[key] & keyDownBit) == 0;
}
