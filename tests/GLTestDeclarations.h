#pragma once

// The WGL declarations only the tests use, to ask the driver about state the
// program sets but never reads back; values of the OpenGL registry. The
// OpenGL ones (GL_SAMPLES, GL_CONTEXT_PROFILE_MASK, glIsBuffer's
// PFNGLISBUFFERPROC, ...) come with the core declarations.

#include "framework/gl/GLDeclarations.h"
#include "framework/gl/WGLDeclarations.h"

// WGL_ARB_pixel_format
typedef BOOL(WINAPI* PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(HDC hdc, int iPixelFormat, int iLayerPlane,
                                                          UINT nAttributes, const int* piAttributes,
                                                          int* piValues);
