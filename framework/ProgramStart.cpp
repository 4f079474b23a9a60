#include "framework/ProgramStart.h"

#include <windows.h>

#include <string>

#include "framework/RunLog.h"

namespace
{

// A Windows path as long as the system allows, in characters.
constexpr DWORD longestPath = 32768;

// A DLL that the program loads at start by its full path in the system
// folder, so that every later load by its bare name takes the module already
// loaded. refusal is the box's text when the program cannot run without it.
struct SystemDll
{
    const wchar_t* name;
    const char* refusal;
};

const SystemDll systemDlls[] = {
    // Delay-loaded by the framework.
    {L"opengl32.dll", "Unable to load opengl32.dll from the Windows system folder."},
    {L"gdiplus.dll", "Unable to load gdiplus.dll from the Windows system folder."},
    // System components load these by bare name, and they are not KnownDLLs
    // (the DLLs Windows takes from the system folder whatever lies beside
    // the program): the theme at window creation, the image codecs GDI+
    // decodes with, and an import of the common controls, which a message
    // box loads. The program runs without them.
    {L"uxtheme.dll", nullptr},
    {L"windowscodecs.dll", nullptr},
    {L"msimg32.dll", nullptr},
};

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(folder, length);
}

// The DLL's own load-time imports are looked for in the system folder alone
// too; the process's search order, by which a graphics driver later loads
// its own DLLs, stays as it is. Windows 7 without its loader update refuses
// that flag; the DLL's imports are then looked for in its own folder first,
// not in the program's.
bool loadFromSystemFolder(const std::wstring& folder, const wchar_t* name)
{
    if (folder.empty())
        return false;
    const std::wstring path = folder + L"\\" + name;
    if (LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_SEARCH_SYSTEM32) != NULL)
        return true;
    return GetLastError() == ERROR_INVALID_PARAMETER &&
           LoadLibraryExW(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH) != NULL;
}

// The folder of this process's executable, with its last backslash (so the
// root of a drive stays "C:\"); empty when it cannot be found.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(NULL, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size())
        {
            path.resize(length);
            break;
        }
        if (path.size() >= longestPath)
            return std::wstring();
        path.resize(path.size() * 2);
    }
    const std::wstring::size_type separator = path.find_last_of(L'\\');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

bool enterProgramFolder()
{
    const std::wstring folder = programFolder();
    return !folder.empty() && SetCurrentDirectoryW(folder.c_str()) != FALSE;
}

bool refuseStart(const char* text)
{
    showFailureBox(text);
    return false;
}

}  // namespace

bool secureProgramStart()
{
    // Every DLL is loaded before a box can show, since a box loads DLLs of
    // its own. The modules stay loaded for the life of the process.
    const std::wstring folder = systemFolder();
    const char* refusal = nullptr;
    for (const SystemDll& dll : systemDlls)
        if (!loadFromSystemFolder(folder, dll.name) && refusal == nullptr)
            refusal = dll.refusal;
    if (refusal != nullptr)
        return refuseStart(refusal);
    if (!enterProgramFolder())
        return refuseStart("Unable to make the program's own folder the working directory.");
    return true;
}
