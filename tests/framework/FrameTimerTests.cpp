/*
 * Feeds a FrameTimer made-up counter readings and checks the smoothed frame time it returns, so no
 * real clock is involved. The fixture starts the timer at a known reading, and its helper moves a
 * running counter forward before passing it on. The tests then compare the returned mean, the
 * count and the history, newest frame first, by exact equality. Together they pin down which
 * frames enter the mean and which are left out.
 */
#include <gtest/gtest.h>

#include "framework/FrameTimer.h"

namespace
{
// A power-of-two counter rate keeps every frame time below exact in float.
const int64_t ticksPerSecond = 1 << 20;
const int64_t startCounter = 5000000000LL;  // beyond 32 bits

class FrameTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { timer.start(ticksPerSecond, startCounter); }

    // Measures one frame that took this many ticks; returns the mean.
    float frame(int64_t ticks)
    {
        // The timer takes absolute readings, not durations, so the counter has to accumulate
        // across calls.
        counter += ticks;
        return timer.nextFrame(counter);
    }

    static float seconds(int64_t ticks) { return static_cast<float>(ticks) / ticksPerSecond; }

    FrameTimer timer;
    int64_t counter = startCounter;
};

TEST_F(FrameTimerTest, FirstFrameIsAcceptedAsTheMean)
{
    EXPECT_EQ(frame(37), seconds(37));
    EXPECT_EQ(timer.count(), 1);
    EXPECT_EQ(timer.history()[0], seconds(37));
}

TEST_F(FrameTimerTest, FrameOneSecondOrMoreFromTheMeanIsLeftOut)
{
    const int64_t quarter = ticksPerSecond / 4;
    const struct
    {
        const char* name;
        int64_t earlierFrame;  // 0: none, the mean is 0
        int64_t frame;
        bool accepted;
    } cases[] = {
        {"exactly 1 s above a mean of 0", 0, ticksPerSecond, false},
        {"just under 1 s above a mean of 0", 0, ticksPerSecond - 1, true},
        {"exactly 1 s above a mean of 0.25 s", quarter, quarter + ticksPerSecond, false},
        {"just under 1 s above a mean of 0.25 s", quarter, quarter + ticksPerSecond - 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameTimer fresh;
        timer = fresh;
        // The fresh timer drops the previous case's history, but counter has moved on; starting
        // from its present value makes the next frame measure only its own ticks.
        timer.start(ticksPerSecond, counter);
        if (c.earlierFrame)
            frame(c.earlierFrame);
        const int countBefore = timer.count();
        const float meanBefore = timer.average();

        const float mean = frame(c.frame);

        // The raw time is reported even for a frame the mean leaves out.
        EXPECT_EQ(timer.lastFrameTime(), seconds(c.frame));
        if (c.accepted)
        {
            EXPECT_EQ(timer.count(), countBefore + 1);
            EXPECT_EQ(timer.history()[0], seconds(c.frame));
        }
        else
        {
            EXPECT_EQ(timer.count(), countBefore);
            EXPECT_EQ(mean, meanBefore);
        }
    }
}

TEST_F(FrameTimerTest, KeepsTheLatestFiftyFramesAndAveragesThem)
{
    // Frames of 1, 2, ... 51 units of 1/1024 s: the 51st drops the first.
    const int64_t unit = ticksPerSecond / 1024;
    float mean = 0.0f;
    for (int64_t i = 1; i <= 51; ++i)
        mean = frame(i * unit);

    // The kept frames sum to 1325 units, and 1325 / 50 = 26.5; with the first frame still included
    // it would be 1326 / 51 = 26.
    ASSERT_EQ(FrameTimer::historyCapacity, 50);
    EXPECT_EQ(timer.count(), 50);
    EXPECT_EQ(timer.history()[0], seconds(51 * unit));
    EXPECT_EQ(timer.history()[49], seconds(2 * unit));
    EXPECT_EQ(mean, seconds(unit) * 26.5f);  // mean of 2 ... 51
    EXPECT_EQ(timer.average(), mean);
}

TEST_F(FrameTimerTest, LongInactiveGapIsLeftOutAndTheNextFrameCountsFromItsEnd)
{
    const int64_t frameTicks = ticksPerSecond / 64;
    for (int i = 0; i < 10; ++i)
        frame(frameTicks);
    const float meanBefore = timer.average();

    EXPECT_EQ(frame(5 * ticksPerSecond), meanBefore);
    EXPECT_EQ(timer.count(), 10);

    // Half the usual length tells this frame from the earlier ones. Were it still measured from
    // before the gap, it would last over 5 s and be left out too, keeping the count at 10.
    frame(frameTicks / 2);
    EXPECT_EQ(timer.count(), 11);
    EXPECT_EQ(timer.history()[0], seconds(frameTicks / 2));
}
}  // namespace
