/*
 * Gives only types and constants: a caller fills a pointer of these types at run time through an
 * entry point lookup. A registered GLDEBUGPROC then receives its source, type and severity from
 * the three groups at the end.
 */
#pragma once

// The OpenGL declarations of debug output, beyond the 3.3 core profile:
// GL_KHR_debug (core from OpenGL 4.3) and the older GL_ARB_debug_output,
// whose enumerants have the same values. Values of the OpenGL registry.

#include "framework/gl/GLDeclarations.h"

// APIENTRY must stand on the callback too, or a 32-bit build would corrupt the stack. The message
// belongs to OpenGL and lasts only for the call, so copy it to keep it.
typedef void(APIENTRY* GLDEBUGPROC)(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                    const GLchar* message, const void* userParam);
typedef GLDEBUGPROC GLDEBUGPROCARB;
typedef void(APIENTRY* PFNGLDEBUGMESSAGECALLBACKPROC)(GLDEBUGPROC callback, const void* userParam);
typedef void(APIENTRY* PFNGLDEBUGMESSAGECALLBACKARBPROC)(GLDEBUGPROCARB callback, const void* userParam);
typedef void(APIENTRY* PFNGLDEBUGMESSAGEINSERTPROC)(GLenum source, GLenum type, GLuint id, GLenum severity,
                                                    GLsizei length, const GLchar* buf);
// A negative length means that label ends with a zero.
typedef void(APIENTRY* PFNGLOBJECTLABELPROC)(GLenum identifier, GLuint name, GLsizei length,
                                             const GLchar* label);
typedef void(APIENTRY* PFNGLGETOBJECTLABELPROC)(GLenum identifier, GLuint name, GLsizei bufSize,
                                                GLsizei* length, GLchar* label);

#define GL_DEBUG_OUTPUT 0x92E0
// When enabled, the callback runs on the calling thread before the faulty call returns; otherwise
// it may come later or from another thread.
#define GL_DEBUG_OUTPUT_SYNCHRONOUS 0x8242
#define GL_CONTEXT_FLAG_DEBUG_BIT 0x00000002
#define GL_MAX_LABEL_LENGTH 0x82E8

// The identifiers of glObjectLabel beyond those of the 3.3 core (GL_TEXTURE,
// GL_VERTEX_ARRAY, GL_FRAMEBUFFER, GL_RENDERBUFFER).
#define GL_BUFFER 0x82E0
#define GL_SHADER 0x82E1
#define GL_PROGRAM 0x82E2
#define GL_QUERY 0x82E3
#define GL_SAMPLER 0x82E6

#define GL_DEBUG_SOURCE_API 0x8246
#define GL_DEBUG_SOURCE_WINDOW_SYSTEM 0x8247
#define GL_DEBUG_SOURCE_SHADER_COMPILER 0x8248
#define GL_DEBUG_SOURCE_THIRD_PARTY 0x8249
#define GL_DEBUG_SOURCE_APPLICATION 0x824A
#define GL_DEBUG_SOURCE_OTHER 0x824B

#define GL_DEBUG_TYPE_ERROR 0x824C
#define GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR 0x824D
#define GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR 0x824E
#define GL_DEBUG_TYPE_PORTABILITY 0x824F
#define GL_DEBUG_TYPE_PERFORMANCE 0x8250
#define GL_DEBUG_TYPE_OTHER 0x8251
#define GL_DEBUG_TYPE_MARKER 0x8268
#define GL_DEBUG_TYPE_PUSH_GROUP 0x8269
#define GL_DEBUG_TYPE_POP_GROUP 0x826A

#define GL_DEBUG_SEVERITY_HIGH 0x9146
#define GL_DEBUG_SEVERITY_MEDIUM 0x9147
#define GL_DEBUG_SEVERITY_LOW 0x9148
// Severities cannot be ranked by value: this, the mildest, is 0x826B, below HIGH at 0x9146, while
// LOW is 0x9148.
#define GL_DEBUG_SEVERITY_NOTIFICATION 0x826B
