#pragma once

#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/gl/DebugDeclarations.h"

class GL3Application;

// One message of the debug output, as a scene's GL3Application::debugMessage
// sees it before it is written: the driver's, the framework's own (source
// Application, type Other: a name that a program does not have), or where the
// context offers no callback an error glGetError gave (source API, type
// Error, id the error, severity high, text its name, such as GL_INVALID_ENUM).
struct DebugMessage
{
    GLenum source;
    GLenum type;
    GLuint id;
    GLenum severity;
    std::string text;
    std::string step;  // init (context creation too), update, render or shutdown (teardown too)
};

// The ids of the framework's own messages: glGetUniformLocation or
// glGetAttribLocation answered -1 for a name the program does not have.
const GLuint unknownUniformMessageId = 1;
const GLuint unknownAttributeMessageId = 2;

// The GL errors and other messages of the driver, written as lines to the
// debugger (OutputDebugStringA) and to standard error, for a context that
// asked for debug output. Where the context offers GL_KHR_debug (core from
// OpenGL 4.3) or GL_ARB_debug_output, the driver hands every message to a
// callback as the offending call is made; elsewhere glGetError is read after
// each step of the run (init, update, render). Each line names the step. A
// line that comes again is counted, and written again with the count at most
// once a second and at the end. While it lives, glGetUniformLocation and
// glGetAttribLocation go through a check that writes a line for a name the
// program does not have, and labelGLObject names objects for the driver.
class DebugOutput
{
public:
    // Starts on the context current on this thread, in the step init. With
    // stopOnError, checkStep throws for the first error it finds.
    DebugOutput(GL3Application& application, bool stopOnError);
    // Writes the count of each line that came again since it was last
    // written, and gives the location functions back to the driver.
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // After a step returns: throws std::runtime_error, its text the step and
    // the driver's message (or glGetError's error) with the step's other
    // messages before it, when stopping on an error and the step made one;
    // also what the scene's debugMessage threw. Then the run goes on with the
    // next step: render after update, update after init and after render.
    // The driver's callback never throws: it runs inside the driver.
    void checkStep(const char* finished);
    // The step the run is in from now on (shutdown, which is never checked).
    void enterStep(const char* next);

private:
    // How often a written line came again: count in all, and at its last line.
    struct Repeats
    {
        unsigned long count;
        unsigned long countWritten;
        DWORD lastWritten;  // GetTickCount
    };

    static void APIENTRY receiveMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                        GLsizei length, const GLchar* message, const void* userParam);
    static GLint APIENTRY checkedGetUniformLocation(GLuint program, const GLchar* name);
    static GLint APIENTRY checkedGetAttribLocation(GLuint program, const GLchar* name);
    template <typename Take>
    void deliver(Take take);
    void takeMessage(const DebugMessage& message, const std::string& line, bool glError);
    void takeUnknownName(GLuint id, const char* function, const char* kind, GLuint program, const char* name);
    void writeCollapsed(const std::string& line);
    void readErrorFlags();
    void recordError(const std::string& text);
    std::string programFiles(GLuint program) const;

    GL3Application& application;
    bool stopOnError;
    std::string step = "init";
    bool callbackInstalled = false;
    bool errorRecorded = false;             // with stopOnError: an error waits for the next step check
    std::string firstError;                 // the box's text for it
    std::exception_ptr debugMessageThrow;   // the first throw of the scene's debugMessage
    std::vector<std::string> stepMessages;  // the latest other messages of this step, for the box
    std::map<std::string, Repeats> linesWritten;
    std::set<std::string> unknownNames;  // program and name, each written once
};

// Names an object (identifier GL_TEXTURE, GL_SHADER, GL_PROGRAM, GL_BUFFER,
// GL_VERTEX_ARRAY, GL_FRAMEBUFFER, ...) with glObjectLabel, so that the
// driver's messages and a debugger can name it; only while the debug output
// is on and the context offers GL_KHR_debug, otherwise nothing. A label
// longer than the driver takes keeps its end, where a path has its file name.
void labelGLObject(GLenum identifier, GLuint name, const std::string& label);

// "OpenGL debug message in render (source API, type Error, id 1280, severity
// high): text"; a source, type or severity without a name is given as its
// hex number.
std::string debugMessageLine(const std::string& step, GLenum source, GLenum type, GLuint id, GLenum severity,
                             const std::string& text);

// "OpenGL error after render: GL_INVALID_ENUM"; an error without a name is
// given as its hex number.
std::string glErrorLine(const std::string& step, GLenum error);
