// A program linked with the framework's libraries, so compiled with their
// stack protection and linked with its runtime, for the stack guard's test:
//
//   stack_guard_probe guard [without-rdrand]
//       prints the guard's value, as many hex digits as it has, at three
//       points: "guard at-library-init HEX" from the program's first C++
//       initialiser (.CRT$XCC, where a compiler's own library has its
//       constructors), "guard at-start HEX" from the constructor of a static
//       object, and "guard in-main HEX"; each from a function that is itself
//       protected. With without-rdrand (the last argument) the seed is told
//       the processor has no RDRAND, and the probe prints "rdrand reported
//       absent N" with how often the seed asked. Exits 0.
//   stack_guard_probe runs COUNT ARGUMENTS...
//       starts "stack_guard_probe ARGUMENTS..." COUNT times, one after
//       another, each writing to this program's standard output; exits 0
//       when every one exited 0
//   stack_guard_probe fill N
//       writes N bytes into a 16-byte array on the stack; prints "returned"
//       and exits 0 when the function that holds the array returns
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/StackGuard.h"

extern "C" std::uintptr_t __stack_chk_guard;

namespace
{
const char withoutRdrand[] = "without-rdrand";

// "guard POINT HEX" into text; protected itself, since it holds an array.
void describeGuard(char (&text)[64], const char* point)
{
    char name[32] = {};
    std::strncpy(name, point, sizeof(name) - 1);
    std::snprintf(text, sizeof(text), "guard %s %0*llx", name, static_cast<int>(2 * sizeof(std::uintptr_t)),
                  static_cast<unsigned long long>(__stack_chk_guard));
}

int rdrandChecks = 0;

bool rdrandReportedAbsent()
{
    ++rdrandChecks;
    return false;
}

// Runs before the seed (.CRT$XIB), while the C runtime starts: tells the
// seed there is no RDRAND when the command line ends with without-rdrand.
__attribute__((no_stack_protector)) int __cdecl reportRdrandAbsentWhenAsked()
{
    const char* const line = GetCommandLineA();
    const std::size_t length = std::strlen(line), suffix = std::strlen(withoutRdrand);
    if (length > suffix && line[length - suffix - 1] == ' ' &&
        std::strcmp(line + length - suffix, withoutRdrand) == 0)
        stackGuardRdrandCheck = rdrandReportedAbsent;
    return 0;
}
using StartupFunction = int(__cdecl*)();
__attribute__((section(".CRT$XIAB"), used)) const StartupFunction rdrandAbsence = reportRdrandAbsentWhenAsked;

char guardAtLibraryInit[64] = {};

void __cdecl recordGuardAtLibraryInit()
{
    describeGuard(guardAtLibraryInit, "at-library-init");
}
using Initialiser = void(__cdecl*)();
__attribute__((section(".CRT$XCC"), used)) const Initialiser libraryInit = recordGuardAtLibraryInit;

// Constructed before main.
struct GuardAtStart
{
    GuardAtStart() { describeGuard(text, "at-start"); }
    char text[64] = {};
};
const GuardAtStart atStart;

// Starts this program with arguments, count times in turn.
int startEach(unsigned long count, int argc, char** argv)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    std::string line = std::string("\"") + path + "\"";
    for (int argument = 0; argument < argc; ++argument)
        line += std::string(" ") + argv[argument];
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    for (unsigned long run = 1; run <= count; ++run)
    {
        std::fflush(stdout);
        std::string commandLine = line;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(path, &commandLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        {
            std::printf("run %lu could not start: error %lu\n", run, GetLastError());
            return 1;
        }
        DWORD code = 1;
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (code != 0)
        {
            std::printf("run %lu ended with exit code 0x%08lX\n", run, code);
            return 1;
        }
    }
    return 0;
}

// memset called through a volatile pointer, so that the compiler keeps the
// writes into an array that nothing reads.
void* (*volatile const writeBytes)(void*, int, std::size_t) = std::memset;

__attribute__((noinline)) void fill(std::size_t count)
{
    char bytes[16];
    writeBytes(bytes, 'x', count);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "guard") == 0)
    {
        char inMain[64] = {};
        describeGuard(inMain, "in-main");
        std::printf("%s\n%s\n%s\n", guardAtLibraryInit, atStart.text, inMain);
        if (stackGuardRdrandCheck == rdrandReportedAbsent)
            std::printf("rdrand reported absent %d\n", rdrandChecks);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "runs") == 0)
        return startEach(std::strtoul(argv[2], nullptr, 10), argc - 3, argv + 3);
    if (argc == 3 && std::strcmp(argv[1], "fill") == 0)
    {
        fill(std::strtoul(argv[2], nullptr, 10));
        std::printf("returned\n");
        return 0;
    }
    std::fprintf(stderr,
                 "usage: stack_guard_probe guard [without-rdrand] | runs COUNT ARGUMENTS... | fill COUNT\n");
    return 2;
}
