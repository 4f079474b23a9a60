#pragma once

#include <set>
#include <string>

#include "framework/gl/DebugDeclarations.h"

// The GL errors and other messages of the driver, written as lines to the
// debugger (OutputDebugStringA) and to standard error, for a context that
// asked for debug output. Where the context offers GL_KHR_debug (core from
// OpenGL 4.3) or GL_ARB_debug_output, the driver hands every message to a
// callback as the offending call is made; elsewhere glGetError is read after
// each step of the run (init, update, render), and the first error of each
// kind per step is written.
class DebugOutput
{
public:
    // Starts on the context current on this thread. With stopOnError,
    // checkStep throws for the first error it finds.
    explicit DebugOutput(bool stopOnError);
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // After a step returns: throws std::runtime_error, its text the driver's
    // message or the fallback's line, when stopping on an error and the step
    // made one. The driver's callback never throws: it runs inside the driver.
    void checkStep(const char* step);

private:
    static void APIENTRY receiveMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                        GLsizei length, const GLchar* message, const void* userParam);
    void takeMessage(GLenum source, GLenum type, GLuint id, GLenum severity, const std::string& text);
    void readErrorFlags(const char* step);
    void recordError(const std::string& text);

    bool stopOnError;
    bool callbackInstalled = false;
    bool errorRecorded = false;  // with stopOnError: an error waits for the next step check
    std::string firstError;      // its text: the driver's message, or the fallback's line
    std::set<std::string> fallbackLinesWritten;
};

// "OpenGL debug message (source API, type Error, id 1280, severity high): text";
// a source, type or severity without a name is given as its hex number.
std::string debugMessageLine(GLenum source, GLenum type, GLuint id, GLenum severity, const std::string& text);

// "OpenGL error after render: GL_INVALID_ENUM"; an error without a name is
// given as its hex number.
std::string glErrorLine(const char* step, GLenum error);
