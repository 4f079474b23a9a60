// The two steps of the stack guard's seed: its sources, read from Windows at
// the import seam (the program's own calls of a system function reach a
// replacement that answers a known figure), and the mix that makes one guard
// of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "framework/StackGuard.h"
#include "tests/graphics/ImportPatch.h"

namespace
{
TEST(StackGuardMix, EveryBitOfTheGuardDependsOnEveryBitOfEverySource)
{
    // Each bit of each source flipped in turn, from 256 different sets of
    // sources: in a good mix each guard bit then changes about half the
    // time (in 256 trials, a quarter or three quarters are 8 standard
    // deviations away); one that never changes does not depend on that bit.
    constexpr std::size_t trials = 256, guardBits = 8 * sizeof(std::uintptr_t);
    std::mt19937_64 numbers(20250101);
    std::vector<std::array<std::uint64_t, stackGuardSourceCount>> sets(trials);
    for (auto& set : sets)
        for (std::uint64_t& source : set)
            source = numbers();
    for (std::size_t source = 0; source < stackGuardSourceCount; ++source)
        for (int bit = 0; bit < 64; ++bit)
        {
            std::size_t changes[guardBits] = {};
            for (const auto& set : sets)
            {
                auto flipped = set;
                flipped[source] ^= std::uint64_t(1) << bit;
                const std::uintptr_t difference = stackGuardFrom(set.data(), stackGuardSourceCount) ^
                                                  stackGuardFrom(flipped.data(), stackGuardSourceCount);
                for (std::size_t guardBit = 0; guardBit < guardBits; ++guardBit)
                    changes[guardBit] += (difference >> guardBit) & 1;
            }
            for (std::size_t guardBit = 0; guardBit < guardBits; ++guardBit)
                ASSERT_TRUE(changes[guardBit] >= trials / 4 && changes[guardBit] <= trials * 3 / 4)
                    << "source " << source << ", bit " << bit << ": guard bit " << guardBit << " changed in "
                    << changes[guardBit] << " of " << trials << " trials";
        }
}

TEST(StackGuardMix, NeverZero)
{
    // Sources of 0 mix to 0, the one case a bijective mix of nothing else
    // can be sure to give.
    const std::uint64_t zeros[stackGuardSourceCount] = {};
    for (std::size_t count = 0; count <= stackGuardSourceCount; ++count)
        EXPECT_NE(0u, stackGuardFrom(zeros, count)) << count << " sources";
}

// The figures the replacements answer, each of its own width.
constexpr DWORD timeHigh = 0x01db1234, timeLow = 0x89abcdef;
constexpr LONGLONG counterValue = 0x0123456789abLL;
constexpr DWORD tickCount = 0x00c0ffee, processId = 0x4d2, threadId = 0x10e1;

void WINAPI answerTime(LPFILETIME time)
{
    time->dwHighDateTime = timeHigh;
    time->dwLowDateTime = timeLow;
}
BOOL WINAPI answerCounter(LARGE_INTEGER* counter)
{
    counter->QuadPart = counterValue;
    return TRUE;
}
DWORD WINAPI answerTickCount()
{
    return tickCount;
}
DWORD WINAPI answerProcessId()
{
    return processId;
}
DWORD WINAPI answerThreadId()
{
    return threadId;
}

int rdrandChecks = 0;
bool rdrandAbsent()
{
    ++rdrandChecks;
    return false;
}

// Points stackGuardRdrandCheck elsewhere for the scope.
class RdrandCheckReplaced
{
public:
    explicit RdrandCheckReplaced(bool (*check)()) : saved(stackGuardRdrandCheck)
    {
        stackGuardRdrandCheck = check;
    }
    ~RdrandCheckReplaced() { stackGuardRdrandCheck = saved; }
    RdrandCheckReplaced(const RdrandCheckReplaced&) = delete;
    RdrandCheckReplaced& operator=(const RdrandCheckReplaced&) = delete;

private:
    bool (*const saved)();
};

// The start of the memory reserved for the stack that holds address (of
// whatever holds it); null where nothing is reserved there.
const void* stackOf(const void* address)
{
    MEMORY_BASIC_INFORMATION memory = {};
    if (VirtualQuery(address, &memory, sizeof(memory)) == 0 || memory.State == MEM_FREE)
        return nullptr;
    return memory.AllocationBase;
}

// The sources as read with the system's answers replaced and RDRAND
// reported absent; applied false when a replacement could not be made. The
// test checks them once the replacements are gone, since GoogleTest's own
// failure reports need the real thread id.
std::size_t readWithKnownAnswers(std::uint64_t (&sources)[stackGuardSourceCount], bool& applied)
{
    const ImportPatch patches[] = {
        {"kernel32.dll", "GetSystemTimeAsFileTime", reinterpret_cast<const void*>(&answerTime)},
        {"kernel32.dll", "QueryPerformanceCounter", reinterpret_cast<const void*>(&answerCounter)},
        {"kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&answerTickCount)},
        {"kernel32.dll", "GetCurrentProcessId", reinterpret_cast<const void*>(&answerProcessId)},
        {"kernel32.dll", "GetCurrentThreadId", reinterpret_cast<const void*>(&answerThreadId)},
    };
    applied = std::all_of(std::begin(patches), std::end(patches),
                          [](const ImportPatch& patch) { return patch.applied(); });
    const RdrandCheckReplaced absent(rdrandAbsent);
    return readStackGuardSources(sources);
}

TEST(StackGuardSources, EachFromItsWindowsCallAndOneFromTheCallersStack)
{
    rdrandChecks = 0;
    std::uint64_t sources[stackGuardSourceCount] = {};
    bool applied = false;

    const std::size_t count = readWithKnownAnswers(sources, applied);

    ASSERT_TRUE(applied) << "the program does not import a function the seed calls";
    ASSERT_EQ(stackGuardSourceCount - 1, count);
    EXPECT_EQ(1, rdrandChecks);
    EXPECT_EQ((std::uint64_t(timeHigh) << 32) | timeLow, sources[0]);
    EXPECT_EQ(std::uint64_t(counterValue), sources[1]);
    EXPECT_EQ(tickCount, sources[2]);
    EXPECT_EQ(processId, sources[3]);
    EXPECT_EQ(threadId, sources[4]);
    EXPECT_EQ(stackOf(&count), stackOf(reinterpret_cast<const void*>(sources[5])))
        << "not an address on this thread's stack: " << std::hex << sources[5];
}

TEST(StackGuardSources, RdrandNumberLastWhereTheProcessorHasIt)
{
    if (!stackGuardRdrandCheck())
        GTEST_SKIP() << "this processor has no RDRAND";
    std::uint64_t first[stackGuardSourceCount] = {}, second[stackGuardSourceCount] = {};

    ASSERT_EQ(stackGuardSourceCount, readStackGuardSources(first));
    ASSERT_EQ(stackGuardSourceCount, readStackGuardSources(second));

    // Two numbers of 64 bits are the same once in 2^64.
    EXPECT_NE(first[6], second[6]);
}
}  // namespace
