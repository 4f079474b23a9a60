// Runs a Windows program and reports the exit code the system recorded for
// it when its last thread ended:
//   report_exit_code FILE PROGRAM [ARGUMENTS...]
// writes the code in decimal to FILE (a Windows path) and exits with it.
// Wine ends the Unix side of a process whose threads have all ended if it
// has not gone a second later, so under load a program that has passed can
// end with SIGKILL; the code read here is the program's own. Exit code 2
// when the program could not be started or waited for.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

// The rest of a command line after its first argument, split off as the C
// runtime splits argv: up to the closing quote when the argument starts with
// one, else up to the first blank.
wchar_t* afterFirstArgument(wchar_t* line)
{
    if (*line == L'"')
    {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    }
    else
    {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// The first argument of line, unquoted, into its own buffer.
std::wstring firstArgument(const wchar_t* line)
{
    std::wstring argument;
    if (*line == L'"')
    {
        for (++line; *line != L'\0' && *line != L'"'; ++line)
            argument += *line;
        return argument;
    }
    for (; *line != L'\0' && *line != L' ' && *line != L'\t'; ++line)
        argument += *line;
    return argument;
}

bool writeExitCode(const std::wstring& path, DWORD code)
{
    std::FILE* file = _wfopen(path.c_str(), L"w");
    if (file == nullptr)
        return false;
    const bool written = std::fprintf(file, "%lu\n", code) > 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main()
{
    wchar_t* const arguments = afterFirstArgument(GetCommandLineW());
    const std::wstring reportPath = firstArgument(arguments);
    wchar_t* const program = afterFirstArgument(arguments);
    if (reportPath.empty() || *program == L'\0')
    {
        std::fprintf(stderr, "usage: report_exit_code FILE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }

    // The program writes where this one writes.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, program, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
    {
        std::fprintf(stderr, "report_exit_code: could not start %ls (error %lu)\n", program, GetLastError());
        return 2;
    }
    CloseHandle(started.hThread);  // not needed; a failure changes nothing

    DWORD code = 0;
    const bool ended = WaitForSingleObject(started.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(started.hProcess, &code);
    const DWORD error = GetLastError();
    CloseHandle(started.hProcess);  // this process ends next; a failure changes nothing
    if (!ended)
    {
        std::fprintf(stderr, "report_exit_code: could not wait for %ls (error %lu)\n", program, error);
        return 2;
    }
    if (!writeExitCode(reportPath, code))
    {
        std::fprintf(stderr, "report_exit_code: could not write %ls\n", reportPath.c_str());
        return 2;
    }
    return static_cast<int>(code);
}
