#pragma once

// OpenGL entry points newer than 1.1. Each one is called through a forwarding
// function under its own name (glUseProgram, ...), declared in GLDeclarations.h,
// which resolves a pfn pointer on first use and checks it.

#include "framework/gl/GLDeclarations.h"

extern PFNGLACTIVETEXTUREPROC pfnActiveTexture;
extern PFNGLBINDBUFFERPROC pfnBindBuffer;
extern PFNGLDELETEBUFFERSPROC pfnDeleteBuffers;
extern PFNGLGENBUFFERSPROC pfnGenBuffers;
extern PFNGLBUFFERDATAPROC pfnBufferData;
extern PFNGLATTACHSHADERPROC pfnAttachShader;
extern PFNGLCOMPILESHADERPROC pfnCompileShader;
extern PFNGLCREATEPROGRAMPROC pfnCreateProgram;
extern PFNGLCREATESHADERPROC pfnCreateShader;
extern PFNGLDELETEPROGRAMPROC pfnDeleteProgram;
extern PFNGLDELETESHADERPROC pfnDeleteShader;
extern PFNGLENABLEVERTEXATTRIBARRAYPROC pfnEnableVertexAttribArray;
extern PFNGLGETATTRIBLOCATIONPROC pfnGetAttribLocation;
extern PFNGLGETPROGRAMIVPROC pfnGetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC pfnGetProgramInfoLog;
extern PFNGLGETSHADERIVPROC pfnGetShaderiv;
extern PFNGLGETSHADERINFOLOGPROC pfnGetShaderInfoLog;
extern PFNGLGETUNIFORMLOCATIONPROC pfnGetUniformLocation;
extern PFNGLLINKPROGRAMPROC pfnLinkProgram;
extern PFNGLSHADERSOURCEPROC pfnShaderSource;
extern PFNGLUSEPROGRAMPROC pfnUseProgram;
extern PFNGLUNIFORM1FPROC pfnUniform1f;
extern PFNGLUNIFORM3FPROC pfnUniform3f;
extern PFNGLUNIFORM4FPROC pfnUniform4f;
extern PFNGLUNIFORM1IPROC pfnUniform1i;
extern PFNGLUNIFORMMATRIX3FVPROC pfnUniformMatrix3fv;
extern PFNGLUNIFORMMATRIX4FVPROC pfnUniformMatrix4fv;
extern PFNGLVERTEXATTRIBPOINTERPROC pfnVertexAttribPointer;
extern PFNGLGENERATEMIPMAPPROC pfnGenerateMipmap;
extern PFNGLBINDVERTEXARRAYPROC pfnBindVertexArray;
extern PFNGLDELETEVERTEXARRAYSPROC pfnDeleteVertexArrays;
extern PFNGLGENVERTEXARRAYSPROC pfnGenVertexArrays;
