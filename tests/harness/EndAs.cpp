// A program that ends as its argument says, for the harness's own test:
//   end_as CODE            returns CODE from main
//   end_as crash-at-exit   returns 0 from main, then writes through a null
//                          pointer while the process exits: an access
//                          violation, 0xC0000005
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace
{
int* volatile nowhere = nullptr;

// Ends the process with the exception's code, as Windows does when no
// debugger is registered. Wine would start its debugger, which crashes on
// some builds' symbols and ends the process with a code of its own.
LONG WINAPI endWithTheExceptionCode(EXCEPTION_POINTERS*)
{
    return EXCEPTION_EXECUTE_HANDLER;
}

void crash()
{
    *nowhere = 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "crash-at-exit") == 0)
    {
        SetUnhandledExceptionFilter(endWithTheExceptionCode);
        std::atexit(crash);
        return 0;
    }
    return std::atoi(argv[1]);
}
