#include "framework/DebugOutput.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "framework/DiagnosticLine.h"
#include "framework/gl/EntryPointLookup.h"

namespace
{

struct EnumName
{
    GLenum value;
    const char* name;
};

// clang-format off
const EnumName sourceNames[] = {
    {GL_DEBUG_SOURCE_API, "API"},
    {GL_DEBUG_SOURCE_WINDOW_SYSTEM, "Window system"},
    {GL_DEBUG_SOURCE_SHADER_COMPILER, "Shader compiler"},
    {GL_DEBUG_SOURCE_THIRD_PARTY, "Third party"},
    {GL_DEBUG_SOURCE_APPLICATION, "Application"},
    {GL_DEBUG_SOURCE_OTHER, "Other"},
};
const EnumName typeNames[] = {
    {GL_DEBUG_TYPE_ERROR, "Error"},
    {GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, "Deprecated behaviour"},
    {GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, "Undefined behaviour"},
    {GL_DEBUG_TYPE_PORTABILITY, "Portability"},
    {GL_DEBUG_TYPE_PERFORMANCE, "Performance"},
    {GL_DEBUG_TYPE_MARKER, "Marker"},
    {GL_DEBUG_TYPE_PUSH_GROUP, "Push group"},
    {GL_DEBUG_TYPE_POP_GROUP, "Pop group"},
    {GL_DEBUG_TYPE_OTHER, "Other"},
};
const EnumName severityNames[] = {
    {GL_DEBUG_SEVERITY_HIGH, "high"},
    {GL_DEBUG_SEVERITY_MEDIUM, "medium"},
    {GL_DEBUG_SEVERITY_LOW, "low"},
    {GL_DEBUG_SEVERITY_NOTIFICATION, "notification"},
};
const EnumName errorNames[] = {
    {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
    {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
    {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
    {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
    {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
};
// clang-format on

// The name of value in names, else its hex number.
template <std::size_t count>
std::string nameOf(const EnumName (&names)[count], GLenum value)
{
    for (const EnumName& entry : names)
        if (entry.value == value)
            return entry.name;
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%04X", static_cast<unsigned>(value));
    return hex;
}

template <typename Function>
Function lookUp(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(lookupEntryPoint(name)));
}

// In the current context's own extension list, which may differ from the
// legacy context's that isExtensionSupported reads.
bool contextListsExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const GLubyte* listed = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (listed != nullptr && std::strcmp(reinterpret_cast<const char*>(listed), name) == 0)
            return true;
    }
    return false;
}

bool contextOffersKHRDebug()
{
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 4 || (major == 4 && minor >= 3) || contextListsExtension("GL_KHR_debug");
}

// Synchronous output: the callback runs inside the offending call, so the
// line follows the call that made it. False when the context offers neither
// extension, or the driver does not give the function (a null lookup).
bool installCallback(GLDEBUGPROC callback, const void* userParam)
{
    if (contextOffersKHRDebug())
    {
        if (const auto install = lookUp<PFNGLDEBUGMESSAGECALLBACKPROC>("glDebugMessageCallback"))
        {
            install(callback, userParam);
            glEnable(GL_DEBUG_OUTPUT);
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            return true;
        }
    }
    if (contextListsExtension("GL_ARB_debug_output"))
    {
        if (const auto install = lookUp<PFNGLDEBUGMESSAGECALLBACKARBPROC>("glDebugMessageCallbackARB"))
        {
            install(callback, userParam);
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            return true;
        }
    }
    return false;
}

// The driver's text without the line break some drivers end it with.
std::string messageText(const GLchar* message, GLsizei length)
{
    if (message == nullptr)
        return "";
    std::string text = length >= 0 ? std::string(message, static_cast<std::size_t>(length)) : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0'))
        text.pop_back();
    return text;
}

}  // namespace

std::string debugMessageLine(GLenum source, GLenum type, GLuint id, GLenum severity, const std::string& text)
{
    return "OpenGL debug message (source " + nameOf(sourceNames, source) + ", type " +
           nameOf(typeNames, type) + ", id " + std::to_string(id) + ", severity " +
           nameOf(severityNames, severity) + "): " + text;
}

std::string glErrorLine(const char* step, GLenum error)
{
    return std::string("OpenGL error after ") + step + ": " + nameOf(errorNames, error);
}

// The callback may run while it is installed, so every member is set first.
DebugOutput::DebugOutput(bool stopOnError) : stopOnError(stopOnError)
{
    callbackInstalled = installCallback(receiveMessage, this);
}

void DebugOutput::checkStep(const char* step)
{
    if (!callbackInstalled)
        readErrorFlags(step);
    if (errorRecorded)
    {
        errorRecorded = false;
        throw std::runtime_error(firstError);
    }
}

void APIENTRY DebugOutput::receiveMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                          GLsizei length, const GLchar* message, const void* userParam)
{
    // Nothing may be thrown into the driver; a line that cannot be made
    // (out of memory) is lost.
    try
    {
        static_cast<DebugOutput*>(const_cast<void*>(userParam))
            ->takeMessage(source, type, id, severity, messageText(message, length));
    }
    catch (...)
    {
    }
}

void DebugOutput::takeMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const std::string& text)
{
    writeDiagnosticLine(debugMessageLine(source, type, id, severity, text));
    // A shader that does not build is no GL error: loadShaderProgram answers
    // 0 with the log in compileError or linkError, and the scene decides.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        recordError(text);
}

// The driver keeps at most one flag per kind of error, so a bounded loop
// reads them all, and still ends where no context is current and every call
// answers with an error.
void DebugOutput::readErrorFlags(const char* step)
{
    const int errorKinds = 8;
    for (int i = 0; i < errorKinds; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        const std::string line = glErrorLine(step, error);
        if (fallbackLinesWritten.insert(line).second)
            writeDiagnosticLine(line);
        recordError(line);
    }
}

void DebugOutput::recordError(const std::string& text)
{
    if (stopOnError && !errorRecorded)
    {
        firstError = text;
        errorRecorded = true;
    }
}
