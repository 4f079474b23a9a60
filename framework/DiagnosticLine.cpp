#include "framework/DiagnosticLine.h"

#include <cstdio>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Neither can report a failure anywhere, so their results are ignored.
void writeDiagnosticLine(const std::string& line)
{
    const std::string text = line + "\n";
    OutputDebugStringA(text.c_str());
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
