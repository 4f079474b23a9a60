#pragma once

// The definition of one OpenGL entry point of the loader: its pfn pointer and
// its forwarding function. The build writes one source per entry point of
// GLCoreEntryPoints.inc that expands this macro, so each lies in an object of
// its own and a program links only those it calls. Those sources see only
// what the macro needs, not the Windows and OpenGL headers, so that they
// compile quickly; EntryPoints.cpp checks that the functions they define have
// the types GLDeclarations.h declares.

#include "framework/gl/EntryPointResolution.h"
#include "framework/gl/GLEntryPointTypes.h"

// The zero of any result type; Result() does not parse for pointer types
// such as const GLubyte*.
template <typename Result>
Result skippedCallResult()
{
    return Result();
}

// Every OpenGL entry point's failed check names the source "gl". Where the
// check lets the program go on, the call is skipped and yields a zero result.
// The function is declared first so that the pointer takes its type.
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments)                                          \
    extern "C" Result ORVANTA_GL_APIENTRY gl##Name Parameters;                                               \
    decltype(&gl##Name) pfn##Name = nullptr;                                                                 \
    extern "C" Result ORVANTA_GL_APIENTRY gl##Name Parameters                                                \
    {                                                                                                        \
        return ORVANTA_RESOLVE_ENTRY_POINT(pfn##Name, "gl" #Name, "gl") ? pfn##Name Arguments                \
                                                                        : skippedCallResult<Result>();       \
    }
