#pragma once

#include <cstdint>

// Smoothed frame time: the mean of the last (up to) 50 accepted frame times.
// A frame time that differs from the current mean by one second or more (a
// long pause, a stalled frame) is left out, and the previous mean is kept.
class FrameTimer
{
public:
    static constexpr int historyCapacity = 50;

    // Fixes the counter rate and the reading that the first frame is measured from.
    void start(int64_t countsPerSecond, int64_t counter);
    // Measures the frame that ends at this counter reading; returns the mean.
    float nextFrame(int64_t counter);

    bool started() const { return isStarted; }
    int count() const { return frameTimeCount; }
    float average() const { return averageFrameTime; }
    // The frame time nextFrame measured last, in seconds, whether the mean took it or not.
    float lastFrameTime() const { return lastElapsed; }
    // Accepted frame times in seconds, newest first; count() of them are valid.
    const float* history() const { return frameTimeHistory; }

private:
    bool isStarted = false;
    float secondsPerTick = 0.0f;
    int64_t lastCounter = 0;
    float frameTimeHistory[historyCapacity] = {};
    int frameTimeCount = 0;
    float averageFrameTime = 0.0f;
    float lastElapsed = 0.0f;
};

// The process's frame timer, read from the performance counter: called once
// per rendered frame by the frame loop.
float smoothedElapsedTime();
// The frame time of that timer's last call, unsmoothed; 0 before the first.
float rawElapsedTime();
