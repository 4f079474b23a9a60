#pragma once

// How the stack protector's runtime (StackGuard.cpp) makes its guard, before
// any other initialiser of the program runs: it reads its sources, then mixes
// them into one value. Both steps load nothing.

#include <cstddef>
#include <cstdint>

// Whether the processor offers RDRAND, as the seed asks it: CPUID's answer.
// A program may point it elsewhere from a start-up function that runs before
// the seed (a .CRT$XIA... slot), as a test does to report the instruction
// absent.
extern bool (*stackGuardRdrandCheck)();

// The sources of the guard, in this order: the system time, the performance
// counter, the tick count, the process and thread ids, an address on the
// caller's stack (which differs from process to process where the stack is
// randomised) and, where stackGuardRdrandCheck says the processor has it and
// it gives one, a number from RDRAND. Returns how many were read: all, or
// all but the last.
constexpr std::size_t stackGuardSourceCount = 7;
std::size_t readStackGuardSources(std::uint64_t (&sources)[stackGuardSourceCount]);

// The guard made of count sources: each bit of it depends on every bit of
// every source. Never 0, which would match a zeroed stack.
std::uintptr_t stackGuardFrom(const std::uint64_t* sources, std::size_t count);
