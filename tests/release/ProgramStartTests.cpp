// secureProgramStart() where Windows answers otherwise than here, at the
// import seam: the program's own calls of a system function reach a
// replacement that answers as that Windows would.
//  - Windows 7 without its loader update refuses LOAD_LIBRARY_SEARCH_SYSTEM32:
//    the system DLLs still come from the system folder, and their own
//    imports too. Run before any other test of its process loads a DLL, so
//    that none of them is loaded yet; tests/release/program-start.sh runs it beside DLLs planted
//    under the names of those imports, which must stay unloaded.
//  - Module paths as long as the first buffer and longer, and one that
//    never fits any buffer.
//  - System DLLs that fail to load: the start is refused with the first
//    refusal of a DLL it cannot run without, whatever else fails after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ProgramStart.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/graphics/ImportPatch.h"

namespace
{
const char* const boxCaption = "GL3Application Unhandled Exception";

// Paths compared as Windows compares them, whatever their case.
std::wstring lowered(std::wstring path)
{
    CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

// The path the loaded module of that name was loaded from; empty when none is.
std::wstring pathOfLoaded(const wchar_t* name)
{
    const HMODULE module = GetModuleHandleW(name);
    wchar_t path[MAX_PATH] = {};
    const DWORD length = module ? GetModuleFileNameW(module, path, MAX_PATH) : 0;
    return lowered(std::wstring(path, length < MAX_PATH ? length : 0));
}

using LoadLibraryExWFunction = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
LoadLibraryExWFunction realLoadLibraryExW = nullptr;

HMODULE WINAPI loadLibraryExWithoutSearchFlags(LPCWSTR path, HANDLE file, DWORD flags)
{
    if (flags & LOAD_LIBRARY_SEARCH_SYSTEM32)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return realLoadLibraryExW(path, file, flags);
}

TEST(ProgramStartWithoutSearchFlags, LoadsTheSystemDllsAndTheirImportsFromTheSystemFolder)
{
    // The DLLs the start loads, and load-time imports of theirs that nothing
    // loads before them.
    const wchar_t* const dlls[] = {L"opengl32.dll",      L"gdiplus.dll",  L"uxtheme.dll",
                                   L"windowscodecs.dll", L"msimg32.dll",  L"propsys.dll",
                                   L"ole32.dll",         L"oleaut32.dll", L"shlwapi.dll"};
    for (const wchar_t* dll : dlls)
        ASSERT_EQ(L"", pathOfLoaded(dll)) << "run this test first in its process";
    const ImportPatch patch("kernel32.dll", "LoadLibraryExW",
                            reinterpret_cast<const void*>(&loadLibraryExWithoutSearchFlags));
    ASSERT_TRUE(patch.applied()) << "the program does not import LoadLibraryExW";
    realLoadLibraryExW = patch.original<LoadLibraryExWFunction>();
    MessageBoxWatcher watcher(boxCaption);

    EXPECT_TRUE(secureProgramStart());

    EXPECT_FALSE(watcher.finish()) << "unexpected message box: " << watcher.text();
    wchar_t systemFolder[MAX_PATH] = {};
    ASSERT_NE(0u, GetSystemDirectoryW(systemFolder, MAX_PATH));
    for (const wchar_t* dll : dlls)
        EXPECT_EQ(lowered(std::wstring(systemFolder) + L"\\" + dll), pathOfLoaded(dll));
}

// This program's module path as GetModuleFileNameW answers it from Windows
// Vista on: whole when it fits the buffer, else cut to the buffer with the
// NUL as its last character, the buffer's size returned and
// ERROR_INSUFFICIENT_BUFFER set.
using GetModuleFileNameWFunction = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
GetModuleFileNameWFunction realGetModuleFileNameW = nullptr;
std::wstring answeredPath;

DWORD WINAPI answerModulePath(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (module != NULL)
        return realGetModuleFileNameW(module, buffer, size);
    if (answeredPath.size() < size)
    {
        answeredPath.copy(buffer, answeredPath.size());
        buffer[answeredPath.size()] = L'\0';
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(answeredPath.size());
    }
    if (size > 0)
    {
        answeredPath.copy(buffer, size - 1);
        buffer[size - 1] = L'\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

// Records the folders the program makes its working directory, and leaves
// this process's own as it is.
std::vector<std::wstring> foldersEntered;

BOOL WINAPI recordFolderEntered(LPCWSTR folder)
{
    foldersEntered.push_back(folder);
    return TRUE;
}

// A path of exactly length characters: folders of up to 200 characters,
// then the program's name.
std::wstring programPathOfLength(std::size_t length)
{
    const std::wstring name = L"\\Orvanta.exe";
    std::wstring path = L"C:";
    while (path.size() + name.size() < length)
        path +=
            L"\\" + std::wstring(std::min<std::size_t>(200, length - name.size() - path.size() - 1), L'f');
    return path + name;
}

TEST(ProgramStartModulePath, WholeFolderEnteredOrTheStartRefused)
{
    const struct
    {
        const char* name;
        std::size_t length;
        bool fits;
    } cases[] = {
        {"one character shorter than the first buffer", MAX_PATH - 1, true},
        {"as long as the first buffer", MAX_PATH, true},
        {"300 characters", 300, true},
        {"longer than any Windows path", 40000, false},
    };
    const ImportPatch moduleName("kernel32.dll", "GetModuleFileNameW",
                                 reinterpret_cast<const void*>(&answerModulePath));
    const ImportPatch folderEntered("kernel32.dll", "SetCurrentDirectoryW",
                                    reinterpret_cast<const void*>(&recordFolderEntered));
    ASSERT_TRUE(moduleName.applied() && folderEntered.applied())
        << "the program does not import GetModuleFileNameW and SetCurrentDirectoryW";
    realGetModuleFileNameW = moduleName.original<GetModuleFileNameWFunction>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answeredPath = programPathOfLength(c.length);
        ASSERT_EQ(c.length, answeredPath.size());
        foldersEntered.clear();
        MessageBoxWatcher watcher(boxCaption);

        EXPECT_EQ(c.fits, secureProgramStart());

        EXPECT_EQ(!c.fits, watcher.finish()) << watcher.text();
        if (c.fits)
        {
            const std::wstring folder = answeredPath.substr(0, answeredPath.find_last_of(L'\\') + 1);
            EXPECT_EQ(std::vector<std::wstring>{folder}, foldersEntered);
        }
        else
        {
            EXPECT_EQ("Unable to make the program's own folder the working directory.", watcher.text());
            EXPECT_TRUE(foldersEntered.empty());
        }
    }
}
// The system DLLs whose loads fail, by name; the others load as usual.
std::vector<std::wstring> failingDlls;

HMODULE WINAPI failListedLoads(LPCWSTR path, HANDLE file, DWORD flags)
{
    const std::wstring name = lowered(path);
    for (const std::wstring& dll : failingDlls)
        if (name.size() > dll.size() &&
            name.compare(name.size() - dll.size() - 1, std::wstring::npos, L"\\" + dll) == 0)
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return NULL;
        }
    return realLoadLibraryExW(path, file, flags);
}

TEST(ProgramStartSystemDllsFailing, RefusedWithTheFirstRefusalOfADllItNeeds)
{
    const char* const opengl32Refusal = "Unable to load opengl32.dll from the Windows system folder.";
    const char* const gdiplusRefusal = "Unable to load gdiplus.dll from the Windows system folder.";
    const struct
    {
        const char* name;
        std::vector<std::wstring> failing;
        std::string refusal;  // empty: the start goes on, without a box
    } cases[] = {
        {"opengl32 and every DLL the program does without",
         {L"opengl32.dll", L"uxtheme.dll", L"windowscodecs.dll", L"msimg32.dll"},
         opengl32Refusal},
        {"gdiplus and every DLL the program does without",
         {L"gdiplus.dll", L"uxtheme.dll", L"windowscodecs.dll", L"msimg32.dll"},
         gdiplusRefusal},
        {"opengl32 and gdiplus", {L"opengl32.dll", L"gdiplus.dll"}, opengl32Refusal},
        {"the DLL loaded last, which the program does without", {L"msimg32.dll"}, ""},
    };
    const ImportPatch patch("kernel32.dll", "LoadLibraryExW",
                            reinterpret_cast<const void*>(&failListedLoads));
    ASSERT_TRUE(patch.applied()) << "the program does not import LoadLibraryExW";
    realLoadLibraryExW = patch.original<LoadLibraryExWFunction>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        failingDlls = c.failing;
        MessageBoxWatcher watcher(boxCaption);

        EXPECT_EQ(c.refusal.empty(), secureProgramStart());

        EXPECT_EQ(!c.refusal.empty(), watcher.finish());
        EXPECT_EQ(c.refusal, watcher.text());
    }
}
}  // namespace
