#include "framework/DebugOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "framework/RunLog.h"
#include "framework/GL3Application.h"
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

std::string repeatedLine(const std::string& line, unsigned long count)
{
    return line + " (repeated " + std::to_string(count) + " times)";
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
bool installCallback(bool khrDebug, GLDEBUGPROC callback, const void* userParam)
{
    if (khrDebug)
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

bool linkedProgram(GLuint program)
{
    GLint status = GL_FALSE;
    if (glIsProgram(program))
        glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

// The output whose check the location functions go through, and the
// driver's functions behind it; the loader's pointers as they were before.
DebugOutput* checkingOutput = nullptr;
PFNGLGETUNIFORMLOCATIONPROC driverGetUniformLocation = nullptr;
PFNGLGETATTRIBLOCATIONPROC driverGetAttribLocation = nullptr;
PFNGLGETUNIFORMLOCATIONPROC loaderGetUniformLocation = nullptr;
PFNGLGETATTRIBLOCATIONPROC loaderGetAttribLocation = nullptr;

// glObjectLabel while the checking output's context offers GL_KHR_debug.
PFNGLOBJECTLABELPROC objectLabel = nullptr;
GLint maxLabelLength = 0;

// The box shows at most this many of the step's messages before its error.
const std::size_t stepMessagesKept = 10;

}  // namespace

std::string debugMessageLine(const std::string& step, GLenum source, GLenum type, GLuint id, GLenum severity,
                             const std::string& text)
{
    return "OpenGL debug message in " + step + " (source " + nameOf(sourceNames, source) + ", type " +
           nameOf(typeNames, type) + ", id " + std::to_string(id) + ", severity " +
           nameOf(severityNames, severity) + "): " + text;
}

std::string glErrorLine(const std::string& step, GLenum error)
{
    return "OpenGL error after " + step + ": " + nameOf(errorNames, error);
}

void labelGLObject(GLenum identifier, GLuint name, const std::string& label)
{
    if (objectLabel == nullptr || name == 0 || maxLabelLength <= 1)
        return;
    // The driver refuses a label of GL_MAX_LABEL_LENGTH characters or more.
    const std::size_t kept = std::min(label.size(), static_cast<std::size_t>(maxLabelLength - 1));
    objectLabel(identifier, name, static_cast<GLsizei>(kept), label.data() + (label.size() - kept));
}

// The callback may run while it is installed, so every member is set first.
DebugOutput::DebugOutput(GL3Application& application, bool stopOnError)
    : application(application),
      stopOnError(stopOnError)
{
    const bool khrDebug = contextOffersKHRDebug();
    callbackInstalled = installCallback(khrDebug, receiveMessage, this);
    if (checkingOutput != nullptr)
        return;
    driverGetUniformLocation = lookUp<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    driverGetAttribLocation = lookUp<PFNGLGETATTRIBLOCATIONPROC>("glGetAttribLocation");
    if (driverGetUniformLocation == nullptr || driverGetAttribLocation == nullptr)
        return;
    checkingOutput = this;
    loaderGetUniformLocation = pfnGetUniformLocation;
    loaderGetAttribLocation = pfnGetAttribLocation;
    pfnGetUniformLocation = checkedGetUniformLocation;
    pfnGetAttribLocation = checkedGetAttribLocation;
    if (khrDebug)
    {
        objectLabel = lookUp<PFNGLOBJECTLABELPROC>("glObjectLabel");
        glGetIntegerv(GL_MAX_LABEL_LENGTH, &maxLabelLength);
    }
}

DebugOutput::~DebugOutput()
{
    if (checkingOutput == this)
    {
        pfnGetUniformLocation = loaderGetUniformLocation;
        pfnGetAttribLocation = loaderGetAttribLocation;
        objectLabel = nullptr;
        checkingOutput = nullptr;
    }
    // A line that cannot be made (out of memory) is lost.
    try
    {
        for (const auto& written : linesWritten)
            if (written.second.count != written.second.countWritten)
                writeToRunLog(repeatedLine(written.first, written.second.count));
    }
    catch (...)
    {
    }
}

void DebugOutput::checkStep(const char* finished)
{
    step = finished;
    if (!callbackInstalled)
        readErrorFlags();
    enterStep(std::strcmp(finished, "update") == 0 ? "render" : "update");
    const std::exception_ptr thrown = debugMessageThrow;
    debugMessageThrow = nullptr;
    if (errorRecorded)
    {
        errorRecorded = false;
        throw std::runtime_error(firstError);
    }
    if (thrown)
        std::rethrow_exception(thrown);
}

void DebugOutput::enterStep(const char* next)
{
    step = next;
    stepMessages.clear();
}

void APIENTRY DebugOutput::receiveMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                          GLsizei length, const GLchar* message, const void* userParam)
{
    DebugOutput& output = *static_cast<DebugOutput*>(const_cast<void*>(userParam));
    output.deliver([&] {
        const DebugMessage taken = {source, type, id, severity, messageText(message, length), output.step};
        // A shader that does not build is no GL error: loadShaderProgram
        // answers 0 with the log in compileError or linkError, and the scene
        // decides.
        const bool glError = type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER;
        output.takeMessage(taken, debugMessageLine(output.step, source, type, id, severity, taken.text),
                           glError);
    });
}

GLint APIENTRY DebugOutput::checkedGetUniformLocation(GLuint program, const GLchar* name)
{
    const GLint location = driverGetUniformLocation(program, name);
    if (location == -1)
        checkingOutput->takeUnknownName(unknownUniformMessageId, "glGetUniformLocation", "uniform", program,
                                        name);
    return location;
}

GLint APIENTRY DebugOutput::checkedGetAttribLocation(GLuint program, const GLchar* name)
{
    const GLint location = driverGetAttribLocation(program, name);
    if (location == -1)
        checkingOutput->takeUnknownName(unknownAttributeMessageId, "glGetAttribLocation", "attribute",
                                        program, name);
    return location;
}

// Nothing may be thrown into the driver, nor out of a GL function: the
// scene's throw waits for the step's check, and a line that cannot be made
// (out of memory) is lost with it.
template <typename Take>
void DebugOutput::deliver(Take take)
{
    try
    {
        take();
    }
    catch (...)
    {
        if (!debugMessageThrow)
            debugMessageThrow = std::current_exception();
    }
}

void DebugOutput::takeMessage(const DebugMessage& message, const std::string& line, bool glError)
{
    if (!application.debugMessage(message))
        return;
    writeCollapsed(line);
    if (glError)
    {
        recordError(message.text);
    }
    else if (std::find(stepMessages.begin(), stepMessages.end(), message.text) == stepMessages.end())
    {
        if (stepMessages.size() == stepMessagesKept)
            stepMessages.erase(stepMessages.begin());
        stepMessages.push_back(message.text);
    }
}

// The first time at once; after that the count, at most once a second.
void DebugOutput::writeCollapsed(const std::string& line)
{
    const DWORD now = GetTickCount();
    const auto found = linesWritten.find(line);
    if (found == linesWritten.end())
    {
        linesWritten.emplace(line, Repeats{0, 0, now});
        writeToRunLog(line);
        return;
    }
    Repeats& repeats = found->second;
    ++repeats.count;
    if (now - repeats.lastWritten >= 1000)
    {
        writeToRunLog(repeatedLine(line, repeats.count));
        repeats.countWritten = repeats.count;
        repeats.lastWritten = now;
    }
}

// A name the program does not have; the driver reports a call on what is no
// linked program itself.
void DebugOutput::takeUnknownName(GLuint id, const char* function, const char* kind, GLuint program,
                                  const char* name)
{
    if (name == nullptr || !linkedProgram(program))
        return;
    const std::string text = std::string(kind) + " \"" + name + "\" is not in program " +
                             std::to_string(program) + programFiles(program) + ": " + function +
                             " answered -1; the name is misspelt, or unused and so removed by the compiler";
    if (!unknownNames.insert(text).second)
        return;
    deliver([&] {
        const DebugMessage message = {
            GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, id, GL_DEBUG_SEVERITY_MEDIUM, text, step};
        takeMessage(message, debugMessageLine(step, message.source, message.type, id, message.severity, text),
                    false);
    });
}

std::string DebugOutput::programFiles(GLuint program) const
{
    const auto& programs = application.shaderPrograms;
    const auto built =
        std::find_if(programs.rbegin(), programs.rend(),
                     [program](const ShaderProgramFiles& files) { return files.program == program; });
    if (built == programs.rend())
        return " (not built by loadShaderProgram)";
    return " (" + built->vertexShaderPath + ", " + built->fragmentShaderPath + ")";
}

// The driver keeps at most one flag per kind of error, so a bounded loop
// reads them all, and still ends where no context is current and every call
// answers with an error.
void DebugOutput::readErrorFlags()
{
    const int errorKinds = 8;
    for (int i = 0; i < errorKinds; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        deliver([&] {
            const DebugMessage message = {GL_DEBUG_SOURCE_API,    GL_DEBUG_TYPE_ERROR,       error,
                                          GL_DEBUG_SEVERITY_HIGH, nameOf(errorNames, error), step};
            takeMessage(message, glErrorLine(step, error), true);
        });
    }
}

void DebugOutput::recordError(const std::string& text)
{
    if (!stopOnError || errorRecorded)
        return;
    firstError = "An OpenGL error stopped the run in " + step + ":\n" + text;
    if (!stepMessages.empty())
        firstError += "\n\nBefore it in " + step + ":";
    for (const std::string& message : stepMessages)
        firstError += "\n" + message;
    errorRecorded = true;
}
