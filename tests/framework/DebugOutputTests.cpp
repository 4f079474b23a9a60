// GL debug output on the real driver: the lines a scene author's mistakes
// give, a clean scene's silence, the stop at the first error, the scene's
// hook, and the glGetError fallback where the driver's debug functions are
// hidden at the loader's lookup (Mesa will not hide the extensions
// themselves). These scenes make GL errors on purpose; their registration
// says so.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/DebugOutput.h"
#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/gl/GLTestSupport.h"
#include "tests/graphics/ImportPatch.h"

namespace
{
const char* const boxCaption = "GL3Application Unhandled Exception";

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

std::vector<std::string> debuggerTexts;

// GoogleTest writes its own failures to the debugger too.
void WINAPI recordDebuggerText(LPCSTR text)
{
    if (startsWith(text, "OpenGL "))
        debuggerTexts.emplace_back(text);
}

// The lines the program writes for a scope (one scope at a time): what
// reaches the debugger through OutputDebugStringA, and the lines of
// standard error that are the framework's own.
class WrittenLines
{
public:
    WrittenLines()
        : patch("kernel32.dll", "OutputDebugStringA", reinterpret_cast<const void*>(&recordDebuggerText))
    {
        debuggerTexts.clear();
        ::testing::internal::CaptureStderr();
    }

    // The lines of standard error; the debugger must have had each one.
    std::vector<std::string> finish()
    {
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(patch.applied()) << "the program does not import OutputDebugStringA";
        std::vector<std::string> lines;
        std::vector<std::string> expectedDebuggerTexts;
        std::size_t start = 0;
        for (std::size_t end = written.find('\n'); end != std::string::npos; end = written.find('\n', start))
        {
            const std::string line = written.substr(start, end - start);
            start = end + 1;
            if (!startsWith(line, "OpenGL "))
                continue;
            lines.push_back(line);
            expectedDebuggerTexts.push_back(line + "\n");
        }
        EXPECT_EQ(debuggerTexts, expectedDebuggerTexts);
        return lines;
    }

private:
    ImportPatch patch;
};

// A scene whose steps call `during` with their name and the frame's number
// (from 1; 0 in init and shutdown), and which closes after `frames` frames.
// It keeps every debug message it is handed, and leaves out those that
// `leaveOut` picks.
class ScriptedScene : public GL3Application
{
public:
    bool debugMessage(const DebugMessage& message) override
    {
        messagesSeen.push_back(message);
        return !leaveOut(message);
    }
    void init(int, char**) override { step("init"); }
    void update(float) override
    {
        ++frame;
        step("update");
        if (frame == frames)
        {
            exitCode = 0;
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        }
    }
    void render() override { step("render"); }
    void shutdown() override
    {
        frame = 0;
        step("shutdown");
    }

    std::function<void(const std::string& step, int frame)> during = [](const std::string&, int) {};
    std::function<bool(const DebugMessage&)> leaveOut = [](const DebugMessage&) { return false; };
    int frames = 1;
    std::vector<std::string> stepsReturned;
    std::vector<DebugMessage> messagesSeen;

private:
    void step(const char* name)
    {
        during(name, frame);
        stepsReturned.emplace_back(name);
    }

    int frame = 0;
};

// The three mistakes, each with the call done right beside it.
void compareModeAndFunction(bool swapped)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, swapped ? GL_LEQUAL : GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, swapped ? GL_COMPARE_REF_TO_TEXTURE : GL_LEQUAL);
    glDeleteSamplers(1, &sampler);
}

void depthAttachmentFormat(bool colourFormat)
{
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    if (colourFormat)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 64, 64, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures[1], 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
}

void minFilter(bool wrapMode)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wrapMode ? GL_CLAMP_TO_EDGE : GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

const char* const errorLineStart = "OpenGL debug message in init (source API, type Error, ";

std::vector<std::string> errorLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> errors;
    for (const std::string& line : lines)
        if (startsWith(line, errorLineStart))
            errors.push_back(line);
    return errors;
}

// The text after a line's "): ", or after a fallback line's step.
std::string lineText(const std::string& line)
{
    const std::size_t start = line.find(": ");
    return start == std::string::npos ? "" : line.substr(start + 2);
}

// The box's text for the first GL error of `step` among the lines: the step,
// the error's text, and the texts of the step's lines before it.
std::string expectedBox(const std::string& step, const std::vector<std::string>& lines)
{
    const std::string messageStart = "OpenGL debug message in " + step + " (";
    std::string before;
    for (const std::string& line : lines)
    {
        const bool message = startsWith(line, messageStart);
        const bool error = (message && line.find(", type Error, ") != std::string::npos &&
                            line.find("(source Shader compiler, ") == std::string::npos) ||
                           startsWith(line, "OpenGL error after " + step + ": ");
        if (error)
            return "An OpenGL error stopped the run in " + step + ":\n" + lineText(line) +
                   (before.empty() ? "" : "\n\nBefore it in " + step + ":" + before);
        if (message)
            before += "\n" + lineText(line);
    }
    return "(no error line in " + step + ")";
}

// Disposes of the application at the end of the scope, also after a failed
// assertion, so that the next test finds the window class free.
struct Disposal
{
    GL3Application& application;
    ~Disposal() { disposeApplication(application); }
};

template <typename Steps>
std::vector<std::string> linesWrittenBy(Steps steps)
{
    WrittenLines lines;
    steps();
    return lines.finish();
}

TEST(DebugOutputLines, NameSourceTypeAndSeverityOrGiveTheirNumber)
{
    const struct
    {
        GLenum source;
        GLenum type;
        GLenum severity;
        const char* line;
    } cases[] = {
        {GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source API, type Error, id 7, severity high): text"},
        {GL_DEBUG_SOURCE_WINDOW_SYSTEM, GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, GL_DEBUG_SEVERITY_MEDIUM,
         "OpenGL debug message in render (source Window system, type Deprecated behaviour, id 7, severity "
         "medium): text"},
        {GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, GL_DEBUG_SEVERITY_LOW,
         "OpenGL debug message in render (source Shader compiler, type Undefined behaviour, id 7, severity "
         "low): text"},
        {GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_TYPE_PORTABILITY, GL_DEBUG_SEVERITY_NOTIFICATION,
         "OpenGL debug message in render (source Third party, type Portability, id 7, severity "
         "notification): text"},
        {GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_PERFORMANCE, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source Application, type Performance, id 7, severity high): text"},
        {GL_DEBUG_SOURCE_OTHER, GL_DEBUG_TYPE_MARKER, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source Other, type Marker, id 7, severity high): text"},
        {GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source API, type Push group, id 7, severity high): text"},
        {GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_POP_GROUP, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source API, type Pop group, id 7, severity high): text"},
        {GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_HIGH,
         "OpenGL debug message in render (source API, type Other, id 7, severity high): text"},
        {0x1234, 0x9ABC, 0x1,
         "OpenGL debug message in render (source 0x1234, type 0x9ABC, id 7, severity 0x0001): text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(debugMessageLine("render", c.source, c.type, 7, c.severity, "text"), c.line);

    const struct
    {
        GLenum error;
        const char* line;
    } errors[] = {
        {GL_INVALID_ENUM, "OpenGL error after render: GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "OpenGL error after render: GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "OpenGL error after render: GL_INVALID_OPERATION"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "OpenGL error after render: GL_INVALID_FRAMEBUFFER_OPERATION"},
        {GL_OUT_OF_MEMORY, "OpenGL error after render: GL_OUT_OF_MEMORY"},
        {0x0503, "OpenGL error after render: 0x0503"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(glErrorLine("render", e.error), e.line);
}

// The driver's debug functions as a driver without either extension answers
// for them; every other name as the driver answers.
PROC WINAPI withoutDebugFunctions(LPCSTR name)
{
    const std::string asked = name;
    if (asked == "glDebugMessageCallback" || asked == "glDebugMessageCallbackARB")
        return nullptr;
    return wglGetProcAddress(name);
}

PROC WINAPI withoutKHRDebugFunction(LPCSTR name)
{
    return std::string(name) == "glDebugMessageCallback" ? nullptr : wglGetProcAddress(name);
}

TEST(DebugOutput, EachMistakeGivesAnErrorLineNamingTheCallOrTheBadValueAndDoneRightNone)
{
    const struct
    {
        const char* mistake;
        void (*make)(bool mistaken);
        std::vector<std::string> named;  // in the first error line
    } cases[] = {
        {"compare mode and function swapped", compareModeAndFunction, {"glSamplerParameteri", "515"}},
        {"a colour format on the depth attachment",
         depthAttachmentFormat,
         {"glClear", "incomplete framebuffer"}},
        {"a wrap mode as GL_TEXTURE_MIN_FILTER", minFilter, {"glTexParameter", "GL_CLAMP_TO_EDGE"}},
    };
    // The callback of GL_KHR_debug, else that of GL_ARB_debug_output.
    for (const auto lookup : {wglGetProcAddress, withoutKHRDebugFunction})
    {
        SCOPED_TRACE(lookup == wglGetProcAddress ? "GL_KHR_debug" : "GL_ARB_debug_output");
        const LoaderStandIn callbacks(lookup);
        GL3Application application;
        const Disposal disposal{application};
        application.debugContext = true;
        ASSERT_TRUE(application.createMainWindow());
        ASSERT_NO_THROW(application.createGL3Context());
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.mistake);
            EXPECT_EQ(linesWrittenBy([&c] { c.make(false); }), std::vector<std::string>{});

            const std::vector<std::string> errors = errorLines(linesWrittenBy([&c] { c.make(true); }));
            ASSERT_FALSE(errors.empty()) << "no error line";
            for (const std::string& name : c.named)
                EXPECT_NE(errors.front().find(name), std::string::npos)
                    << errors.front() << " names no " << name;
        }
    }
}

// Mistakes whose error glGetError tells by its kind alone.
void invalidEnum()
{
    glEnable(GL_TEXTURE_2D);  // not a capability of a core context
}

void invalidValue()
{
    glViewport(0, 0, -1, -1);
}

void invalidOperation()
{
    glBindVertexArray(0x7FFF);  // a name never made
}

TEST(DebugOutputFallback, WritesEachKindOfErrorOfAStepOnceAndCountsItAtTheEnd)
{
    const LoaderStandIn hidden(withoutDebugFunctions);
    ScriptedScene scene;
    scene.debugContext = true;
    scene.frames = 3;
    // Each frame's update and render make an error; the driver keeps only the
    // first of a step's errors until glGetError reads it.
    scene.during = [](const std::string& step, int frame) {
        if (step == "init" || step == "shutdown")  // shutdown is not checked
            invalidEnum();
        else if (step == "update" && frame == 2)
            invalidEnum();
        else if (step == "update")
            invalidValue();
        else if (frame == 1)
            depthAttachmentFormat(true);
        else
            invalidOperation();
    };
    WrittenLines lines;

    EXPECT_EQ(scene.run(), 0);

    EXPECT_EQ(lines.finish(), (std::vector<std::string>{
                                  "OpenGL error after init: GL_INVALID_ENUM",
                                  "OpenGL error after update: GL_INVALID_VALUE",
                                  "OpenGL error after render: GL_INVALID_FRAMEBUFFER_OPERATION",
                                  "OpenGL error after update: GL_INVALID_ENUM",
                                  "OpenGL error after render: GL_INVALID_OPERATION",
                                  // The third frame's, counted at the end.
                                  "OpenGL error after render: GL_INVALID_OPERATION (repeated 1 times)",
                                  "OpenGL error after update: GL_INVALID_VALUE (repeated 1 times)",
                              }));
    EXPECT_TRUE(LoaderStandIn::failedChecks().empty());
}

// A shader that does not compile, which the shader compiler reports as an
// error message; a scene learns of it from the build's answer.
void brokenShader()
{
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* const source = "#version 130\nnot a shader";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glDeleteShader(shader);
}

TEST(StopOnGLError, EndsTheRunWithTheBoxOnceTheStepHasReturned)
{
    using Steps = std::vector<std::string>;
    using Mistakes = std::vector<std::pair<std::string, void (*)()>>;  // step, mistake
    const struct
    {
        const char* what;
        PROC(WINAPI* lookup)(LPCSTR name);  // null: the driver's own
        Mistakes mistakes;
        int exitCode;
        const char* box;  // the step the box names; null: none
        Steps steps;
        std::vector<std::string> linesStarting;  // one line at least starting with each
    } cases[] = {
        {"a mistake in init",
         nullptr,
         {{"init", [] { compareModeAndFunction(true); }}},
         1,
         "init",
         {"init", "shutdown"},
         {errorLineStart}},
        {"a mistake in render",
         nullptr,
         {{"render", [] { depthAttachmentFormat(true); }}},
         1,
         "render",
         {"init", "update", "render", "shutdown"},
         {"OpenGL debug message in render (source API, type Other, ",
          "OpenGL debug message in render (source API, type Error, "}},
        {"glGetError's error",
         withoutDebugFunctions,
         {{"init", invalidValue}},
         1,
         "init",
         {"init", "shutdown"},
         {"OpenGL error after init: GL_INVALID_VALUE"}},
        {"a mistake in render, and one in the shutdown that follows",
         nullptr,
         {{"render", invalidValue}, {"shutdown", [] { minFilter(true); }}},
         1,
         "render",
         {"init", "update", "render", "shutdown"},
         {"OpenGL debug message in render (source API, type Error, ",
          "OpenGL debug message in shutdown (source API, type Error, "}},
        {"a shader that does not compile, and a mistake in shutdown",
         nullptr,
         {{"init", brokenShader}, {"shutdown", [] { minFilter(true); }}},
         0,
         nullptr,
         {"init", "update", "render", "update", "render", "shutdown"},
         {"OpenGL debug message in init (source Shader compiler, type Error, ",
          "OpenGL debug message in shutdown (source API, type Error, "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LoaderStandIn lookup(c.lookup);
        ScriptedScene scene;
        const Disposal disposal{scene};
        scene.stopOnGLError = true;
        // A quit already asked for would end the box's own message loop at once.
        scene.frames = 2;
        scene.during = [&c](const std::string& step, int) {
            for (const auto& mistake : c.mistakes)
                if (mistake.first == step)
                    mistake.second();
        };
        WrittenLines lines;
        MessageBoxWatcher watcher(boxCaption);

        EXPECT_EQ(scene.run(), c.exitCode);

        const bool boxShown = watcher.finish();
        const std::vector<std::string> written = lines.finish();
        EXPECT_EQ(scene.stepsReturned, c.steps);
        for (const std::string& start : c.linesStarting)
            EXPECT_TRUE(std::any_of(written.begin(), written.end(),
                                    [&start](const std::string& line) { return startsWith(line, start); }))
                << "no line starting " << start;
        if (c.box == nullptr)
        {
            EXPECT_FALSE(boxShown) << "unexpected box: " << watcher.text();
        }
        else
        {
            EXPECT_TRUE(boxShown);
            EXPECT_EQ(watcher.text(), expectedBox(c.box, written));
        }
    }
}

// The steps of a run in run()'s order on the scene's own context, without
// its window shown: init, `frames` frames of update and render, each step
// checked as run() checks it, then shutdown and teardown. Answers the text
// the first check threw (the box's text), "" when none threw.
std::string stepLikeRun(ScriptedScene& scene)
{
    std::string thrown;
    try
    {
        scene.init(0, nullptr);
        scene.checkGLErrors("init");
        for (int frame = 1; frame <= scene.frames; ++frame)
        {
            scene.update(0.0f);
            scene.checkGLErrors("update");
            scene.render();
            scene.checkGLErrors("render");
        }
    }
    catch (const std::runtime_error& e)
    {
        thrown = e.what();
    }
    scene.enterGLStep("shutdown");
    scene.shutdown();
    scene.teardownGL();
    return thrown;
}

// A newcomer's scene: one program of two files, built in init, whose
// fragment shader reads the vec3 uniform "colour".
class NewcomerScene : public ScriptedScene
{
public:
    NewcomerScene(const std::string& vertexShader, const std::string& fragmentShader)
        : vertexShader(vertexShader),
          fragmentShader(fragmentShader)
    {
    }
    void init(int argc, char** argv) override
    {
        program = loadShaderProgram(vertexShader.c_str(), fragmentShader.c_str());
        buildMessages = messagesSeen.size();
        ScriptedScene::init(argc, argv);
    }

    const std::string vertexShader;
    const std::string fragmentShader;
    GLuint program = 0;
    std::size_t buildMessages = 0;  // the shader compiler's notes, which some drivers give (softpipe)
};

// The mistakes a newcomer made, each as one call among right ones.
void wrongEnum(NewcomerScene&)
{
    glEnable(GL_TEXTURE_2D);  // fixed-function texturing: no capability of a core context
}

void uniformOfAWrongType(NewcomerScene& scene)
{
    glUseProgram(scene.program);
    glUniform1i(glGetUniformLocation(scene.program, "colour"), 1);
    glUseProgram(0);
}

void drawWithoutAVertexArray(NewcomerScene& scene)
{
    glUseProgram(scene.program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
}

void incompleteFramebuffer(NewcomerScene&)
{
    depthAttachmentFormat(true);
}

void bufferOverrun(NewcomerScene&)
{
    const float vertices[12] = {};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices) / 2, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

void textureUnitOutOfRange(NewcomerScene&)
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(units));
    glActiveTexture(GL_TEXTURE0);
}

// Asked for twice, as a scene may each frame: one line all the same.
void uniformNameMisspelt(NewcomerScene& scene)
{
    glUseProgram(scene.program);
    glUniform3f(glGetUniformLocation(scene.program, "color"), 1.0f, 0.5f, 0.0f);
    glUniform3f(glGetUniformLocation(scene.program, "color"), 1.0f, 0.5f, 0.0f);
    glUseProgram(0);
}

// One message a mistake gives: its type as the line names it, and words of its text.
struct ExpectedMessage
{
    const char* type;
    std::vector<std::string> words;
};

struct NewcomersMistake
{
    const char* what;
    const char* step;
    void (*make)(NewcomerScene& scene);
    std::vector<ExpectedMessage> messages;  // in order; the last one is the error, if any
    bool stops;                             // with stopOnGLError
};

class DebugOutputNewcomersMistakes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        const std::string base =
            std::string(folder) + "orvanta-newcomer-" + std::to_string(GetCurrentProcessId());
        vertexShader = base + ".vert";
        fragmentShader = base + ".frag";
        writeFile(vertexShader, "#version 130\nin vec3 position;\n"
                                "void main() { gl_Position = vec4(position, 1.0); }\n");
        writeFile(fragmentShader, "#version 130\nuniform vec3 colour;\nout vec4 fragment;\n"
                                  "void main() { fragment = vec4(colour, 1.0); }\n");
    }
    static void TearDownTestSuite()
    {
        DeleteFileA(vertexShader.c_str());
        DeleteFileA(fragmentShader.c_str());
    }

    static void writeFile(const std::string& path, const std::string& text)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    static std::string vertexShader;
    static std::string fragmentShader;

    // clang-format off
    const std::vector<NewcomersMistake> mistakes = {
        {"wrong enum", "init", wrongEnum,
         {{"Error", {"GL_INVALID_ENUM", "glEnable"}}}, true},
        {"uniform of a wrong type", "render", uniformOfAWrongType,
         {{"Error", {"GL_INVALID_OPERATION", "glUniform1", "\"colour\""}}}, true},
        {"draw without a vertex array", "render", drawWithoutAVertexArray,
         {{"Error", {"GL_INVALID_OPERATION", "glDrawArrays"}}}, true},
        {"incomplete framebuffer", "render", incompleteFramebuffer,
         {{"Other", {"incomplete"}}, {"Error", {"GL_INVALID_FRAMEBUFFER_OPERATION", "glClear"}}}, true},
        {"buffer overrun", "update", bufferOverrun,
         {{"Error", {"GL_INVALID_VALUE", "glBufferSubData"}}}, true},
        {"texture unit out of range", "update", textureUnitOutOfRange,
         {{"Error", {"GL_INVALID_ENUM", "glActiveTexture"}}}, true},
        {"uniform name misspelt", "init", uniformNameMisspelt,
         {{"Other", {"uniform \"color\" is not in program", ".vert, ", ".frag)",
                     "glGetUniformLocation answered -1; the name is misspelt, or unused and so removed by the "
                     "compiler"}}}, false},
    };
    // clang-format on
};

std::string DebugOutputNewcomersMistakes::vertexShader;
std::string DebugOutputNewcomersMistakes::fragmentShader;

TEST_F(DebugOutputNewcomersMistakes, EachGivesItsLinesNamingTheStepAndStopsWithTheStepAndReasonInTheBox)
{
    for (const NewcomersMistake& mistake : mistakes)
    {
        SCOPED_TRACE(mistake.what);
        NewcomerScene scene(vertexShader, fragmentShader);
        const Disposal disposal{scene};
        scene.stopOnGLError = true;
        scene.frames = 2;
        scene.during = [&mistake, &scene](const std::string& step, int frame) {
            if (step == mistake.step && frame <= 1)
                mistake.make(scene);
        };
        ASSERT_TRUE(scene.createMainWindow());
        ASSERT_NO_THROW(scene.createGL3Context());
        WrittenLines lines;
        const std::string box = stepLikeRun(scene);
        const std::vector<std::string> written = lines.finish();
        std::cout << mistake.what << ":\n";
        for (const std::string& line : written)
            std::cout << "  line: " << line << "\n";
        std::cout << "  box: " << (box.empty() ? "(none)" : box) << "\n";

        ASSERT_NE(scene.program, 0u) << scene.getCompileError() << scene.getLinkError();
        const std::size_t first = scene.buildMessages;
        ASSERT_EQ(written.size(), first + mistake.messages.size());
        ASSERT_EQ(scene.messagesSeen.size(), written.size());
        for (std::size_t i = first; i < written.size(); ++i)
        {
            const ExpectedMessage& expected = mistake.messages[i - first];
            const std::string start = std::string("OpenGL debug message in ") + mistake.step + " (source ";
            EXPECT_TRUE(startsWith(written[i], start)) << written[i];
            EXPECT_NE(written[i].find(std::string(", type ") + expected.type + ", "), std::string::npos)
                << written[i];
            for (const std::string& word : expected.words)
                EXPECT_NE(written[i].find(word), std::string::npos) << written[i] << " names no " << word;
            // The hook had each message as its line gives it.
            const DebugMessage& seen = scene.messagesSeen[i];
            EXPECT_EQ(seen.step, mistake.step);
            EXPECT_EQ(debugMessageLine(seen.step, seen.source, seen.type, seen.id, seen.severity, seen.text),
                      written[i]);
        }
        EXPECT_EQ(box, mistake.stops ? expectedBox(mistake.step, written) : "");
    }
}

// Each mistake made in three frames: the hook sees every message each time
// and leaves out those of type Other (the framebuffer's reason, the
// misspelt name's line); of the rest each line is written once, and its
// repeats are counted at the end.
TEST_F(DebugOutputNewcomersMistakes, TheHookSeesEachMessageLeavesOutWhatItPicksAndRepeatsAreCounted)
{
    const int frames = 3;
    for (const NewcomersMistake& mistake : mistakes)
    {
        SCOPED_TRACE(mistake.what);
        NewcomerScene scene(vertexShader, fragmentShader);
        const Disposal disposal{scene};
        scene.debugContext = true;
        scene.frames = frames;
        scene.during = [&mistake, &scene](const std::string& step, int) {
            if (step == mistake.step)
                mistake.make(scene);
        };
        scene.leaveOut = [](const DebugMessage& message) { return message.type == GL_DEBUG_TYPE_OTHER; };
        ASSERT_TRUE(scene.createMainWindow());
        ASSERT_NO_THROW(scene.createGL3Context());
        WrittenLines lines;
        EXPECT_EQ(stepLikeRun(scene), "");
        const std::vector<std::string> written = lines.finish();

        const std::size_t times = std::string(mistake.step) == "init" ? 1 : frames;
        const std::size_t first = scene.buildMessages;  // left out: type Other
        const std::size_t made = mistake.messages.size();
        ASSERT_EQ(scene.messagesSeen.size(), first + times * made);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < times * made; ++i)
        {
            const DebugMessage& seen = scene.messagesSeen[first + i];
            EXPECT_EQ(seen.step, mistake.step);
            EXPECT_EQ(seen.type, std::string(mistake.messages[i % made].type) == "Error"
                                     ? GLenum(GL_DEBUG_TYPE_ERROR)
                                     : GLenum(GL_DEBUG_TYPE_OTHER));
            EXPECT_EQ(seen.text, scene.messagesSeen[first + i % made].text);
            if (i < made && seen.type != GL_DEBUG_TYPE_OTHER)
                expected.push_back(
                    debugMessageLine(seen.step, seen.source, seen.type, seen.id, seen.severity, seen.text));
        }
        if (times > 1 && !expected.empty())
            expected.push_back(expected.front() + " (repeated " + std::to_string(times - 1) + " times)");
        EXPECT_EQ(written, expected);
    }
}

// GetTickCount as the test drives it.
DWORD drivenMilliseconds = 0;

DWORD WINAPI drivenTickCount()
{
    return drivenMilliseconds;
}

// Ten seconds of frames at 62.5 frames a second by a clock the test drives,
// each frame's render making the same error.
TEST(DebugOutputFlood, OneFailingCallPerFrameForTenSecondsWritesFewerThanFiftyLines)
{
    const int frames = 625;
    const DWORD frameMilliseconds = 16;
    const ImportPatch clock("kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&drivenTickCount));
    ASSERT_TRUE(clock.applied());
    drivenMilliseconds = 0;
    ScriptedScene scene;
    const Disposal disposal{scene};
    scene.debugContext = true;
    scene.frames = frames;
    scene.during = [](const std::string& step, int) {
        if (step == "update")
            drivenMilliseconds += frameMilliseconds;
        else if (step == "render")
            invalidOperation();
    };
    ASSERT_TRUE(scene.createMainWindow());
    ASSERT_NO_THROW(scene.createGL3Context());
    WrittenLines lines;
    stepLikeRun(scene);
    const std::vector<std::string> written = lines.finish();

    std::cout << frames << " frames over " << frames * frameMilliseconds / 1000.0
              << " s of the driven clock, one failing call each: " << written.size() << " lines\n";
    EXPECT_LT(written.size(), 50u);
    ASSERT_GE(written.size(), 3u);
    const std::string first = written.front();
    EXPECT_TRUE(startsWith(first, "OpenGL debug message in render (source API, type Error, ")) << first;
    // The count so far at most once a second, and the total at the end.
    unsigned long countWritten = 0;
    for (std::size_t i = 1; i + 1 < written.size(); ++i)
    {
        unsigned long count = 0;
        ASSERT_EQ(std::sscanf(written[i].c_str() + first.size(), " (repeated %lu times)", &count), 1)
            << written[i];
        EXPECT_EQ(written[i], first + " (repeated " + std::to_string(count) + " times)");
        EXPECT_GE((count - countWritten) * frameMilliseconds, 1000u) << written[i];
        countWritten = count;
    }
    EXPECT_GE(written.size(), 11u) << "no count once a second";
    EXPECT_EQ(written.back(), first + " (repeated " + std::to_string(frames - 1) + " times)");
}

PFNGLDEBUGMESSAGEINSERTPROC messageInsert()
{
    return reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("glDebugMessageInsert")));
}

// A repeat is written with its count once a second has passed since its
// line was last written, not since the repeat before; one sooner is counted.
TEST(DebugOutput, WritesARepeatOnceASecondHasPassedSinceItsLineWasLastWritten)
{
    const ImportPatch clock("kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&drivenTickCount));
    ASSERT_TRUE(clock.applied());
    drivenMilliseconds = 0;
    GL3Application application;
    const Disposal disposal{application};
    application.debugContext = true;
    ASSERT_TRUE(application.createMainWindow());
    ASSERT_NO_THROW(application.createGL3Context());
    const PFNGLDEBUGMESSAGEINSERTPROC insert = messageInsert();
    ASSERT_NE(insert, nullptr);
    const std::string line =
        "OpenGL debug message in init (source Application, type Other, id 1, severity high): again";
    const struct
    {
        DWORD at;
        std::vector<std::string> written;
    } repeats[] = {
        {0, {line}},
        {999, {}},
        {1998, {line + " (repeated 2 times)"}},
        {2997, {}},
    };
    for (const auto& repeat : repeats)
    {
        SCOPED_TRACE(repeat.at);
        drivenMilliseconds = repeat.at;
        EXPECT_EQ(linesWrittenBy([insert] {
                      insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 1, GL_DEBUG_SEVERITY_HIGH, -1,
                             "again");
                  }),
                  repeat.written);
    }
    EXPECT_EQ(linesWrittenBy([&application] { application.teardownGL(); }),
              std::vector<std::string>{line + " (repeated 3 times)"});
}

// A message the driver hands to the callback with a text and a length of
// its own: the line and the box take the text as the length says, without
// the line break some drivers end it with; only a message of type Error
// stops the run.
TEST(DebugOutput, TakesTheDriversTextAsItsLengthSaysAndStopsOnlyForErrors)
{
    const struct
    {
        const char* what;
        GLenum type;
        std::string sent;
        GLsizei length;  // -1: up to the NUL
        const char* typeName;
        const char* text;  // in the line and, for an error, in the box
        bool stops;
    } cases[] = {
        {"a NUL-ended text", GL_DEBUG_TYPE_ERROR, "a mistake", -1, "Error", "a mistake", true},
        {"a length without the NUL", GL_DEBUG_TYPE_ERROR, "a mistake", 9, "Error", "a mistake", true},
        {"a length shorter than the text", GL_DEBUG_TYPE_ERROR, "a mistake made", 9, "Error", "a mistake",
         true},
        {"a line break", GL_DEBUG_TYPE_ERROR, "a mistake\n", -1, "Error", "a mistake", true},
        {"a Windows line break", GL_DEBUG_TYPE_ERROR, "a mistake\r\n", -1, "Error", "a mistake", true},
        {"a carriage return", GL_DEBUG_TYPE_ERROR, "a mistake\r", -1, "Error", "a mistake", true},
        {"undefined behaviour", GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, "a mistake", -1, "Undefined behaviour",
         "a mistake", false},
        {"deprecated behaviour", GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, "a mistake", -1, "Deprecated behaviour",
         "a mistake", false},
        {"portability", GL_DEBUG_TYPE_PORTABILITY, "a mistake", -1, "Portability", "a mistake", false},
        {"performance", GL_DEBUG_TYPE_PERFORMANCE, "a mistake", -1, "Performance", "a mistake", false},
        {"other", GL_DEBUG_TYPE_OTHER, "a mistake", -1, "Other", "a mistake", false},
    };
    for (const auto lookup : {wglGetProcAddress, withoutKHRDebugFunction})
    {
        SCOPED_TRACE(lookup == wglGetProcAddress ? "GL_KHR_debug" : "GL_ARB_debug_output");
        const LoaderStandIn callbacks(lookup);
        GL3Application application;
        const Disposal disposal{application};
        application.stopOnGLError = true;
        ASSERT_TRUE(application.createMainWindow());
        ASSERT_NO_THROW(application.createGL3Context());
        const PFNGLDEBUGMESSAGEINSERTPROC insert = messageInsert();
        ASSERT_NE(insert, nullptr);
        GLuint id = 100;  // one of its own for each case's line, which is no repeat then
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ++id;
            std::string box;
            application.enterGLStep("render");
            const std::vector<std::string> written = linesWrittenBy([&] {
                insert(GL_DEBUG_SOURCE_APPLICATION, c.type, id, GL_DEBUG_SEVERITY_HIGH, c.length,
                       c.sent.c_str());
                try
                {
                    application.checkGLErrors("render");
                }
                catch (const std::runtime_error& e)
                {
                    box = e.what();
                }
            });
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0], std::string("OpenGL debug message in render (source Application, type ") +
                                      c.typeName + ", id " + std::to_string(id) +
                                      ", severity high): " + c.text);
            EXPECT_EQ(box,
                      c.stops ? std::string("An OpenGL error stopped the run in render:\n") + c.text : "");
        }
    }
}

// glGetError as a driver that holds several error flags answers it: the
// queued errors first, then the driver's own.
using GetErrorFunction = GLenum(APIENTRY*)();
std::deque<GLenum> queuedErrors;
GetErrorFunction driverGetError = nullptr;

GLenum APIENTRY queuedGetError()
{
    if (queuedErrors.empty())
        return driverGetError();
    const GLenum error = queuedErrors.front();
    queuedErrors.pop_front();
    return error;
}

TEST(DebugOutputFallback, ReadsEveryErrorFlagTheDriverHolds)
{
    const LoaderStandIn hidden(withoutDebugFunctions);
    GL3Application application;
    const Disposal disposal{application};
    application.debugContext = true;
    ASSERT_TRUE(application.createMainWindow());
    ASSERT_NO_THROW(application.createGL3Context());
    glGetError();  // fills the slot of the delay-loaded import
    const ImportPatch patch("opengl32.dll", "glGetError", reinterpret_cast<const void*>(&queuedGetError));
    ASSERT_TRUE(patch.applied());
    driverGetError = patch.original<GetErrorFunction>();
    queuedErrors = {GL_INVALID_ENUM, GL_INVALID_VALUE, GL_OUT_OF_MEMORY};

    EXPECT_EQ(linesWrittenBy([&] { application.checkGLErrors("update"); }),
              (std::vector<std::string>{"OpenGL error after update: GL_INVALID_ENUM",
                                        "OpenGL error after update: GL_INVALID_VALUE",
                                        "OpenGL error after update: GL_OUT_OF_MEMORY"}));
    EXPECT_TRUE(queuedErrors.empty());
}

// wglCreateContextAttribsARB as a driver answers it that makes no debug
// context, whatever it is asked for.
PFNWGLCREATECONTEXTATTRIBSARBPROC driverCreateContextAttribs = nullptr;

HGLRC WINAPI createWithoutDebugFlag(HDC hDC, HGLRC shareContext, const int* attributes)
{
    std::vector<int> list;
    for (const int* pair = attributes; *pair; pair += 2)
        list.insert(
            list.end(),
            {pair[0], pair[0] == WGL_CONTEXT_FLAGS_ARB ? pair[1] & ~WGL_CONTEXT_DEBUG_BIT_ARB : pair[1]});
    list.push_back(0);
    return driverCreateContextAttribs(hDC, shareContext, list.data());
}

GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Synchronous output, so that a message comes inside the call that made it,
// and GL_KHR_debug's output turned on also where the context is no debug
// context, as a driver may give.
TEST(DebugOutputSetUp, IsSynchronousAndOnWhateverTheContextsDefault)
{
    const struct
    {
        const char* what;
        PROC(WINAPI* lookup)(LPCSTR name);
        bool debugFlagDropped;
        bool khrDebug;
    } cases[] = {
        {"GL_KHR_debug", wglGetProcAddress, false, true},
        {"GL_ARB_debug_output", withoutKHRDebugFunction, false, false},
        {"GL_KHR_debug on a context without the debug flag", wglGetProcAddress, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LoaderStandIn lookup(c.lookup);
        GL3Application application;
        const Disposal disposal{application};
        application.debugContext = true;
        ASSERT_TRUE(application.createMainWindow());
        if (c.debugFlagDropped)
        {
            // The earlier cases' contexts resolved the driver's function.
            ASSERT_NE(pfnCreateContextAttribsARB, nullptr);
            driverCreateContextAttribs = pfnCreateContextAttribsARB;
            pfnCreateContextAttribsARB = createWithoutDebugFlag;
        }
        EXPECT_NO_THROW(application.createGL3Context());
        if (c.debugFlagDropped)
            pfnCreateContextAttribsARB = driverCreateContextAttribs;
        ASSERT_NE(application.hRC, nullptr);
        EXPECT_EQ((glInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_DEBUG_BIT) == 0, c.debugFlagDropped);

        EXPECT_TRUE(glIsEnabled(GL_DEBUG_OUTPUT_SYNCHRONOUS));
        if (c.khrDebug)
        {
            EXPECT_TRUE(glIsEnabled(GL_DEBUG_OUTPUT));
        }
        EXPECT_EQ(errorLines(linesWrittenBy(invalidEnum)).size(), 1u);
    }
}

// Teardown ends the debug output with its context: the counts of repeated
// lines are written then, and the location functions are the driver's
// again. Without debugContext and stopOnGLError there is none: no line for a
// mistake or a misspelt name, the driver's output off.
TEST_F(DebugOutputNewcomersMistakes, EndsWithItsContextAndIsNoneWithoutTheSettings)
{
    {
        NewcomerScene scene(vertexShader, fragmentShader);
        const Disposal disposal{scene};
        scene.debugContext = true;
        ASSERT_TRUE(scene.createMainWindow());
        ASSERT_NO_THROW(scene.createGL3Context());
        const std::vector<std::string> made = linesWrittenBy([] {
            invalidOperation();
            invalidOperation();
        });
        ASSERT_EQ(made.size(), 1u);
        // What is no program: the driver's error alone.
        const std::vector<std::string> noProgram = linesWrittenBy([] { glGetUniformLocation(0, "colour"); });
        EXPECT_EQ(noProgram.size(), 1u);
        EXPECT_EQ(errorLines(noProgram), noProgram);
        EXPECT_EQ(linesWrittenBy([&scene] { scene.teardownGL(); }),
                  std::vector<std::string>{made[0] + " (repeated 1 times)"});
        EXPECT_EQ(scene.debugOutput, nullptr);
    }
    NewcomerScene scene(vertexShader, fragmentShader);
    const Disposal disposal{scene};
    ASSERT_TRUE(scene.createMainWindow());
    ASSERT_NO_THROW(scene.createGL3Context());
    EXPECT_EQ(scene.debugOutput, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_DEBUG_OUTPUT));
    EXPECT_EQ(linesWrittenBy([&scene] {
                  scene.init(0, nullptr);
                  uniformNameMisspelt(scene);
                  invalidOperation();
                  scene.checkGLErrors("init");
              }),
              std::vector<std::string>{});
    EXPECT_EQ(procAddress(pfnGetUniformLocation), wglGetProcAddress("glGetUniformLocation"));
    EXPECT_TRUE(scene.messagesSeen.empty());
}

// A throw of the scene's hook is never thrown into the driver: it ends the
// run once its step has returned, as a GL error does with stopOnGLError.
TEST(DebugOutput, AThrowOfTheScenesHookEndsTheRunOnceItsStepHasReturned)
{
    ScriptedScene scene;
    const Disposal disposal{scene};
    scene.debugContext = true;
    scene.frames = 2;
    scene.during = [](const std::string& step, int) {
        if (step == "update")
            invalidEnum();
    };
    scene.leaveOut = [](const DebugMessage& message) -> bool {
        throw std::runtime_error("the scene stops in " + message.step);
    };
    ASSERT_TRUE(scene.createMainWindow());
    ASSERT_NO_THROW(scene.createGL3Context());
    WrittenLines lines;
    EXPECT_EQ(stepLikeRun(scene), "the scene stops in update");
    EXPECT_EQ(scene.stepsReturned, (std::vector<std::string>{"init", "update", "shutdown"}));
    EXPECT_EQ(lines.finish(), std::vector<std::string>{});
}

// The box lists the other messages of the error's own step, the latest ten
// of them, each once; none of the step before.
TEST(DebugOutput, TheBoxListsTheLatestOtherMessagesOfTheErrorsOwnStep)
{
    GL3Application application;
    const Disposal disposal{application};
    application.stopOnGLError = true;
    ASSERT_TRUE(application.createMainWindow());
    ASSERT_NO_THROW(application.createGL3Context());
    const PFNGLDEBUGMESSAGEINSERTPROC insert = messageInsert();
    ASSERT_NE(insert, nullptr);
    const auto message = [insert](GLenum type, const std::string& text) {
        insert(GL_DEBUG_SOURCE_APPLICATION, type, 1, GL_DEBUG_SEVERITY_HIGH, -1, text.c_str());
    };
    const auto boxOf = [&application](const char* step) -> std::string {
        try
        {
            application.checkGLErrors(step);
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "";
    };
    std::vector<std::string> boxes;
    const std::vector<std::string> written = linesWrittenBy([&] {
        message(GL_DEBUG_TYPE_OTHER, "in init");
        boxes.push_back(boxOf("init"));
        message(GL_DEBUG_TYPE_PORTABILITY, "in update");
        message(GL_DEBUG_TYPE_ERROR, "the error in update");
        boxes.push_back(boxOf("update"));
        for (int i = 1; i <= 12; ++i)
            message(GL_DEBUG_TYPE_PERFORMANCE, "in render " + std::to_string(i));
        message(GL_DEBUG_TYPE_PERFORMANCE, "in render 12");
        message(GL_DEBUG_TYPE_ERROR, "the error in render");
        boxes.push_back(boxOf("render"));
    });
    EXPECT_EQ(written.size(), 16u);
    std::string inRender =
        "An OpenGL error stopped the run in render:\nthe error in render\n\nBefore it in render:";
    for (int i = 3; i <= 12; ++i)
        inRender += "\nin render " + std::to_string(i);
    EXPECT_EQ(boxes, (std::vector<std::string>{"",
                                               "An OpenGL error stopped the run in update:\nthe error in "
                                               "update\n\nBefore it in update:\nin update",
                                               inRender}));
}

}  // namespace
