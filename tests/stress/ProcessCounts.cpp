// Prints the kernel handle, GDI object and USER object counts of the process
// that owns the top-level window with the given caption, one figure a line:
//   handles N | gdi-objects N | user-objects N
// A figure the system does not give is printed as "unanswered" with the
// reason. Exit code 0 when the process was found, 1 otherwise.
#include <windows.h>

#include <cstdio>

namespace
{

void printGuiResources(HANDLE process, DWORD kind, const char* label)
{
    SetLastError(ERROR_SUCCESS);
    const DWORD count = GetGuiResources(process, kind);
    // A process with a window owns at least one object of each kind, so 0
    // means the system did not count them.
    if (count == 0)
        std::printf("%s unanswered (GetGuiResources returned 0, error %lu)\n", label, GetLastError());
    else
        std::printf("%s %lu\n", label, count);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: process_counts CAPTION\n");
        return 1;
    }
    const HWND window = FindWindowA(NULL, argv[1]);
    DWORD processId = 0;
    if (window == NULL || GetWindowThreadProcessId(window, &processId) == 0)
    {
        std::fprintf(stderr, "process_counts: no window captioned \"%s\"\n", argv[1]);
        return 1;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == NULL)
    {
        std::fprintf(stderr, "process_counts: OpenProcess failed, error %lu\n", GetLastError());
        return 1;
    }

    DWORD handles = 0;
    if (!GetProcessHandleCount(process, &handles))
        std::printf("handles unanswered (GetProcessHandleCount failed, error %lu)\n", GetLastError());
    else if (handles == 0)
        std::printf("handles unanswered (GetProcessHandleCount gave 0)\n");
    else
        std::printf("handles %lu\n", handles);
    printGuiResources(process, GR_GDIOBJECTS, "gdi-objects");
    printGuiResources(process, GR_USEROBJECTS, "user-objects");

    CloseHandle(process);  // the process ends anyway; a failure changes nothing
    return 0;
}
