#pragma once

// What an OpenGL entry point's forwarding function is spelled with in the
// entry-point list, with no Windows or OpenGL header: the scalar types of the
// entry points and OpenGL's calling convention.

#include "framework/gl/GLCoreTypes.inc"

// APIENTRY of <windows.h>.
#define ORVANTA_GL_APIENTRY __stdcall
