#include "GraphicsTestSupport.h"
#include "ImportPatch.h"

#include "framework/FileBytes.h"
#include "framework/ShaderProgram.h"

#include <algorithm>
#include <memory>

#include <winioctl.h>

namespace
{
// GLSL 1.30 builds on every OpenGL 3 context the framework may get.
const std::string vertexSource = "#version 130\nin vec3 position;\nout vec2 coord;\nvoid main()\n{\n"
                                 "    coord = position.xy;\n    gl_Position = vec4(position, 1.0);\n}\n";
const std::string fragmentSource = "#version 130\nin vec2 coord;\nout vec4 colour;\nvoid main()\n{\n"
                                   "    colour = vec4(coord, 0.0, 1.0);\n}\n";
// An undeclared name is an error the compiler itself must find, so this source fails before any
// linking. The fragment source below fails in the same way.
const std::string brokenVertexSource =
    "#version 130\nvoid main()\n{\n    gl_Position = undeclaredPosition;\n}\n";
const std::string brokenFragmentSource =
    "#version 130\nout vec4 colour;\nvoid main()\n{\n    colour = undeclaredColour;\n}\n";
// coord is a vec2 where the vertex shader writes it: the stages do not link.
const std::string mismatchedFragmentSource =
    "#version 130\nin vec3 coord;\nout vec4 colour;\nvoid main()\n{\n"
    "    colour = vec4(coord, 1.0);\n}\n";

// A log as the driver hands it out: up to its terminating NUL.
std::string logUpToNul(GLuint object, decltype(&glGetShaderiv) getParameter,
                       decltype(&glGetShaderInfoLog) getLog)
{
    GLint capacity = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &capacity);
    // One element more than reported keeps the buffer non-empty. With a reported length of 0 it
    // holds a single NUL, getLog has no room to write, and the result is an empty string.
    std::vector<GLchar> buffer(std::size_t(capacity) + 1, '\0');
    getLog(object, capacity, nullptr, buffer.data());
    return std::string(buffer.data());
}

// Hands back the shader whether or not it compiled, as the callers want the log of a failure too.
// The caller deletes it. The null length array makes the driver read the source up to its NUL.
GLuint compiledShader(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Gives the log a test expects, found without the framework's shader loading. It needs the current
// context of the fixture.
std::string driverCompileLog(GLenum stage, const std::string& source)
{
    const GLuint shader = compiledShader(stage, source);
    const std::string log = logUpToNul(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return log;
}

std::string driverLinkLog(const std::string& vertex, const std::string& fragment)
{
    const GLuint program = glCreateProgram();
    const GLuint shaders[] = {compiledShader(GL_VERTEX_SHADER, vertex),
                              compiledShader(GL_FRAGMENT_SHADER, fragment)};
    for (GLuint shader : shaders)
    {
        // Deleting an attached shader only marks it. The program keeps both alive through the
        // link, and deleting the program then frees them as well.
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    const std::string log = logUpToNul(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return log;
}

// The framework's loader holds neither of these two.
std::vector<GLuint> attachedShaders(GLuint program)
{
    const auto getAttachedShaders = driverEntryPoint<PFNGLGETATTACHEDSHADERSPROC>("glGetAttachedShaders");
    // Two places are enough for the programs built here, which have one vertex and one fragment
    // shader. count tells how many were filled in.
    GLuint shaders[2] = {};
    GLsizei count = 0;
    getAttachedShaders(program, 2, &count, shaders);
    return std::vector<GLuint>(shaders, shaders + count);
}

std::string attachedShaderSource(GLuint program, GLenum stage)
{
    const auto getShaderSource = driverEntryPoint<PFNGLGETSHADERSOURCEPROC>("glGetShaderSource");
    for (GLuint shader : attachedShaders(program))
    {
        GLint type = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        if (GLenum(type) != stage)
            continue;
        // The reported capacity counts the closing NUL, while the length that getShaderSource
        // returns does not: a source of 10 characters gives 11 and 10. The result is cut to the
        // returned length.
        GLint capacity = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &capacity);
        std::vector<GLchar> buffer(std::size_t(capacity) + 1, '\0');
        GLsizei length = 0;
        getShaderSource(shader, capacity, &length, buffer.data());
        return std::string(buffer.data(), std::size_t(length));
    }
    ADD_FAILURE() << "no shader of that stage is attached";
    return std::string();
}

// Each test gets a new fixture object and with it a new folder. The folder is a member, so it
// exists before SetUp makes the context and is removed only after TearDown has released it.
class ShaderProgramTest : public GLContextTest
{
protected:
    // The path of a file holding source, or of no file at all when source is null.
    std::string shaderFile(const std::string& name, const std::string* source) const
    {
        return source ? folder.write(name, *source) : folder.path(name);
    }

    TempFolder folder;
};

// The step at which a build is meant to fail. It decides which of the two messages is expected to
// change and which driver log must end it.
enum class Failure
{
    VertexCompile,
    FragmentCompile,
    Link
};

struct FailureCase
{
    const char* name;
    const std::string* vertex;    // null: no such file
    const std::string* fragment;  // null: no such file
    Failure failure;
};

// Stands for the source of a file that does not exist: the expected message then ends with the log
// the driver gives for compiling this string.
const std::string noSource;

const FailureCase failureCases[] = {
    // The fragment file does not exist: opening it would not change the message.
    {"BrokenVertexShader", &brokenVertexSource, nullptr, Failure::VertexCompile},
    {"MissingVertexFile", nullptr, &fragmentSource, Failure::VertexCompile},
    {"BrokenFragmentShader", &vertexSource, &brokenFragmentSource, Failure::FragmentCompile},
    {"MissingFragmentFile", &vertexSource, nullptr, Failure::FragmentCompile},
    {"VaryingTypesDiffer", &vertexSource, &mismatchedFragmentSource, Failure::Link},
};

// The parameter comes in through WithParamInterface because ShaderProgramTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ShaderFailureTest : public ShaderProgramTest, public ::testing::WithParamInterface<FailureCase>
{
};

// The message of the failure replaces the earlier one of its kind, ends with
// the driver's log and leaves the other kind's message alone.
TEST_P(ShaderFailureTest, LeavesTheWholeMessageEndingWithTheDriversLog)
{
    const FailureCase& c = GetParam();
    const std::string vertexPath = shaderFile("shader.vert", c.vertex);
    const std::string fragmentPath = shaderFile("shader.frag", c.fragment);
    const std::string vertex = c.vertex ? *c.vertex : noSource;
    const std::string fragment = c.fragment ? *c.fragment : noSource;
    app.compileError = "earlier compile message";
    app.linkError = "earlier link message";

    EXPECT_EQ(0u, app.loadShaderProgram(vertexPath.c_str(), fragmentPath.c_str()));

    std::string expected;
    std::string log;
    if (c.failure == Failure::Link)
    {
        // The same two sources are compiled and linked once more, outside the framework, to get
        // the log. The whole message is compared, paths and headings included.
        log = driverLinkLog(vertex, fragment);
        expected = "Error linking GLSL shaders into a shader program.\nGLSL vertex shader: '" + vertexPath +
                   "'\nGLSL fragment shader: '" + fragmentPath + "'\n\nProgram info log:\n" + log;
        EXPECT_EQ(expected, app.getLinkError());
        EXPECT_EQ("earlier compile message", app.getCompileError());
    }
    else
    {
        const bool vertexFailed = c.failure == Failure::VertexCompile;
        log = vertexFailed ? driverCompileLog(GL_VERTEX_SHADER, vertex)
                           : driverCompileLog(GL_FRAGMENT_SHADER, fragment);
        const std::string stage = vertexFailed ? "vertex" : "fragment";
        const std::string path = vertexFailed ? vertexPath : fragmentPath;
        expected = "Error compiling GLSL " + stage + " shader: '" + path + "'\n\nShader info log:\n" + log;
        EXPECT_EQ(expected, app.getCompileError());
        EXPECT_EQ("earlier link message", app.getLinkError());
    }
    // If both logs were empty, the comparison above would still pass without showing that the
    // driver's text reaches the message.
    EXPECT_FALSE(log.empty()) << "the driver explains the failure";
    // GL's log length counts the closing NUL. A message that took it along would differ from
    // expected, which must itself hold none for the comparison to show that.
    EXPECT_EQ(std::string::npos, expected.find('\0'));
}

INSTANTIATE_TEST_SUITE_P(Builds, ShaderFailureTest, ::testing::ValuesIn(failureCases), CaseName());

TEST_F(ShaderProgramTest, SuccessKeepsEarlierMessagesAndHandsOverTheShaders)
{
    app.compileError = "earlier compile message";
    app.linkError = "earlier link message";

    // The strings returned by write live until the end of this full expression, so both c_str()
    // pointers stay valid throughout the call.
    const GLuint program = app.loadShaderProgram(folder.write("good.vert", vertexSource).c_str(),
                                                 folder.write("good.frag", fragmentSource).c_str());

    ASSERT_NE(0u, program);
    EXPECT_EQ("earlier compile message", app.getCompileError());
    EXPECT_EQ("earlier link message", app.getLinkError());
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);
    // Both shaders are already deleted and live on only through the program.
    const std::vector<GLuint> shaders = attachedShaders(program);
    ASSERT_EQ(2u, shaders.size());
    for (GLuint shader : shaders)
    {
        GLint deleted = GL_FALSE;
        glGetShaderiv(shader, GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(GL_TRUE, deleted) << "shader " << shader;
    }
    // This also frees the two shaders, which were marked for deletion and held only by their
    // attachment.
    glDeleteProgram(program);
}

// With the debug output on, the driver's messages and a debugger can name
// the program and its shaders by their files; a label longer than the driver
// takes keeps its end, with the file name, and makes no error.
TEST_F(ShaderProgramTest, ProgramAndShadersAreLabelledWithTheirFiles)
{
    const std::string vertexPath = folder.write("labelled.vert", vertexSource);
    const std::string fragmentPath = folder.write("labelled.frag", fragmentSource);

    const GLuint program = app.loadShaderProgram(vertexPath.c_str(), fragmentPath.c_str());

    ASSERT_NE(0u, program);
    EXPECT_EQ(vertexPath + " + " + fragmentPath, objectLabel(GL_PROGRAM, program));
    std::vector<std::string> shaderLabels;
    for (GLuint shader : attachedShaders(program))
        shaderLabels.push_back(objectLabel(GL_SHADER, shader));
    std::sort(shaderLabels.begin(), shaderLabels.end());
    EXPECT_EQ((std::vector<std::string>{fragmentPath, vertexPath}), shaderLabels);

    GLint maxLength = 0;
    glGetIntegerv(GL_MAX_LABEL_LENGTH, &maxLength);
    const std::string longPath = std::string(static_cast<std::size_t>(maxLength), 'x') + "\\long.frag";
    labelGLObject(GL_PROGRAM, program, longPath);
    EXPECT_EQ(longPath.substr(longPath.size() - static_cast<std::size_t>(maxLength - 1)),
              objectLabel(GL_PROGRAM, program));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    glDeleteProgram(program);
}

// Turns each "\n" into "\r\n", so "a\nb" becomes "a\r\nb". The text must have plain line ends: an
// existing "\r\n" would come out as "\r\r\n". TempFolder writes in binary mode, so the file gets
// exactly these bytes.
std::string withCrlf(const std::string& text)
{
    std::string converted;
    for (char c : text)
        converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}

// Holds a file open for writing, letting others only read it, as an editor
// does while it saves; closed at the end of the scope.
class FileHeldForWriting
{
public:
    // FILE_SHARE_READ lets others open the file for reading, but Windows also checks the other way
    // round: a reader succeeds only if its own share mode allows the writing that is already going
    // on here.
    explicit FileHeldForWriting(const std::string& path)
        : file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL))
    {
        // EXPECT_NE, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_NE(INVALID_HANDLE_VALUE, file) << path << " not held open";
    }
    ~FileHeldForWriting() { CloseHandle(file); }
    // A copy would close the same handle a second time.
    FileHeldForWriting(const FileHeldForWriting&) = delete;
    FileHeldForWriting& operator=(const FileHeldForWriting&) = delete;

private:
    HANDLE file;
};

struct SourceCase
{
    const char* name;
    std::string vertexFile;
    std::string fragmentFile;
    std::string vertexSeen;  // what the driver holds as the sources
    std::string fragmentSeen;
    bool heldForWriting;  // both files held open by an editor that is saving
};

// The strings are built at start-up from the sources defined above, which are already constructed
// by then. In the NUL case the vertex file goes on with text that is no GLSL, so passing it to the
// compiler would break the build. The fragment file ends in two NULs, of which none may reach the
// driver's copy.
const SourceCase sourceCases[] = {
    {"CrlfLineEnds", withCrlf(vertexSource), withCrlf(fragmentSource), withCrlf(vertexSource),
     withCrlf(fragmentSource), false},
    {"NulEndsTheSource", vertexSource + '\0' + "not GLSL at all {", fragmentSource + '\0' + '\0',
     vertexSource, fragmentSource, false},
    {"HeldOpenForWritingByAnEditor", vertexSource, fragmentSource, vertexSource, fragmentSource, true},
};

class ShaderSourceTest : public ShaderProgramTest, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(ShaderSourceTest, DriverGetsTheFileBytesUpToTheFirstNul)
{
    const SourceCase& c = GetParam();
    const std::string vertexPath = folder.write("bytes.vert", c.vertexFile);
    const std::string fragmentPath = folder.write("bytes.frag", c.fragmentFile);
    // Pointers, because the holder can be neither copied nor moved into a vector. They live to the
    // end of the test body, so the files stay held during the load and are closed before the
    // folder deletes them.
    std::vector<std::unique_ptr<FileHeldForWriting>> editors;
    if (c.heldForWriting)
        for (const std::string* path : {&vertexPath, &fragmentPath})
            editors.push_back(std::make_unique<FileHeldForWriting>(*path));

    const GLuint program = app.loadShaderProgram(vertexPath.c_str(), fragmentPath.c_str());

    ASSERT_NE(0u, program) << app.getCompileError() << app.getLinkError();
    EXPECT_EQ(c.vertexSeen, attachedShaderSource(program, GL_VERTEX_SHADER));
    EXPECT_EQ(c.fragmentSeen, attachedShaderSource(program, GL_FRAGMENT_SHADER));
    glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Files, ShaderSourceTest, ::testing::ValuesIn(sourceCases), CaseName());

// While it lives, records which shaders and programs are created and
// deleted, in order, and passes every call on to the driver.
class ObjectCallRecorder
{
public:
    // The swaps are made first and the driver's addresses filled in afterwards. That order works
    // because no GL object call comes between them. The addresses are asked of the driver, not
    // read from the swapped pointers, which by now lead to the recorders.
    ObjectCallRecorder()
        : createShaderSwap(pfnCreateShader, recordCreateShader),
          deleteShaderSwap(pfnDeleteShader, recordDeleteShader),
          createProgramSwap(pfnCreateProgram, recordCreateProgram),
          deleteProgramSwap(pfnDeleteProgram, recordDeleteProgram)
    {
        events.clear();
        shaderKinds.clear();
        createShader = driverEntryPoint<PFNGLCREATESHADERPROC>("glCreateShader");
        deleteShader = driverEntryPoint<PFNGLDELETESHADERPROC>("glDeleteShader");
        createProgram = driverEntryPoint<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
        deleteProgram = driverEntryPoint<PFNGLDELETEPROGRAMPROC>("glDeleteProgram");
    }

    // Static, as the recorders are plain functions without an object. The list therefore outlives
    // the recorder and is read after its scope; the next recorder empties it. Two recorders at
    // once would share it.
    static std::vector<std::string> events;

private:
    static std::string kindOf(GLuint shader)
    {
        for (const auto& known : shaderKinds)
            if (known.first == shader)
                return known.second;
        return "unknown shader";
    }
    static GLuint APIENTRY recordCreateShader(GLenum stage)
    {
        // The driver goes first here, because its number for the shader is what the later delete
        // is matched by. Every stage other than GL_VERTEX_SHADER is noted as a fragment shader.
        const GLuint shader = createShader(stage);
        shaderKinds.emplace_back(shader, stage == GL_VERTEX_SHADER ? "vertex shader" : "fragment shader");
        events.push_back("create " + kindOf(shader));
        return shader;
    }
    static void APIENTRY recordDeleteShader(GLuint shader)
    {
        // Noted before the call is passed on. A number that was not created under this recorder
        // comes out as "unknown shader", which matches no expected list.
        events.push_back("delete " + kindOf(shader));
        deleteShader(shader);
    }
    static GLuint APIENTRY recordCreateProgram()
    {
        events.push_back("create program");
        return createProgram();
    }
    static void APIENTRY recordDeleteProgram(GLuint program)
    {
        events.push_back("delete program");
        deleteProgram(program);
    }

    static std::vector<std::pair<GLuint, std::string>> shaderKinds;
    static PFNGLCREATESHADERPROC createShader;
    static PFNGLDELETESHADERPROC deleteShader;
    static PFNGLCREATEPROGRAMPROC createProgram;
    static PFNGLDELETEPROGRAMPROC deleteProgram;

    // Their destructors put the loader's pointers back, so recording stops when the recorder goes
    // out of scope.
    const PointerSwap<PFNGLCREATESHADERPROC> createShaderSwap;
    const PointerSwap<PFNGLDELETESHADERPROC> deleteShaderSwap;
    const PointerSwap<PFNGLCREATEPROGRAMPROC> createProgramSwap;
    const PointerSwap<PFNGLDELETEPROGRAMPROC> deleteProgramSwap;
};
std::vector<std::string> ObjectCallRecorder::events;
std::vector<std::pair<GLuint, std::string>> ObjectCallRecorder::shaderKinds;
PFNGLCREATESHADERPROC ObjectCallRecorder::createShader;
PFNGLDELETESHADERPROC ObjectCallRecorder::deleteShader;
PFNGLCREATEPROGRAMPROC ObjectCallRecorder::createProgram;
PFNGLDELETEPROGRAMPROC ObjectCallRecorder::deleteProgram;

// Two sources and the exact sequence of creations and deletions that loading them must cause.
struct ObjectCase
{
    const char* name;
    const std::string* vertex;
    const std::string* fragment;
    std::vector<std::string> events;
};

// The lists show how far each build gets. A failed vertex shader means no fragment shader is
// created, though its file is good; a failed fragment shader means no program is. After a link the
// shaders are deleted before the program, and on success the program is left to the caller, so the
// list has no "delete program".
const ObjectCase objectCases[] = {
    {"VertexCompileFails",
     &brokenVertexSource,
     &fragmentSource,
     {"create vertex shader", "delete vertex shader"}},
    {"FragmentCompileFails",
     &vertexSource,
     &brokenFragmentSource,
     {"create vertex shader", "create fragment shader", "delete vertex shader", "delete fragment shader"}},
    {"LinkFails",
     &vertexSource,
     &mismatchedFragmentSource,
     {"create vertex shader", "create fragment shader", "create program", "delete vertex shader",
      "delete fragment shader", "delete program"}},
    {"Succeeds",
     &vertexSource,
     &fragmentSource,
     {"create vertex shader", "create fragment shader", "create program", "delete vertex shader",
      "delete fragment shader"}},
};

class ShaderObjectTest : public ShaderProgramTest, public ::testing::WithParamInterface<ObjectCase>
{
};

TEST_P(ShaderObjectTest, DeletesWhatItCreatedAndHandsOverOnlyTheProgram)
{
    const ObjectCase& c = GetParam();
    const std::string vertexPath = shaderFile("objects.vert", c.vertex);
    const std::string fragmentPath = shaderFile("objects.frag", c.fragment);
    GLuint program = 0;
    {
        // The scope ends recording right after the load, so the glDeleteProgram below goes to the
        // driver without adding an event.
        const ObjectCallRecorder recorder;
        program = app.loadShaderProgram(vertexPath.c_str(), fragmentPath.c_str());
    }

    EXPECT_EQ(c.events, ObjectCallRecorder::events);
    if (program != 0)
        glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Builds, ShaderObjectTest, ::testing::ValuesIn(objectCases), CaseName());

// A driver whose info log is empty, reporting a log length of 0 or of 1 (the
// NUL alone); everything else goes to the real driver.
struct EmptyLogDriver
{
    static GLint reportedLength;
    static PFNGLGETSHADERIVPROC getShaderiv;

    static void APIENTRY getParameter(GLuint shader, GLenum name, GLint* value)
    {
        // Only the log length is made up. The compile status still comes from the driver, so the
        // broken source is reported as failed and the log is asked for.
        if (name == GL_INFO_LOG_LENGTH)
            *value = reportedLength;
        else
            getShaderiv(shader, name, value);
    }
    static void APIENTRY getLog(GLuint, GLsizei bufferSize, GLsizei* length, GLchar* log)
    {
        // A buffer size of 0 leaves no room even for the NUL, so log is left untouched then. GL
        // lets the caller pass null for length.
        if (bufferSize > 0)
            log[0] = '\0';
        if (length)
            *length = 0;
    }
};
GLint EmptyLogDriver::reportedLength;
PFNGLGETSHADERIVPROC EmptyLogDriver::getShaderiv;

class EmptyShaderLogTest : public ShaderProgramTest, public ::testing::WithParamInterface<GLint>
{
};

TEST_P(EmptyShaderLogTest, MessageEndsWithTheLogHeading)
{
    const std::string vertexPath = folder.write("quiet.vert", brokenVertexSource);
    // Both statics are set before the pointers are swapped, since getParameter depends on them
    // from its first call.
    EmptyLogDriver::reportedLength = GetParam();
    EmptyLogDriver::getShaderiv = driverEntryPoint<PFNGLGETSHADERIVPROC>("glGetShaderiv");
    {
        const PointerSwap<PFNGLGETSHADERIVPROC> getShaderiv(pfnGetShaderiv, EmptyLogDriver::getParameter);
        const PointerSwap<PFNGLGETSHADERINFOLOGPROC> getShaderInfoLog(pfnGetShaderInfoLog,
                                                                      EmptyLogDriver::getLog);
        // The fragment file is not written: the vertex shader fails first, and the expected
        // message speaks of that stage alone.
        EXPECT_EQ(0u, app.loadShaderProgram(vertexPath.c_str(), folder.path("unused.frag").c_str()));
    }

    // The message must stop at the heading's line end. A NUL copied because the driver reported
    // length 1 would make the string one character longer and fail here.
    EXPECT_EQ("Error compiling GLSL vertex shader: '" + vertexPath + "'\n\nShader info log:\n",
              app.getCompileError());
}

INSTANTIATE_TEST_SUITE_P(ReportedLengths, EmptyShaderLogTest, ::testing::Values(0, 1));
}  // namespace

namespace
{
// A file of the given length: a line of text, then a hole that takes no
// disk space where the file system has sparse files.
std::string sparseFile(const std::string& path, unsigned long long length)
{
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, file) << path;
    // DeviceIoControl requires somewhere to put the byte count when it is called without an
    // OVERLAPPED, even though nothing is returned.
    DWORD ignored = 0;
    // Without sparse files the file still comes to its length, on disk.
    DeviceIoControl(file, FSCTL_SET_SPARSE, NULL, 0, NULL, 0, &ignored, NULL);
    const char text[] = "void main() {}\n";
    DWORD written = 0;
    // The count leaves out the literal's NUL, so 15 bytes are written.
    EXPECT_TRUE(WriteFile(file, text, sizeof(text) - 1, &written, NULL));
    LARGE_INTEGER end = {};
    // The 64-bit position carries lengths beyond 4 GiB. Setting the end of the file there extends
    // it, and the part after the text reads as zeros.
    end.QuadPart = static_cast<LONGLONG>(length);
    EXPECT_TRUE(SetFilePointerEx(file, end, NULL, FILE_BEGIN) && SetEndOfFile(file)) << path;
    // The file was opened without sharing, so it must be closed before the code under test can
    // read it.
    CloseHandle(file);
    return path;
}

class UnholdableShaderFileTest : public ShaderProgramTest,
                                 public ::testing::WithParamInterface<unsigned long long>
{
};

// A 32-bit process cannot hold such a file: 3 GiB is more than a text of
// its memory can have, and 4 GiB and more does not even fit its size type,
// where a length cut to 32 bits would read the file's first bytes.
TEST_P(UnholdableShaderFileTest, ReadsAsAFileThatCannotBeOpened)
{
    if (sizeof(void*) > 4)
        GTEST_SKIP() << "a 64-bit process can hold the file; reading gigabytes proves nothing here";
    const std::string path = sparseFile(folder.path("huge.vert"), GetParam());

    const GLuint shader = createShaderFromFile(path.c_str(), GL_VERTEX_SHADER);
    GLint sourceLength = -1;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
    glDeleteShader(shader);
    // Drivers may report an empty source as 0, or as 1 when they count the NUL; anything longer
    // means that bytes of the file got through.
    EXPECT_LE(sourceLength, 1) << "the source is not empty";

    // The fragment file is a good one, so the failure can come only from the vertex file. Its
    // message must end with the log for an empty source, as for a missing file.
    EXPECT_EQ(0u, app.loadShaderProgram(path.c_str(), folder.write("good.frag", fragmentSource).c_str()));
    EXPECT_EQ("Error compiling GLSL vertex shader: '" + path + "'\n\nShader info log:\n" +
                  driverCompileLog(GL_VERTEX_SHADER, noSource),
              app.getCompileError());
}

// Cut to 32 bits, the second length is 16: the 15 bytes of text and one zero. Such a read would
// give the driver a real source, which the length check in the test catches.
INSTANTIATE_TEST_SUITE_P(Lengths, UnholdableShaderFileTest, ::testing::Values(3ull << 30, (4ull << 30) + 16));
}  // namespace

namespace
{
// Every byte value, NUL and line ends among them, in an order that repeats
// only every 256 bytes.
std::string everyByteValue(std::size_t length)
{
    std::string bytes(length, '\0');
    // 167 is odd and so shares no factor with 256: the values run through all 256 before they
    // repeat. They begin 13, 180, 91 (347 less 256).
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 167 + 13) % 256);
    return bytes;
}

struct PieceCase
{
    const char* name;
    std::size_t length;
    std::size_t piece;
};

// 21 bytes end exactly at the end of a third piece, while 23 leave a part of 2. The last row gives
// 24 pieces and a part of 1627. Neither 7 nor 4099 is a multiple of 256, so a piece put in its
// neighbour's place does not match the pattern.
const PieceCase pieceCases[] = {
    {"ShorterThanAPiece", 5, 7},
    {"OnePiece", 7, 7},
    {"ThreePieces", 21, 7},
    {"ThreePiecesAndAPart", 23, 7},
    {"ManyPiecesAndAPart", 100003, 4099},
};

class FileBytesTest : public ::testing::TestWithParam<PieceCase>
{
protected:
    TempFolder folder;
};

TEST_P(FileBytesTest, ReadsEveryByteWhateverThePieceSize)
{
    const PieceCase& c = GetParam();
    const std::string written = everyByteValue(c.length);
    const std::string path = folder.write("pieces.bin", written);

    const std::string read = fileBytes(path.c_str(), c.piece);

    // Fatal on purpose: std::mismatch below walks read for as long as written lasts and would run
    // past the end of a shorter string.
    ASSERT_EQ(written.size(), read.size());
    const auto difference = std::mismatch(written.begin(), written.end(), read.begin());
    // Naming the first wrong position keeps the report short; comparing the strings directly could
    // print 100003 bytes.
    EXPECT_TRUE(difference.first == written.end())
        << "first wrong byte at " << (difference.first - written.begin());
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileBytesTest, ::testing::ValuesIn(pieceCases), CaseName());

// A file that another handle cuts short between the size fileBytes takes and
// its first read, as an editor that saves by truncating first may do.
struct ShrinkingFile
{
    std::string path;
    DWORD keptBytes = 0;
    unsigned reads = 0;
    unsigned readsAllowed = 0;  // past them a read fails, ending any loop
};

ShrinkingFile* shrinking = nullptr;
decltype(&ReadFile) systemReadFile = nullptr;

// The program's ReadFile, through its import table: cuts the file short at
// the first call, then reads.
BOOL WINAPI readShrinkingFile(HANDLE file, LPVOID buffer, DWORD wanted, LPDWORD got, LPOVERLAPPED overlapped)
{
    if (++shrinking->reads == 1)
    {
        const HANDLE cutter =
            CreateFileA(shrinking->path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        EXPECT_NE(INVALID_HANDLE_VALUE, cutter);
        EXPECT_NE(INVALID_SET_FILE_POINTER,
                  SetFilePointer(cutter, LONG(shrinking->keptBytes), NULL, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(cutter));
        CloseHandle(cutter);
    }
    if (shrinking->reads > shrinking->readsAllowed)
    {
        *got = 0;
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    return systemReadFile(file, buffer, wanted, got, overlapped);
}

// A read that gives no bytes is the file's end: without it, the read of a
// file that shrank would ask again for ever.
TEST_P(FileBytesTest, FileCutShortWhileReadEndsAtItsNewEnd)
{
    const PieceCase& c = GetParam();
    const std::string written = everyByteValue(c.length);
    ShrinkingFile file{folder.write("shrinking.bin", written), DWORD(c.length / 2)};
    const std::size_t piecesKept = (file.keptBytes + c.piece - 1) / c.piece;
    file.readsAllowed = unsigned(piecesKept + 1) + 10;
    shrinking = &file;
    const ImportPatch patch("kernel32.dll", "ReadFile", reinterpret_cast<const void*>(&readShrinkingFile));
    ASSERT_TRUE(patch.applied()) << "the program does not import ReadFile";
    systemReadFile = patch.original<decltype(&ReadFile)>();

    const std::string read = fileBytes(file.path.c_str(), c.piece);

    EXPECT_LE(file.reads, piecesKept + 1)
        << "reads of a file of " << file.keptBytes << " bytes, " << c.piece << " at a time";
    ASSERT_GE(read.size(), std::size_t(file.keptBytes));
    EXPECT_EQ(written.substr(0, file.keptBytes), read.substr(0, file.keptBytes));
}

// The handles the process holds among the lowest handle values, which the
// system hands out first. Wine answers GetProcessHandleCount with 0, so each
// value is asked about instead.
unsigned openHandleCount()
{
    unsigned count = 0;
    // Handle values are multiples of 4, so this asks about 2048 of them, from 4 to 8192.
    // GetHandleInformation fails for a value that is not an open handle, and such a value is not
    // counted.
    for (ULONG_PTR value = 4; value <= 4 * 2048; value += 4)
    {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

// Each read closes the file it opened: a program that rebuilds its shaders
// keeps its handle count.
TEST_F(ShaderProgramTest, ReadingAShaderAgainAndAgainKeepsTheHandleCount)
{
    const std::string path = folder.write("again.vert", vertexSource);
    const auto readShader = [&path] { glDeleteShader(createShaderFromFile(path.c_str(), GL_VERTEX_SHADER)); };
    // One read before counting, so that handles opened once and kept, by the driver or the
    // runtime, are already in the first count.
    readShader();
    const unsigned before = openHandleCount();

    // With one handle left open per read, the second count would be far above the first, beyond
    // what chance could explain.
    const unsigned reads = 200;
    for (unsigned i = 0; i < reads; ++i)
        readShader();

    const unsigned after = openHandleCount();
    EXPECT_EQ(before, after) << "handles before and after " << reads << " reads";
}
}  // namespace
