/*
 * Feeds hand-made raw input records straight to the shared Mouse and compares both deltas after
 * each one with a precomputed value. Each case picks filtered or raw motion, acquires a hidden
 * window and then plays its records in order, so an expected value depends on the records before
 * it in the same case. The fixture undoes the acquire and the setting afterwards, because the
 * Mouse outlives the single test.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Mouse.h"
#include "tests/input/InputTestSupport.h"

namespace
{
struct Record
{
    DWORD type;
    LONG x, y;
    // Worked out by hand. With filtering on, the ten weights sum to about 1.25, and slots not yet
    // filled count as 0. Two samples of 10 give filter outputs 10 / 1.25 = 8 and (10 + 2) / 1.25 =
    // 9.6, so the deltas are (0 + 8) / 2 = 4 and (8 + 9.6) / 2 = 8.8.
    float expectedX, expectedY;  // deltaX and deltaY once the record is taken
};

// Short names for the case tables. Inside the test body a local reference to the Mouse object
// hides the first of them.
const DWORD mouse = RIM_TYPEMOUSE;
const DWORD keyboard = RIM_TYPEKEYBOARD;
const DWORD hid = RIM_TYPEHID;

struct FilterCase
{
    const char* name;
    bool filtering;
    // Starts with a mouse record in each case, since acquire keeps the deltas left by the previous
    // case and only such a record replaces them.
    std::vector<Record> records;  // fed in order, right after acquire
};

RAWINPUT makeRecord(const Record& record)
{
    RAWINPUT raw = {};
    raw.header.dwType = record.type;
    raw.header.dwSize = sizeof(RAWINPUT);
    // Filled in for keyboard and HID records too: a Mouse that overlooked dwType would take the
    // 99s as motion and miss the expected 4.0, or the 8.8 that follows if only its filter had been
    // fed.
    raw.data.mouse.lLastX = record.x;
    raw.data.mouse.lLastY = record.y;
    return raw;
}

// Close in relative terms, so that the faint tail of an impulse still counts.
testing::AssertionResult isAbout(float actual, float expected)
{
    // The relative part keeps small values meaningful: a fixed tolerance of 1e-4 would accept 0
    // where 2.048e-6 is expected. The 1e-9 is what lets an expected 0 match despite rounding
    // residue. A NaN fails the comparison and so the test.
    if (std::fabs(actual - expected) <= 1e-4f * std::fabs(expected) + 1e-9f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not about " << expected;
}

class MouseFilterTest : public testing::TestWithParam<FilterCase>
{
protected:
    void TearDown() override
    {
        // Runs before the window member is destroyed, so the Mouse does not keep a dead window,
        // and the next case's acquire finds none recorded and registers its own.
        Mouse::instance().release();
        Mouse::instance().filtering = true;
    }

    TestWindow window;
};

TEST_P(MouseFilterTest, DeltasFollowTheRecords)
{
    const FilterCase& filterCase = GetParam();
    Mouse& mouse = Mouse::instance();
    mouse.filtering = filterCase.filtering;
    // Empties the filter, without which samples from the previous case would weigh on the first
    // ten records here. On failure the test body ends, but TearDown still runs.
    ASSERT_TRUE(mouse.acquire(window.handle()));

    int index = 0;
    for (const Record& record : filterCase.records)
    {
        mouse.processRawInput(makeRecord(record));
        EXPECT_TRUE(isAbout(mouse.getDeltaX(), record.expectedX)) << "x after record " << index;
        EXPECT_TRUE(isAbout(mouse.getDeltaY(), record.expectedY)) << "y after record " << index;
        ++index;
    }
}

// Weights 1, 0.2, 0.04, ... over the ten newest raw samples, then the mean of
// the last two filter outputs, the first of them averaged with 0.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseFilterTest,
                         testing::Values(FilterCase{"SteadyMotionApproachesItsRate",
                                                    true,
                                                    {{mouse, 10, 0, 4.0f, 0.0f},
                                                     {mouse, 10, 0, 8.8f, 0.0f},
                                                     {mouse, 10, 0, 9.76f, 0.0f},
                                                     {mouse, 10, 0, 9.952f, 0.0f}}},
                                         FilterCase{"SingleMotionFadesOverTenSamples",
                                                    true,
                                                    {{mouse, 10, -5, 4.0f, -2.0f},
                                                     {mouse, 0, 0, 4.8f, -2.4f},
                                                     {mouse, 0, 0, 0.96f, -0.48f},
                                                     {mouse, 0, 0, 0.192f, -0.096f},
                                                     {mouse, 0, 0, 0.0384f, -0.0192f},
                                                     {mouse, 0, 0, 0.00768f, -0.00384f},
                                                     {mouse, 0, 0, 0.001536f, -0.000768f},
                                                     {mouse, 0, 0, 3.072e-4f, -1.536e-4f},
                                                     {mouse, 0, 0, 6.144e-5f, -3.072e-5f},
                                                     {mouse, 0, 0, 1.2288e-5f, -6.144e-6f},
                                                     {mouse, 0, 0, 2.048e-6f, -1.024e-6f},
                                                     {mouse, 0, 0, 0.0f, 0.0f}}},
                                         FilterCase{"TenIdenticalSamplesGiveTheSample",
                                                    true,
                                                    {{mouse, -6, 3, -2.4f, 1.2f},
                                                     {mouse, -6, 3, -5.28f, 2.64f},
                                                     {mouse, -6, 3, -5.856f, 2.928f},
                                                     {mouse, -6, 3, -5.9712f, 2.9856f},
                                                     {mouse, -6, 3, -5.99424f, 2.997120f},
                                                     {mouse, -6, 3, -5.998848f, 2.999424f},
                                                     {mouse, -6, 3, -5.99977f, 2.999885f},
                                                     {mouse, -6, 3, -5.999955f, 2.999977f},
                                                     {mouse, -6, 3, -5.999991f, 2.999996f},
                                                     {mouse, -6, 3, -6.0f, 3.0f}}},
                                         FilterCase{"OtherDevicesLeaveFilterAndDeltas",
                                                    true,
                                                    {{mouse, 10, 10, 4.0f, 4.0f},
                                                     {keyboard, 99, 99, 4.0f, 4.0f},
                                                     {hid, -99, 99, 4.0f, 4.0f},
                                                     {mouse, 10, 10, 8.8f, 8.8f}}},
                                         FilterCase{"UnfilteredGivesRawMotion",
                                                    false,
                                                    {{mouse, 10, 0, 10.0f, 0.0f},
                                                     {mouse, -3, 7, -3.0f, 7.0f},
                                                     {keyboard, 5, 5, -3.0f, 7.0f},
                                                     {mouse, 0, 0, 0.0f, 0.0f}}}),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                             // Becomes part of the test's name, so it must be unique and hold only
                             // letters, digits or underscores.
                             return std::string(info.param.name);
                         });
}  // namespace
