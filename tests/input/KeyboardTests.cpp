#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Keyboard.h"
#include "tests/input/InputTestSupport.h"

namespace
{
// Per poll: 'P' held and pressed, 'H' held only, '-' neither.
std::string describe(const Keyboard& keyboard, unsigned key)
{
    if (!keyboard.isKeyHeld(key))
        return keyboard.wasKeyPressed(key) ? "?" : "-";
    return keyboard.wasKeyPressed(key) ? "P" : "H";
}

// Two polls of an all-up state leave both snapshots empty.
void clearSnapshots(Keyboard& keyboard)
{
    setThreadKeyState({});
    keyboard.poll();
    keyboard.poll();
}

struct KeySequence
{
    const char* name;
    unsigned key;
    std::vector<BYTE> statePerPoll;  // the key's byte in the thread state before each poll
    std::string expected;
};

class KeyboardPollTest : public testing::TestWithParam<KeySequence>
{
};

TEST_P(KeyboardPollTest, ReportsHeldAndPressedPerPoll)
{
    const KeySequence& sequence = GetParam();
    Keyboard& keyboard = Keyboard::instance();
    clearSnapshots(keyboard);

    std::string seen;
    for (BYTE state : sequence.statePerPoll)
    {
        setThreadKeyState({{static_cast<int>(sequence.key), state}});
        keyboard.poll();
        seen += describe(keyboard, sequence.key);
    }
    EXPECT_EQ(seen, sequence.expected);
    setThreadKeyState({});
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyboardPollTest,
    testing::Values(KeySequence{"HeldOverPollsIsPressedOnlyFirst", VK_SPACE, {0x80, 0x80, 0x80}, "PHH"},
                    KeySequence{"PressedAgainAfterRelease", VK_UP, {0x80, 0x00, 0x80, 0x00}, "P-P-"},
                    KeySequence{"ToggleBitIsIgnored", VK_DOWN, {0x01, 0x81, 0x01, 0x80}, "-P-P"},
                    KeySequence{"OnlyTheDownBitCounts", VK_ESCAPE, {0x7F, 0xFF, 0xFE}, "-PH"},
                    KeySequence{"LowestCode", 0x00, {0x80, 0x80, 0x00}, "PH-"},
                    KeySequence{"HighestCode", 0xFF, {0x80, 0x80, 0x00}, "PH-"}),
    [](const testing::TestParamInfo<KeySequence>& info) { return std::string(info.param.name); });

// Codes past the table must not read the neighbouring snapshot: with key 0
// down in both snapshots, code 256 is still up, whichever table is current.
TEST(KeyboardTest, CodesBeyondTheTableAreNeverDown)
{
    Keyboard& keyboard = Keyboard::instance();
    setThreadKeyState({{0x00, 0x80}});
    for (int poll = 0; poll < 3; ++poll)
    {
        keyboard.poll();
        EXPECT_FALSE(keyboard.isKeyHeld(256)) << "poll " << poll;
        EXPECT_FALSE(keyboard.wasKeyPressed(256)) << "poll " << poll;
    }
    setThreadKeyState({});
}

// Real key messages through the thread's queue: the poll sees the state as of
// the last message taken, so a press and release between polls is not seen.
TEST(KeyboardTest, SamplesTheStateLeftByDrainedKeyMessages)
{
    ASSERT_NE(foregroundWindow(), nullptr);
    Keyboard& keyboard = Keyboard::instance();
    clearSnapshots(keyboard);

    auto sendKey = [](WORD key, bool down) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
    };
    std::string seen;
    auto pollAndDescribe = [&] {
        pumpMessages();
        keyboard.poll();
        seen += describe(keyboard, VK_SPACE);
    };

    sendKey(VK_SPACE, true);
    pollAndDescribe();
    pollAndDescribe();
    sendKey(VK_SPACE, false);
    pollAndDescribe();
    sendKey(VK_SPACE, true);
    sendKey(VK_SPACE, false);
    pollAndDescribe();
    EXPECT_EQ(seen, "PH--");
}

// The object is created on first use, so its initial state shows only in a
// process of its own.
bool freshKeyboardIsEmpty()
{
    setThreadKeyState({{VK_SPACE, 0x80}, {0x00, 0x80}, {0xFF, 0x80}});
    const Keyboard& keyboard = Keyboard::instance();
    bool empty = keyboard.lastChar == 0;
    for (unsigned key = 0; key < 256; ++key)
    {
        if (keyboard.isKeyHeld(key) || keyboard.wasKeyPressed(key))
        {
            std::fprintf(stderr, "key %u is down before the first poll\n", key);
            empty = false;
        }
    }
    return empty;
}

TEST(KeyboardTest, NothingIsHeldBeforeTheFirstPoll)
{
    EXPECT_EXIT(std::exit(freshKeyboardIsEmpty() ? 0 : 1), testing::ExitedWithCode(0), "");
}
}  // namespace
