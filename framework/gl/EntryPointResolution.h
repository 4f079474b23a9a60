#pragma once

// The steps shared by every entry point the loader holds: look the name up on
// first use, keep the answer, and report a failed check when there is none.
// Free of Windows and OpenGL headers, so that the loader's one-function
// sources, which include it, compile quickly.

// Any entry point's address: the function pointer type that every other one
// converts from and back to.
using EntryPointAddress = void (*)();

// Reports a failed check with the runtime's assertion report; the platform's
// report by default. The program goes on only if the report returns.
using FailedCheckReport = void (*)(const char* expression, const char* source, unsigned line);
extern FailedCheckReport failedCheckReport;

// The address entryPointLookup (EntryPointLookup.h) gives for name, or null
// when the driver does not offer it (including the small bogus values some
// drivers answer with).
EntryPointAddress lookupEntryPoint(const char* name);

// Resolves pointer on its first use and checks it. True when it can be called.
template <typename Pointer>
bool resolveEntryPoint(Pointer& pointer, const char* name, const char* check, const char* source,
                       unsigned line)
{
    if (pointer == nullptr)
    {
        pointer = reinterpret_cast<Pointer>(lookupEntryPoint(name));
        if (pointer == nullptr)
            failedCheckReport(check, source, line);
    }
    return pointer != nullptr;
}

// The check's expression text is the pointer's name followed by " != 0".
#define ORVANTA_RESOLVE_ENTRY_POINT(pointer, name, source)                                                   \
    resolveEntryPoint(pointer, name, #pointer " != 0", source, __LINE__)
