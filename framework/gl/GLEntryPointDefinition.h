#pragma once

// The definition of one OpenGL entry point of the loader: its pfn pointer and
// its forwarding function. The build writes one source per entry point of
// GLCoreEntryPoints.inc that expands this macro, so each lies in an object of
// its own and a program links only those it calls.

#include "framework/gl/EntryPointLookup.h"

// The zero of any result type; Result() does not parse for pointer types
// such as const GLubyte*.
template <typename Result>
Result skippedCallResult()
{
    return Result();
}

// Every OpenGL entry point's failed check names the source "gl". Where the
// check lets the program go on, the call is skipped and yields a zero result.
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments)                                          \
    decltype(pfn##Name) pfn##Name = nullptr;                                                                 \
    extern "C" Result APIENTRY gl##Name Parameters                                                           \
    {                                                                                                        \
        return ORVANTA_RESOLVE_ENTRY_POINT(pfn##Name, "gl" #Name, "gl") ? pfn##Name Arguments                \
                                                                        : skippedCallResult<Result>();       \
    }
