// A DLL planted beside a program, copied there under the name of a system
// DLL (opengl32.dll, bcrypt.dll, ...). Whenever a process loads it, it
// leaves an empty file named like itself with ".loaded" added, beside
// itself, and refuses the load.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    std::wstring marker(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(module, &marker[0], MAX_PATH);
    if (length > 0 && length < MAX_PATH)
    {
        marker.resize(length);
        marker += L".loaded";
        const HANDLE file =
            CreateFileW(marker.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        // A marker that cannot be made shows as one not made; the test then fails on the program.
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    return FALSE;
}
