#pragma once

#include "framework/gl/WGLDeclarations.h"

extern PFNWGLCREATECONTEXTATTRIBSARBPROC pfnCreateContextAttribsARB;

// Creates a context for hDC from a zero-terminated attribute list, sharing no
// objects and not made current; null when it cannot.
HGLRC createContextAttribs(HDC hDC, const int* attribList);
