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
// nothing, mixed as Windows' own compilers' start-up code mixes them.
#include <windows.h>

#include <cstdint>

extern "C"
{
    // Zero until seeded, before any protected function runs.
    std::uintptr_t __stack_chk_guard = 0;

    [[noreturn]] __attribute__((no_stack_protector)) void __stack_chk_fail();
}

namespace
{

// The guard with a figure mixed in: on 32-bit, the figure's two halves
// folded into one; on 64-bit, its low half, which changes fastest, into the
// high half as well.
std::uintptr_t mixedIn(std::uintptr_t guard, ULONGLONG figure)
{
    if constexpr (sizeof(std::uintptr_t) < sizeof(figure))
        return guard ^ static_cast<std::uintptr_t>(figure ^ (figure >> 32));
    return guard ^ static_cast<std::uintptr_t>(figure ^ (figure << 32));
}

// Not protected itself: the guard changes while it runs. The address of a
// local differs from process to process where the stack is randomised.
__attribute__((no_stack_protector)) int __cdecl seedStackGuard()
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    // Cannot fail from Windows XP on.
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);

    std::uintptr_t guard = mixedIn(0, (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    guard = mixedIn(guard, GetCurrentProcessId());
    guard = mixedIn(guard, GetCurrentThreadId());
    guard = mixedIn(guard, GetTickCount());
    guard = mixedIn(guard, ULONGLONG(counter.QuadPart));
    guard = mixedIn(guard, reinterpret_cast<std::uintptr_t>(&counter));
    // A guard of 0 would match a zeroed stack; the counter made odd is not.
    __stack_chk_guard = guard != 0 ? guard : static_cast<std::uintptr_t>(counter.QuadPart) | 1;
    return 0;
}

// The C runtime calls the functions of the .CRT$XI sections before every
// other initialiser of the program, C++ constructors included (only TLS
// callbacks run earlier, and the framework has none), so no protected
// function is on the stack when the guard is set.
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
