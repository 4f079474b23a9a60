#pragma once

// The steps shared by every entry point the loader holds: look the name up on
// first use, keep the answer, and report a failed check when there is none.

#include "framework/gl/EntryPoints.h"

// Finds an entry point of the current context by name; wglGetProcAddress
// unless replaced (a driver double can stand in here).
using EntryPointLookup = PROC(WINAPI*)(LPCSTR name);
extern EntryPointLookup entryPointLookup;

// Reports a failed check with the runtime's assertion report; the platform's
// report by default. The program goes on only if the report returns.
using FailedCheckReport = void (*)(const char* expression, const char* source, unsigned line);
extern FailedCheckReport failedCheckReport;

// The address entryPointLookup gives for name, or null when the driver does
// not offer it (including the small bogus values some drivers answer with).
PROC lookupEntryPoint(const char* name);

// Resolves pointer on its first use and checks it. True when it can be called.
template <typename Pointer>
bool resolveEntryPoint(Pointer& pointer, const char* name, const char* check, const char* source,
                       unsigned line)
{
    if (pointer == nullptr)
    {
        // Through void(*)() so that no incompatible function cast is made directly.
        pointer = reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(lookupEntryPoint(name)));
        if (pointer == nullptr)
            failedCheckReport(check, source, line);
    }
    return pointer != nullptr;
}

// The check's expression text is the pointer's name followed by " != 0".
#define ORVANTA_RESOLVE_ENTRY_POINT(pointer, name, source)                                                   \
    resolveEntryPoint(pointer, name, #pointer " != 0", source, __LINE__)
