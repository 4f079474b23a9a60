// The runtime of GCC's and Clang's stack protector (-fstack-protector-strong)
// for programs linked with the framework's libraries, in place of the one
// the compilers bring (libssp): the guard value that a protected function
// stores beside its arrays on entry and compares on return, and what
// happens when the comparison fails.
//
// libssp seeds its guard through the system's crypto provider
// (CryptAcquireContextA), which loads rsaenh.dll, whose own imports Windows
// looks for in the program's folder first: a DLL lying beside the program
// would run before WinMain. This guard is seeded from sources that load
// nothing: the processor's random numbers where it has them, and the
// figures Windows' own compilers seed theirs from, which are weaker alone.
#include "framework/StackGuard.h"

#include <windows.h>

#include <cpuid.h>
#include <immintrin.h>

extern "C"
{
    // Zero until seeded, before any protected function runs.
    std::uintptr_t __stack_chk_guard = 0;

    [[noreturn]] __attribute__((no_stack_protector)) void __stack_chk_fail();
}

namespace
{

bool processorHasRdrand()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_RDRND) != 0;
}

// RDRAND sets the carry flag only when it gave a number; while its generator
// is drained it does not, so it is asked again, ten times at most as Intel's
// guide advises.
constexpr int rdrandAttempts = 10;

__attribute__((target("rdrnd"))) bool readRdrand(std::uint64_t& number)
{
    for (int attempt = 0; attempt < rdrandAttempts; ++attempt)
    {
#ifdef __x86_64__
        unsigned long long value = 0;
        if (_rdrand64_step(&value) != 0)
        {
            number = value;
            return true;
        }
#else
        unsigned int low = 0, high = 0;
        if (_rdrand32_step(&low) != 0 && _rdrand32_step(&high) != 0)
        {
            number = (std::uint64_t(high) << 32) | low;
            return true;
        }
#endif
    }
    return false;
}

// splitmix64's finaliser: a bijection in which every bit of the result
// depends on every bit of value. Its last shift folds the high half into the
// low half, which is all a 32-bit guard keeps.
std::uint64_t mixed(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9u;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebu;
    return value ^ (value >> 31);
}

}  // namespace

bool (*stackGuardRdrandCheck)() = processorHasRdrand;

std::size_t readStackGuardSources(std::uint64_t (&sources)[stackGuardSourceCount])
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    // Cannot fail from Windows XP on.
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    sources[0] = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    sources[1] = std::uint64_t(counter.QuadPart);
    sources[2] = GetTickCount();
    sources[3] = GetCurrentProcessId();
    sources[4] = GetCurrentThreadId();
    sources[5] = reinterpret_cast<std::uintptr_t>(&sources);
    const bool withRdrand = stackGuardRdrandCheck() && readRdrand(sources[6]);
    return withRdrand ? stackGuardSourceCount : stackGuardSourceCount - 1;
}

std::uintptr_t stackGuardFrom(const std::uint64_t* sources, std::size_t count)
{
    std::uint64_t state = 0;
    for (std::size_t source = 0; source < count; ++source)
        state = mixed(state ^ sources[source]);
    const auto guard = static_cast<std::uintptr_t>(state);
    if (guard != 0)
        return guard;
    // Another value of the same sources, made odd so that it cannot be 0.
    return static_cast<std::uintptr_t>(mixed(state ^ 0x9e3779b97f4a7c15u)) | 1;
}

namespace
{

// Not protected itself: the guard changes while it runs.
__attribute__((no_stack_protector)) int __cdecl seedStackGuard()
{
    std::uint64_t sources[stackGuardSourceCount];
    __stack_chk_guard = stackGuardFrom(sources, readStackGuardSources(sources));
    return 0;
}

// The C runtime calls the functions of the .CRT$XI sections before every
// other initialiser of the program, C++ constructors included (only TLS
// callbacks and the C runtime's own .CRT$XIA functions run earlier, and the
// framework has none), so no protected function is on the stack when the
// guard is set.
using StartupFunction = int(__cdecl*)();
__attribute__((section(".CRT$XIB"), used)) const StartupFunction stackGuardSeed = seedStackGuard;

}  // namespace

// Ends the process at once: the overrun may have changed anything, so no
// exception handler, atexit function or DLL of the process runs any more.
// A program with a standard error (one started from a console) also says
// why there; a write that fails changes nothing.
void __stack_chk_fail()
{
    static const char message[] = "Stack buffer overrun detected; the program was ended.\n";
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error != NULL && error != INVALID_HANDLE_VALUE)
        WriteFile(error, message, sizeof(message) - 1, &written, NULL);
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    // The process ends inside TerminateProcess; should it not, a trap ends it.
    __builtin_trap();
}
