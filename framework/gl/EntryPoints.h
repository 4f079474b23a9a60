#pragma once

// The OpenGL entry points newer than 1.1: every one of the 3.3 core profile.
// Each one is called through a forwarding function under its own name
// (glUseProgram, ...), declared in GLDeclarations.h, which resolves a pfn
// pointer on first use and checks it.

#include "framework/gl/GLDeclarations.h"

// One pointer per entry point: pfn plus the name without its gl prefix.
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments) extern decltype(&gl##Name) pfn##Name;
#include "framework/gl/GLCoreEntryPoints.inc"
#undef ORVANTA_GL_ENTRY_POINT
