#include "framework/RunLog.h"

#include <cstdio>

#include <windows.h>

#include "framework/MessageBoxText.h"

void writeToRunLog(const std::string& text)
{
    const std::string line = text.empty() || text.back() != '\n' ? text + "\n" : text;
    OutputDebugStringA(line.c_str());
    // The bytes as they are: the C runtime's standard error is in text mode,
    // which would write each line feed as a carriage return and a line feed.
    // Lines written through it before are out already (it is unbuffered, and
    // the debug output flushes it). Neither output can report a failure
    // anywhere, and a program without a standard error has nowhere to write:
    // the results are ignored.
    std::fflush(stderr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, NULL);
}

void showFailureBox(const std::string& text)
{
    writeToRunLog(text);
    MessageBoxA(NULL, screenMessageBoxText(text).c_str(), "GL3Application Unhandled Exception",
                MB_OK | MB_ICONERROR);
}
