/*
 * Turns performance counter readings into the frame loop's time step. smoothedElapsedTime starts
 * one shared timer on its first call and then advances it; rawElapsedTime only reads back that
 * measurement, so it must be called second.
 */
#include "framework/FrameTimer.h"

#include <cmath>
#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void FrameTimer::start(int64_t countsPerSecond, int64_t counter)
{
    isStarted = true;
    lastCounter = counter;
    secondsPerTick = static_cast<float>(1.0 / static_cast<double>(countsPerSecond));
}

float FrameTimer::nextFrame(int64_t counter)
{
    const int64_t ticks = counter - lastCounter;
    // Moves on even when the frame is rejected below, so a long pause is not measured again in the
    // next frame.
    lastCounter = counter;

    const float elapsed = static_cast<float>(static_cast<double>(ticks) * secondsPerTick);
    lastElapsed = elapsed;
    // With a mean of 0.016 s, a 3 s pause deviates by 2.984 and leaves the history untouched.
    const float deviation = std::fabs(static_cast<float>(elapsed - averageFrameTime));

    // Written so that a deviation that is not a number is rejected too.
    if (deviation < 1.0f)
    {
        // The ranges overlap, hence memmove; a full history drops its oldest time.
        std::memmove(frameTimeHistory + 1, frameTimeHistory, (historyCapacity - 1) * sizeof(float));
        frameTimeHistory[0] = elapsed;
        if (frameTimeCount < historyCapacity)
            ++frameTimeCount;
    }

    // Summed afresh so that rounding errors do not build up; an empty history gives 0.
    averageFrameTime = 0.0f;
    for (int i = 0; i < frameTimeCount; ++i)
        averageFrameTime += frameTimeHistory[i];
    if (frameTimeCount > 0)
        averageFrameTime /= static_cast<float>(frameTimeCount);
    return averageFrameTime;
}

namespace
{
FrameTimer& processFrameTimer()
{
    static FrameTimer timer;
    return timer;
}
}  // namespace

float smoothedElapsedTime()
{
    FrameTimer& timer = processFrameTimer();
    LARGE_INTEGER reading;
    if (!timer.started())
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&reading);
        timer.start(frequency.QuadPart, reading.QuadPart);
    }
    QueryPerformanceCounter(&reading);
    return timer.nextFrame(reading.QuadPart);
}

float rawElapsedTime()
{
    return processFrameTimer().lastFrameTime();
}
