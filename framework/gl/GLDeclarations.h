#pragma once

// The OpenGL declarations beyond <GL/gl.h> (version 1.1): the whole core
// profile of OpenGL 3.3, generated from the OpenGL registry, and the one
// extension the framework uses. The Windows SDK has no header for anything
// newer, so the program declares it itself.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <GL/gl.h>

#include "framework/gl/GLCoreTypes.inc"
#include "framework/gl/GLCoreDeclarations.inc"

// EXT_texture_filter_anisotropic
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
