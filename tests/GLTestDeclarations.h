#pragma once

// The OpenGL and WGL declarations only the tests use, to ask the driver about
// state the program sets but never reads back; values of the OpenGL registry.

#include "framework/gl/GLDeclarations.h"
#include "framework/gl/WGLDeclarations.h"

// The context: OpenGL 3.0 and 3.2, and the sample count of OpenGL 1.3.
#define GL_SAMPLES 0x80A9
#define GL_MAJOR_VERSION 0x821B
#define GL_MINOR_VERSION 0x821C
#define GL_CONTEXT_FLAGS 0x821E
#define GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT 0x00000001
#define GL_CONTEXT_PROFILE_MASK 0x9126
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001

// Buffers and vertex arrays: OpenGL 1.5, 2.0 and 3.0.
#define GL_BUFFER_SIZE 0x8764
#define GL_VERTEX_ATTRIB_ARRAY_ENABLED 0x8622
#define GL_VERTEX_ATTRIB_ARRAY_SIZE 0x8623
#define GL_VERTEX_ATTRIB_ARRAY_STRIDE 0x8624
#define GL_VERTEX_ATTRIB_ARRAY_TYPE 0x8625
#define GL_VERTEX_ATTRIB_ARRAY_POINTER 0x8645
#define GL_VERTEX_ATTRIB_ARRAY_NORMALIZED 0x886A
#define GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING 0x889F
typedef void(APIENTRY* PFNGLGETBUFFERPARAMETERIVPROC)(GLenum target, GLenum pname, GLint* params);
typedef void(APIENTRY* PFNGLGETVERTEXATTRIBIVPROC)(GLuint index, GLenum pname, GLint* params);
typedef void(APIENTRY* PFNGLGETVERTEXATTRIBPOINTERVPROC)(GLuint index, GLenum pname, void** pointer);
typedef GLboolean(APIENTRY* PFNGLISBUFFERPROC)(GLuint buffer);
typedef GLboolean(APIENTRY* PFNGLISVERTEXARRAYPROC)(GLuint array);

// Shaders and programs: OpenGL 2.0.
#define GL_SHADER_TYPE 0x8B4F
#define GL_DELETE_STATUS 0x8B80
#define GL_SHADER_SOURCE_LENGTH 0x8B88
typedef GLboolean(APIENTRY* PFNGLISPROGRAMPROC)(GLuint program);
typedef void(APIENTRY* PFNGLGETATTACHEDSHADERSPROC)(GLuint program, GLsizei maxCount, GLsizei* count,
                                                    GLuint* shaders);
typedef void(APIENTRY* PFNGLGETSHADERSOURCEPROC)(GLuint shader, GLsizei bufSize, GLsizei* length,
                                                 GLchar* source);
typedef void(APIENTRY* PFNGLGETUNIFORMFVPROC)(GLuint program, GLint location, GLfloat* params);
typedef void(APIENTRY* PFNGLGETUNIFORMIVPROC)(GLuint program, GLint location, GLint* params);

// WGL_ARB_pixel_format
typedef BOOL(WINAPI* PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(HDC hdc, int iPixelFormat, int iLayerPlane,
                                                          UINT nAttributes, const int* piAttributes,
                                                          int* piValues);
