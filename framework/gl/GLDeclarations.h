#pragma once

// The OpenGL declarations beyond <GL/gl.h> (version 1.1) that the program
// uses, with the values of the OpenGL registry. The Windows SDK has no header
// for anything newer, so the program declares what it needs itself.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <GL/gl.h>

// Types of OpenGL 1.5 and 2.0; GLsizeiptr is pointer-sized, as the registry's
// khrplatform.h gives it.
typedef char GLchar;
#if defined(_WIN64)
typedef signed long long int GLsizeiptr;
#else
typedef signed long int GLsizeiptr;
#endif

// Textures: OpenGL 1.2 and 1.3, and EXT_texture_filter_anisotropic.
#define GL_BGRA 0x80E1
#define GL_TEXTURE0 0x84C0
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF

// Buffers: OpenGL 1.5.
#define GL_ARRAY_BUFFER 0x8892
#define GL_STATIC_DRAW 0x88E4

// Shaders: OpenGL 2.0.
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31
#define GL_COMPILE_STATUS 0x8B81
#define GL_LINK_STATUS 0x8B82
#define GL_INFO_LOG_LENGTH 0x8B84

// The entry points the loader forwards (EntryPoints.h): OpenGL 1.3 to 3.0.
extern "C"
{
    void APIENTRY glActiveTexture(GLenum texture);
    void APIENTRY glBindBuffer(GLenum target, GLuint buffer);
    void APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers);
    void APIENTRY glGenBuffers(GLsizei n, GLuint* buffers);
    void APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void APIENTRY glAttachShader(GLuint program, GLuint shader);
    void APIENTRY glCompileShader(GLuint shader);
    GLuint APIENTRY glCreateProgram(void);
    GLuint APIENTRY glCreateShader(GLenum type);
    void APIENTRY glDeleteProgram(GLuint program);
    void APIENTRY glDeleteShader(GLuint shader);
    void APIENTRY glEnableVertexAttribArray(GLuint index);
    GLint APIENTRY glGetAttribLocation(GLuint program, const GLchar* name);
    void APIENTRY glGetProgramiv(GLuint program, GLenum pname, GLint* params);
    void APIENTRY glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void APIENTRY glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
    void APIENTRY glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    GLint APIENTRY glGetUniformLocation(GLuint program, const GLchar* name);
    void APIENTRY glLinkProgram(GLuint program);
    void APIENTRY glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string,
                                 const GLint* length);
    void APIENTRY glUseProgram(GLuint program);
    void APIENTRY glUniform1f(GLint location, GLfloat v0);
    void APIENTRY glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
    void APIENTRY glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    void APIENTRY glUniform1i(GLint location, GLint v0);
    void APIENTRY glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose,
                                     const GLfloat* value);
    void APIENTRY glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                     const GLfloat* value);
    void APIENTRY glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                        GLsizei stride, const void* pointer);
    void APIENTRY glGenerateMipmap(GLenum target);
    void APIENTRY glBindVertexArray(GLuint array);
    void APIENTRY glDeleteVertexArrays(GLsizei n, const GLuint* arrays);
    void APIENTRY glGenVertexArrays(GLsizei n, GLuint* arrays);
}

// The driver's functions have the same types as the forwarding ones.
using PFNGLACTIVETEXTUREPROC = decltype(&glActiveTexture);
using PFNGLBINDBUFFERPROC = decltype(&glBindBuffer);
using PFNGLDELETEBUFFERSPROC = decltype(&glDeleteBuffers);
using PFNGLGENBUFFERSPROC = decltype(&glGenBuffers);
using PFNGLBUFFERDATAPROC = decltype(&glBufferData);
using PFNGLATTACHSHADERPROC = decltype(&glAttachShader);
using PFNGLCOMPILESHADERPROC = decltype(&glCompileShader);
using PFNGLCREATEPROGRAMPROC = decltype(&glCreateProgram);
using PFNGLCREATESHADERPROC = decltype(&glCreateShader);
using PFNGLDELETEPROGRAMPROC = decltype(&glDeleteProgram);
using PFNGLDELETESHADERPROC = decltype(&glDeleteShader);
using PFNGLENABLEVERTEXATTRIBARRAYPROC = decltype(&glEnableVertexAttribArray);
using PFNGLGETATTRIBLOCATIONPROC = decltype(&glGetAttribLocation);
using PFNGLGETPROGRAMIVPROC = decltype(&glGetProgramiv);
using PFNGLGETPROGRAMINFOLOGPROC = decltype(&glGetProgramInfoLog);
using PFNGLGETSHADERIVPROC = decltype(&glGetShaderiv);
using PFNGLGETSHADERINFOLOGPROC = decltype(&glGetShaderInfoLog);
using PFNGLGETUNIFORMLOCATIONPROC = decltype(&glGetUniformLocation);
using PFNGLLINKPROGRAMPROC = decltype(&glLinkProgram);
using PFNGLSHADERSOURCEPROC = decltype(&glShaderSource);
using PFNGLUSEPROGRAMPROC = decltype(&glUseProgram);
using PFNGLUNIFORM1FPROC = decltype(&glUniform1f);
using PFNGLUNIFORM3FPROC = decltype(&glUniform3f);
using PFNGLUNIFORM4FPROC = decltype(&glUniform4f);
using PFNGLUNIFORM1IPROC = decltype(&glUniform1i);
using PFNGLUNIFORMMATRIX3FVPROC = decltype(&glUniformMatrix3fv);
using PFNGLUNIFORMMATRIX4FVPROC = decltype(&glUniformMatrix4fv);
using PFNGLVERTEXATTRIBPOINTERPROC = decltype(&glVertexAttribPointer);
using PFNGLGENERATEMIPMAPPROC = decltype(&glGenerateMipmap);
using PFNGLBINDVERTEXARRAYPROC = decltype(&glBindVertexArray);
using PFNGLDELETEVERTEXARRAYSPROC = decltype(&glDeleteVertexArrays);
using PFNGLGENVERTEXARRAYSPROC = decltype(&glGenVertexArrays);
