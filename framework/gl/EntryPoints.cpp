#include "framework/gl/EntryPoints.h"
#include "framework/gl/EntryPointLookup.h"

#include <assert.h>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(_MSC_VER)
// Microsoft's assert.h declares the report function only without NDEBUG.
extern "C" _ACRTIMP void __cdecl _wassert(const wchar_t* message, const wchar_t* file, unsigned line);
#endif

namespace
{

// The runtime's assertion report, which stays in every build: MinGW's msvcrt
// takes narrow texts, Microsoft's runtime wide ones.
void reportWithRuntime(const char* expression, const char* source, unsigned line)
{
#if defined(_MSC_VER)
    const std::wstring wideExpression(expression, expression + std::strlen(expression));
    const std::wstring wideSource(source, source + std::strlen(source));
    _wassert(wideExpression.c_str(), wideSource.c_str(), line);
#else
    _assert(expression, source, line);
#endif
}

const char* const glSource = "gl";

}  // namespace

EntryPointLookup entryPointLookup = wglGetProcAddress;
FailedCheckReport failedCheckReport = reportWithRuntime;

PROC lookupEntryPoint(const char* name)
{
    const PROC address = entryPointLookup(name);
    // Some Windows drivers answer 1, 2, 3 or -1 for a name they do not offer.
    const std::intptr_t value = reinterpret_cast<std::intptr_t>(address);
    if (value >= -1 && value <= 3)
        return nullptr;
    return address;
}

// One pointer and one forwarding function per entry point. Where the failed
// check lets the program go on, the call is skipped and yields a zero result.
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments)                                          \
    decltype(pfn##Name) pfn##Name = nullptr;                                                                 \
    extern "C" Result APIENTRY gl##Name Parameters                                                           \
    {                                                                                                        \
        return ORVANTA_RESOLVE_ENTRY_POINT(pfn##Name, "gl" #Name, glSource) ? pfn##Name Arguments            \
                                                                            : Result();                      \
    }

ORVANTA_GL_ENTRY_POINT(void, ActiveTexture, (GLenum texture), (texture))
ORVANTA_GL_ENTRY_POINT(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))
ORVANTA_GL_ENTRY_POINT(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
ORVANTA_GL_ENTRY_POINT(void, GenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
ORVANTA_GL_ENTRY_POINT(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                       (target, size, data, usage))
ORVANTA_GL_ENTRY_POINT(void, AttachShader, (GLuint program, GLuint shader), (program, shader))
ORVANTA_GL_ENTRY_POINT(void, CompileShader, (GLuint shader), (shader))
ORVANTA_GL_ENTRY_POINT(GLuint, CreateProgram, (void), ())
ORVANTA_GL_ENTRY_POINT(GLuint, CreateShader, (GLenum type), (type))
ORVANTA_GL_ENTRY_POINT(void, DeleteProgram, (GLuint program), (program))
ORVANTA_GL_ENTRY_POINT(void, DeleteShader, (GLuint shader), (shader))
ORVANTA_GL_ENTRY_POINT(void, EnableVertexAttribArray, (GLuint index), (index))
ORVANTA_GL_ENTRY_POINT(GLint, GetAttribLocation, (GLuint program, const GLchar* name), (program, name))
ORVANTA_GL_ENTRY_POINT(void, GetProgramiv, (GLuint program, GLenum pname, GLint* params),
                       (program, pname, params))
ORVANTA_GL_ENTRY_POINT(void, GetProgramInfoLog,
                       (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                       (program, bufSize, length, infoLog))
ORVANTA_GL_ENTRY_POINT(void, GetShaderiv, (GLuint shader, GLenum pname, GLint* params),
                       (shader, pname, params))
ORVANTA_GL_ENTRY_POINT(void, GetShaderInfoLog,
                       (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                       (shader, bufSize, length, infoLog))
ORVANTA_GL_ENTRY_POINT(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name))
ORVANTA_GL_ENTRY_POINT(void, LinkProgram, (GLuint program), (program))
ORVANTA_GL_ENTRY_POINT(void, ShaderSource,
                       (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
                       (shader, count, string, length))
ORVANTA_GL_ENTRY_POINT(void, UseProgram, (GLuint program), (program))
ORVANTA_GL_ENTRY_POINT(void, Uniform1f, (GLint location, GLfloat v0), (location, v0))
ORVANTA_GL_ENTRY_POINT(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2),
                       (location, v0, v1, v2))
ORVANTA_GL_ENTRY_POINT(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
                       (location, v0, v1, v2, v3))
ORVANTA_GL_ENTRY_POINT(void, Uniform1i, (GLint location, GLint v0), (location, v0))
ORVANTA_GL_ENTRY_POINT(void, UniformMatrix3fv,
                       (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                       (location, count, transpose, value))
ORVANTA_GL_ENTRY_POINT(void, UniformMatrix4fv,
                       (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                       (location, count, transpose, value))
ORVANTA_GL_ENTRY_POINT(void, VertexAttribPointer,
                       (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                        const void* pointer),
                       (index, size, type, normalized, stride, pointer))
ORVANTA_GL_ENTRY_POINT(void, GenerateMipmap, (GLenum target), (target))
ORVANTA_GL_ENTRY_POINT(void, BindVertexArray, (GLuint array), (array))
ORVANTA_GL_ENTRY_POINT(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
ORVANTA_GL_ENTRY_POINT(void, GenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
