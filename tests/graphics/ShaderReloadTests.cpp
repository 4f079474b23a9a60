/*
 * Tests the rebuilding of GL programs from shader files edited while they are in use, and the two
 * parts it rests on: turning driver logs into lines that name a file, and noticing that a folder
 * changed. The log and folder tests are plain tests, while the rest share a fixture that owns a
 * temporary folder and puts a reload into the application before a program is loaded. Such a test
 * loads a program from two files, writes new text over them, polls the reload as a frame loop
 * would, and then asks GL about the same program name. Two tests put a function of their own in
 * front of a GL entry point to reach moments that file edits alone would not reach dependably.
 */
#include "GraphicsTestSupport.h"

#include "framework/FolderWatch.h"
#include "framework/ShaderLog.h"
#include "framework/ShaderReload.h"

#include <fstream>
#include <functional>
#include <memory>

namespace
{
// One raw driver log and the exact lines it must become. The expected lines carry no line ends.
struct LogCase
{
    const char* name;
    std::string log;
    std::vector<std::string> lines;
};

const LogCase logCases[] = {
    {"Mesa",
     "0:10(2): error: syntax error, unexpected IDENTIFIER\n",
     {"Shaders/x.frag:10: error: syntax error, unexpected IDENTIFIER"}},
    {"MesaSeveralWithCrlfAndBlankLines",
     "0:3(7): warning: unused\r\n\r\n0:12(1): error: `y' undeclared\r\n",
     {"Shaders/x.frag:3: warning: unused", "Shaders/x.frag:12: error: `y' undeclared"}},
    {"LineAndParenthesis",
     "0(14) : error C1008: undefined variable \"y\"",
     {"Shaders/x.frag:14: error C1008: undefined variable \"y\""}},
    {"KindFirst",
     "ERROR: 0:8: '' : syntax error\nWARNING: 0:2: extension not supported\n",
     {"Shaders/x.frag:8: error: '' : syntax error", "Shaders/x.frag:2: warning: extension not supported"}},
    {"NoPlace",
     "error: linking with uncompiled shader",
     {"Shaders/x.frag: error: linking with uncompiled shader"}},
    {"PlaceWithoutMessage", "0:10(2)", {"Shaders/x.frag: 0:10(2)"}},
    {"Empty", "", {}},
};

class ShaderLogTest : public ::testing::TestWithParam<LogCase>
{
};

TEST_P(ShaderLogTest, EachMessageIsALineThatBeginsWithTheFileAndItsLine)
{
    // Whole vectors are compared, so a blank line passed through as a message fails the case just
    // as a wrong text does.
    EXPECT_EQ(GetParam().lines, shaderLogLines("Shaders/x.frag", GetParam().log));
}

INSTANTIATE_TEST_SUITE_P(Logs, ShaderLogTest, ::testing::ValuesIn(logCases), CaseName());

TEST(ShaderLog, NamesFilesWithForwardSlashesAndProgramMessagesWithBothFiles)
{
    EXPECT_EQ("Content/Shaders/phong_spot.frag", shaderFileName("Content\\Shaders\\phong_spot.frag"));
    // With two files the place 0:1(1) could belong to either, and the expected line leaves it
    // inside the message instead of turning it into a line number behind a file name.
    EXPECT_EQ((std::vector<std::string>{"a.vert, a.frag: error: 0:1(1): type mismatch"}),
              programLogLines("a.vert, a.frag", "error: 0:1(1): type mismatch\n"));
}

TEST(FolderWatch, FolderOfAPath)
{
    // A bare file name means the current folder, ".". For a file in a root the separator has to
    // stay: "C:" without it is the current folder of that drive on Windows, not its root.
    const struct
    {
        const char* path;
        const char* folder;
    } cases[] = {
        {"Content\\Shaders\\phong_spot.frag", "Content\\Shaders"},
        {"Shaders/cubes.vert", "Shaders"},
        {"cubes.vert", "."},
        {"\\cubes.vert", "\\"},
        {"C:\\cubes.vert", "C:\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, folderOf(c.path)) << c.path;
}

TEST(FolderWatch, AFolderThatDoesNotExistIsRefusedWithTheSystemsReason)
{
    FolderWatch watch;
    // The result is a Windows error code, and 0 means the watch is running, as the next test
    // expects. Either of the two codes is accepted for a missing path.
    const DWORD error = watch.watch("no such folder\\at all");
    EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) << error;
    // After a refused watch it must still be possible to ask, and the answer is no change.
    EXPECT_FALSE(watch.changed());
}

// Polls until the watch reports a change or the time is up. The watch is asked before the clock,
// so even a limit of 0 gets one look. A true result uses up the change: the next call waits for
// another one.
bool changedWithin(FolderWatch& watch, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!watch.changed())
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 0x20, which is 32 milliseconds.
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(5);
    }
    return true;
}

// Once it has said so, it says so again only for the next change: a
// notification left signalled would send the caller to the files each frame.
TEST(FolderWatch, SaysAFolderChangedOnceForEachChange)
{
    // Locals are destroyed in reverse order, so the watch goes before the folder it looks at.
    TempFolder folder;
    FolderWatch watch;
    // The file a.frag is not there yet; only its folder has to exist for the watch to start. The
    // test stops here on an error, since the waits below would mean nothing.
    ASSERT_EQ(0u, watch.watch(folderOf(folder.path("a.frag"))));
    EXPECT_FALSE(changedWithin(watch, 100));

    folder.write("a.frag", "first");
    EXPECT_TRUE(changedWithin(watch, 10000));
    // One save may signal more than once.
    Sleep(100);
    // The answer is dropped on purpose: this call only takes up a further signal of the same save,
    // so that the silence checked next is that of a folder nobody touches.
    watch.changed();
    EXPECT_FALSE(changedWithin(watch, 200));

    folder.write("a.frag", "second");
    EXPECT_TRUE(changedWithin(watch, 10000));
}

// GLSL 1.30. The vertex inputs and fragment outputs take their locations in
// the order they are declared, when nothing binds them (Mesa does so).
const std::string vertexSource = "#version 130\n"
                                 "in vec3 first;\n"
                                 "in vec3 second;\n"
                                 "in vec2 third;\n"
                                 "out vec4 colour;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    colour = vec4(first + second, third.x);\n"
                                 "    gl_Position = vec4(first, 1.0);\n"
                                 "}\n";
// Level is the uniform that marks this build. The reordered source has NewBuild in its place, so
// asking for either name tells which text a program was built from.
const std::string fragmentSource = "#version 130\n"
                                   "uniform float Level;\n"
                                   "in vec4 colour;\n"
                                   "out vec4 colourA;\n"
                                   "out vec4 colourB;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    colourA = colour * Level;\n"
                                   "    colourB = colour;\n"
                                   "}\n";
// The same names declared in the other order, and one more of each in front.
const std::string reorderedVertexSource = "#version 130\n"
                                          "in vec4 added;\n"
                                          "in vec2 third;\n"
                                          "in vec3 second;\n"
                                          "in vec3 first;\n"
                                          "out vec4 colour;\n"
                                          "void main()\n"
                                          "{\n"
                                          "    colour = vec4(first + second, third.x) + added;\n"
                                          "    gl_Position = vec4(first, 1.0);\n"
                                          "}\n";
// NewBuild has to be used in an output: a uniform that does not affect the result may be dropped
// by the linker, and its location would then be -1 even in the new build.
const std::string reorderedFragmentSource = "#version 130\n"
                                            "uniform float NewBuild;\n"
                                            "in vec4 colour;\n"
                                            "out vec4 extra;\n"
                                            "out vec4 colourB;\n"
                                            "out vec4 colourA;\n"
                                            "void main()\n"
                                            "{\n"
                                            "    colourA = colour * NewBuild;\n"
                                            "    colourB = colour;\n"
                                            "    extra = colour;\n"
                                            "}\n";
// Made before any test runs, so a text without from stays as it was (and the
// test that needs the change fails).
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is changed, so a name that stands twice in a shader takes two
    // calls. The text is a copy, and the caller's string stays as it was.
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// second and third are declared but unused: the program has no such inputs.
const std::string firstOnlyVertexSource =
    replaced(vertexSource, "vec4(first + second, third.x)", "vec4(first, 1.0)");
// An error in line 8 of each, and stages that do not fit together.
const std::string brokenVertexSource = "#version 130\n"
                                       "in vec3 first;\n"
                                       "out vec4 colour;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    colour = vec4(first, 1.0);\n"
                                       "    gl_Position = vec4(first, 1.0);\n"
                                       "    colour = undeclared;\n"
                                       "}\n";
const std::string brokenFragmentSource = "#version 130\n"
                                         "uniform float Level;\n"
                                         "in vec4 colour;\n"
                                         "out vec4 colourA;\n"
                                         "void main()\n"
                                         "{\n"
                                         "    colourA = colour * Level;\n"
                                         "    colourA = colour +;\n"
                                         "}\n";
// This compiles on its own. Only the link can fail, because the vertex shader hands over colour as
// a vec4 and this stage takes it as a vec2.
const std::string mismatchedFragmentSource = "#version 130\n"
                                             "in vec2 colour;\n"
                                             "out vec4 colourA;\n"
                                             "void main()\n"
                                             "{\n"
                                             "    colourA = vec4(colour, 0.0, 1.0);\n"
                                             "}\n";

// The places of the names the first sources declare. A name the program does not use has location
// -1, which compares like any other value.
struct Locations
{
    GLint first, second, third, colourA, colourB;

    bool operator==(const Locations& other) const
    {
        return first == other.first && second == other.second && third == other.third &&
               colourA == other.colourA && colourB == other.colourB;
    }
};

// Lets a failed comparison print the locations as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Locations& l)
{
    return out << "inputs " << l.first << " " << l.second << " " << l.third << ", outputs " << l.colourA
               << " " << l.colourB;
}

Locations locationsOf(GLuint program)
{
    // The values are in the order of the fields, so a new field needs its query at the same
    // position. The program must be linked, as GL raises an error for these queries otherwise.
    return {glGetAttribLocation(program, "first"), glGetAttribLocation(program, "second"),
            glGetAttribLocation(program, "third"), glGetFragDataLocation(program, "colourA"),
            glGetFragDataLocation(program, "colourB")};
}

bool startsWith(const std::string& text, const std::string& start)
{
    // A text shorter than start compares as different, so no length check is needed.
    return text.compare(0, start.size(), start) == 0;
}

// An application with its context and a shader reload, as run() makes them
// with reloadShaders on, and two shader files to edit.
class ShaderReloadTest : public GLContextTest
{
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        // This has to happen before a test loads anything. The tests never hand a program to the
        // reload themselves; it learns of them through the application's loadShaderProgram.
        app.shaderReload = std::make_unique<ShaderReload>();
    }

    // Writes both files and builds a program from them. The file names are fixed, so a second load
    // in one test overwrites the files of the first. A failed build is reported with the
    // application's messages, but the test goes on with 0. The caller deletes the program.
    GLuint load(const std::string& vertex, const std::string& fragment)
    {
        const GLuint program = app.loadShaderProgram(folder.write("reload.vert", vertex).c_str(),
                                                     folder.write("reload.frag", fragment).c_str());
        EXPECT_NE(0u, program) << app.compileError << app.linkError;
        return program;
    }

    // Asks the reload as the frame loop does, until a look finds what it
    // waits for or the time is up; what the looks did, together. seen keeps
    // what every look of the test did.
    ShaderReloadReport lookUntil(const std::function<bool(const ShaderReloadReport&)>& done,
                                 DWORD milliseconds)
    {
        ShaderReloadReport all;
        const DWORD start = GetTickCount();
        // The first look happens whatever the limit is, and the clock is read only after a look
        // that did not satisfy done.
        do
        {
            const ShaderReloadReport report = app.shaderReload->rebuildChangedPrograms();
            // The same report is added to the result of this call and to the record of the whole
            // test. They differ when a test looks several times, as the save tests do.
            for (ShaderReloadReport* kept : {&all, &seen})
            {
                kept->rebuilt.insert(kept->rebuilt.end(), report.rebuilt.begin(), report.rebuilt.end());
                kept->lines.insert(kept->lines.end(), report.lines.begin(), report.lines.end());
            }
            // done judges this one look, not the sum of them, so a failure reported earlier does
            // not end a wait for a rebuild.
            if (done(report))
                break;
            Sleep(5);
        } while (GetTickCount() - start < milliseconds);
        return all;
    }

    // The ten seconds are a limit and not a delay: the wait ends with the look that rebuilt
    // something, and looks that only wrote failure lines are passed over.
    ShaderReloadReport lookUntilRebuilt() { return lookUntil(rebuiltSomething, 10000); }
    ShaderReloadReport lookUntilLines() { return lookUntil(wroteLines, 10000); }
    // Uses up the whole time whatever the looks find, which is what a test needs to show that
    // nothing happens.
    ShaderReloadReport lookFor(DWORD milliseconds) { return lookUntil(never, milliseconds); }

    static bool rebuiltSomething(const ShaderReloadReport& report) { return !report.rebuilt.empty(); }
    static bool wroteLines(const ShaderReloadReport& report) { return !report.lines.empty(); }
    static bool never(const ShaderReloadReport&) { return false; }

    std::string vertexPath() const { return folder.path("reload.vert"); }
    std::string fragmentPath() const { return folder.path("reload.frag"); }

    TempFolder folder;
    // Grows with each look and is never cleared. The test framework makes a new fixture object for
    // each test, so it starts empty.
    ShaderReloadReport seen;
};

TEST_F(ShaderReloadTest, ARebuildKeepsTheNameAndTheInputAndOutputLocations)
{
    const GLuint program = load(vertexSource, fragmentSource);
    // By order of declaration these are first 0, second 1, third 2 and colourA 0, colourB 1.
    const Locations before = locationsOf(program);

    // No look falls between the two writes, so both edits must be taken in one rebuild, and the
    // program appears once in the report.
    folder.write("reload.vert", reorderedVertexSource);
    folder.write("reload.frag", reorderedFragmentSource);
    const ShaderReloadReport report = lookUntilRebuilt();

    ASSERT_EQ(std::vector<GLuint>{program}, report.rebuilt);
    EXPECT_EQ(std::vector<std::string>{shaderFileName(vertexPath()) + ", " + shaderFileName(fragmentPath()) +
                                       ": rebuilt"},
              report.lines);
    EXPECT_NE(-1, glGetUniformLocation(program, "NewBuild")) << "not the new build";
    // By order of declaration alone the new vertex shader would have added at 0 and first at 3,
    // and a mesh set up for the old locations would feed its data to the wrong inputs.
    EXPECT_EQ(before, locationsOf(program));
    // The names it did not have take other locations.
    EXPECT_GT(glGetAttribLocation(program, "added"), 2);
    EXPECT_GT(glGetFragDataLocation(program, "extra"), 1);

    // Linked afresh, the same files put the names elsewhere.
    const GLuint fresh = app.loadShaderProgram(vertexPath().c_str(), fragmentPath().c_str());
    // Shows that the equal locations above are the reload's work: if the driver gave the same ones
    // to a fresh link, that comparison would prove nothing.
    EXPECT_FALSE(before == locationsOf(fresh)) << before;
    glDeleteProgram(fresh);
    glDeleteProgram(program);
}

TEST_F(ShaderReloadTest, AnInputOneBuildDoesNotUseComesBackToItsLocation)
{
    const GLuint program = load(vertexSource, fragmentSource);
    const Locations before = locationsOf(program);

    folder.write("reload.vert", firstOnlyVertexSource);
    EXPECT_EQ(std::vector<GLuint>{program}, lookUntilRebuilt().rebuilt);
    // In this build second has no location that could be read back. The next rebuild can put it at
    // its old place only if the location was remembered from the first build.
    EXPECT_EQ(-1, glGetAttribLocation(program, "second"));
    folder.write("reload.vert", reorderedVertexSource);
    EXPECT_EQ(std::vector<GLuint>{program}, lookUntilRebuilt().rebuilt);

    EXPECT_EQ(before, locationsOf(program));
    glDeleteProgram(program);
}

// A program keeps the bindings made on it through every later link, so the
// trial link of a rebuild must be given every name bound so far.
TEST_F(ShaderReloadTest, LocationsKeepEveryNameEverBound)
{
    const GLuint program = load(vertexSource, fragmentSource);
    // This overwrites the files of the first program, but nothing looks for changes in this test,
    // so both programs keep the build they were loaded with.
    const GLuint firstOnly = load(firstOnlyVertexSource, fragmentSource);
    ProgramLocations locations;

    rememberLocations(program, fragmentSource, locations);
    // The second program has neither second nor third, and its lack of them must not remove what
    // the first one added. It does have first, which must not be listed twice.
    rememberLocations(firstOnly, fragmentSource, locations);

    std::vector<std::string> names;
    for (const NamedLocation& attribute : locations.attributes)
        names.push_back(attribute.name + " " + std::to_string(attribute.location));
    // The comparison includes the order of the list as well as the names and their locations.
    EXPECT_EQ((std::vector<std::string>{"first 0", "second 1", "third 2"}), names);
    names.clear();
    for (const NamedLocation& output : locations.outputs)
        names.push_back(output.name + " " + std::to_string(output.location));
    EXPECT_EQ((std::vector<std::string>{"colourA 0", "colourB 1"}), names);
    glDeleteProgram(firstOnly);
    glDeleteProgram(program);
}

// One bad save and how it must be reported. The sources are pointers to the strings above, which
// live as long as the test run.
struct FailureCase
{
    const char* name;
    const std::string* vertex;
    const std::string* fragment;
    bool vertexNamed;    // the lines name the vertex file
    bool fragmentNamed;  // the lines name the fragment file
    const char* header;  // what the first line says after the files
    int line;            // the line of the error in the file, 0 for a link
};

// Both files are written in each case, one of them with its old text. A compile error must name
// only the file at fault, while a failed link names both.
const FailureCase failureCases[] = {
    {"VertexShaderDoesNotCompile", &brokenVertexSource, &fragmentSource, true, false, ": does not compile",
     8},
    {"FragmentShaderDoesNotCompile", &vertexSource, &brokenFragmentSource, false, true, ": does not compile",
     8},
    {"StagesDoNotLink", &vertexSource, &mismatchedFragmentSource, true, true, ": do not link", 0},
};

class ShaderReloadFailureTest : public ShaderReloadTest, public ::testing::WithParamInterface<FailureCase>
{
};

// The program goes on as it was, its uniforms too; the driver's messages
// name the file and line; the next good save is taken.
TEST_P(ShaderReloadFailureTest, LeavesTheProgramAsItWasAndTakesTheNextGoodSave)
{
    const FailureCase& c = GetParam();
    const GLuint program = load(vertexSource, fragmentSource);
    glUseProgram(program);
    // A successful link sets uniforms back to zero, so finding 0.25 again later shows that the
    // program in use was not linked anew. The value is exact in binary and can be compared with
    // ==. Setting a uniform this way needs the program to be current.
    glUniform1f(glGetUniformLocation(program, "Level"), 0.25f);
    glUseProgram(0);

    folder.write("reload.vert", *c.vertex);
    folder.write("reload.frag", *c.fragment);
    const ShaderReloadReport failed = lookUntilLines();

    EXPECT_TRUE(failed.rebuilt.empty());
    std::string files;
    if (c.vertexNamed)
        files = shaderFileName(vertexPath());
    // For a failed link this gives "reload.vert, reload.frag", each with its folder; for a compile
    // error it is the one name without a comma.
    if (c.fragmentNamed)
        files += (files.empty() ? "" : ", ") + shaderFileName(fragmentPath());
    // The first line is the header and the second the driver's first message; both are read below,
    // so fewer lines must end the test here.
    ASSERT_GE(failed.lines.size(), 2u);
    EXPECT_EQ(files + c.header + "; the program built before stays in use", failed.lines[0]);
    // For a compile error this ends in "reload.frag:8: error: ", and for a failed link, which has
    // no line, in ": error: ".
    const std::string place =
        c.line > 0 ? files + ":" + std::to_string(c.line) + ": error: " : files + ": error: ";
    // A driver may add messages about other lines of the file, so beyond the first message only
    // the file name is required.
    for (std::size_t i = 1; i < failed.lines.size(); ++i)
        EXPECT_TRUE(startsWith(failed.lines[i], files + ":")) << failed.lines[i];
    EXPECT_TRUE(startsWith(failed.lines[1], place)) << failed.lines[1];
    GLint linked = GL_FALSE;
    // The program itself must still count as linked: a link that fails in place would make this
    // GL_FALSE and lose the old build.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);
    GLfloat level = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "Level"), &level);
    EXPECT_EQ(0.25f, level);
    // This makes the folder signal a change although neither shader file has a new text. Trying
    // the bad files again would write the same failure a second time.
    folder.write("notes.txt", "another file of the folder");
    EXPECT_TRUE(lookFor(300).lines.empty()) << "the failed save was tried again";

    folder.write("reload.vert", reorderedVertexSource);
    folder.write("reload.frag", reorderedFragmentSource);
    EXPECT_EQ(std::vector<GLuint>{program}, lookUntilRebuilt().rebuilt);
    EXPECT_NE(-1, glGetUniformLocation(program, "NewBuild"));
    glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Saves, ShaderReloadFailureTest, ::testing::ValuesIn(failureCases), CaseName());

// How an editor may save the fragment shader with the new source, looking
// at the files as the frame loop does meanwhile (look). Each ends with the
// new build and no failure, except that the first of two writes leaves a
// file that does not compile for a moment, and may be tried.
using LookFor = std::function<void(DWORD milliseconds)>;

// One way of saving. save is a plain function pointer, so the lambdas in the table cannot capture
// anything and get the folder, the text and the means to look as arguments. halfWrittenFileFails
// allows failure lines before the rebuild.
struct SaveCase
{
    const char* name;
    void (*save)(const TempFolder& folder, const std::string& source, const LookFor& look);
    bool halfWrittenFileFails;
};

// Adds to the end of a file that must already exist; it is not created here. Others may open it
// for reading meanwhile, as the reload might.
void appendTo(const std::string& path, const std::string& bytes)
{
    const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL)) << path;
    CloseHandle(file);
}

const SaveCase saveCases[] = {
    {"WrittenOver",
     [](const TempFolder& folder, const std::string& source, const LookFor&) {
         folder.write("reload.frag", source);
     },
     false},
    {"WrittenInTwoPieces200MillisecondsApart",
     [](const TempFolder& folder, const std::string& source, const LookFor& look) {
         const std::size_t half = source.size() / 2;
         folder.write("reload.frag", source.substr(0, half));
         // Looks for 200 milliseconds while only the first half is there, which gives the reload
         // time to try it. The rest is appended after the last of these looks, so the good build
         // is left to the test's own wait.
         look(200);
         appendTo(folder.path("reload.frag"), source.substr(half));
     },
     true},
    {"WrittenToANewFileRenamedOverTheOld",
     [](const TempFolder& folder, const std::string& source, const LookFor&) {
         // The text is complete before it gets the name reload.frag, so that file is never seen
         // half written. The flag is needed because the old file is still there, and the move
         // would fail without it.
         const std::string written = folder.write("reload.frag.new", source);
         EXPECT_TRUE(
             MoveFileExA(written.c_str(), folder.path("reload.frag").c_str(), MOVEFILE_REPLACE_EXISTING));
     },
     false},
    {"DeletedAndWrittenAgain",
     [](const TempFolder& folder, const std::string& source, const LookFor& look) {
         EXPECT_TRUE(DeleteFileA(folder.path("reload.frag").c_str()));
         // During these looks the file is missing. The case allows no failure line, so a missing
         // file must be waited for and not reported.
         look(200);
         folder.write("reload.frag", source);
     },
     false},
};

class ShaderReloadSaveTest : public ShaderReloadTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(ShaderReloadSaveTest, EndsWithTheNewBuild)
{
    const GLuint program = load(vertexSource, fragmentSource);

    // The looks made during the save go into seen as well, so the checks below cover the save
    // itself and not just the wait after it.
    GetParam().save(folder, reorderedFragmentSource, [this](DWORD milliseconds) { lookFor(milliseconds); });
    lookUntilRebuilt();

    // One save must lead to one rebuild over the whole test, also when it was made in several
    // steps.
    EXPECT_EQ(std::vector<GLuint>{program}, seen.rebuilt);
    EXPECT_NE(-1, glGetUniformLocation(program, "NewBuild"));
    const std::string rebuiltLine =
        shaderFileName(vertexPath()) + ", " + shaderFileName(fragmentPath()) + ": rebuilt";
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(rebuiltLine, seen.lines.back());
    // Lines before the last can only come from the half file, and have to name the fragment
    // shader.
    if (GetParam().halfWrittenFileFails)
    {
        // When the first write was seen apart from the second.
        for (std::size_t i = 0; i + 1 < seen.lines.size(); ++i)
            EXPECT_TRUE(startsWith(seen.lines[i], shaderFileName(fragmentPath()) + ":")) << seen.lines[i];
    }
    else
    {
        EXPECT_EQ(std::vector<std::string>{rebuiltLine}, seen.lines);
    }
    glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Editors, ShaderReloadSaveTest, ::testing::ValuesIn(saveCases), CaseName());

// An edit that keeps the file's size (a name's letter changed) is seen by
// the time of its write; it comes a moment after the build, as a save does.
TEST_F(ShaderReloadTest, ASaveThatKeepsTheFilesSizeIsSeen)
{
    const GLuint program = load(vertexSource, fragmentSource);
    // Level stands in the declaration and in the use. The first call leaves "Lever" in the
    // declaration, which no longer matches, so the second call reaches the use; a single call
    // would leave a shader that does not compile.
    const std::string edited = replaced(replaced(fragmentSource, "Level", "Lever"), "Level", "Lever");
    // Guards the point of the test: with a different size the edit could be noticed without the
    // time of its write.
    ASSERT_EQ(fragmentSource.size(), edited.size());
    // Keeps the time of the edit apart from that of the first write, as the two could otherwise be
    // too close to tell apart.
    Sleep(50);
    folder.write("reload.frag", edited);

    EXPECT_EQ(std::vector<GLuint>{program}, lookUntilRebuilt().rebuilt);
    EXPECT_NE(-1, glGetUniformLocation(program, "Lever")) << "not the new build";
    glDeleteProgram(program);
}

TEST_F(ShaderReloadTest, AnotherFileOfTheFolderChangedRebuildsNothing)
{
    const GLuint program = load(vertexSource, fragmentSource);
    // Shows that the load itself leaves nothing to report, so what comes later can be put down to
    // notes.txt.
    EXPECT_TRUE(lookFor(100).lines.empty());

    folder.write("notes.txt", "not a shader");
    const ShaderReloadReport report = lookFor(300);

    EXPECT_TRUE(report.rebuilt.empty());
    EXPECT_TRUE(report.lines.empty());
    glDeleteProgram(program);
}

// A driver that compiles slowly enough for the editor to save the fragment
// shader once more while the program is built from what it read before.
struct SaveDuringTheBuild
{
    // The members are static because GL calls a plain function with no room for an object. Each
    // test that uses them has to set all three before the swap.
    static std::string fragmentPath;
    static int compiles;
    static PFNGLCOMPILESHADERPROC compileShader;

    static void APIENTRY compile(GLuint shader)
    {
        // The load compiles two shaders, so the second call comes when the text of both has been
        // handed to GL. The count goes on rising, so the file is written once.
        if (++compiles == 2)
        {
            // The stream is closed at the end of the block, so the new text is complete on disk
            // before the driver compiles the old one.
            std::ofstream file(fragmentPath, std::ios::binary);
            file << reorderedFragmentSource;
        }
        compileShader(shader);
    }
};
std::string SaveDuringTheBuild::fragmentPath;
int SaveDuringTheBuild::compiles;
PFNGLCOMPILESHADERPROC SaveDuringTheBuild::compileShader;

TEST_F(ShaderReloadTest, ASaveWhileTheFilesAreFirstBuiltIsSeen)
{
    SaveDuringTheBuild::fragmentPath = fragmentPath();
    SaveDuringTheBuild::compiles = 0;
    // This must be the driver's own function and not the replacement: compile calls it, and would
    // otherwise call itself without end.
    SaveDuringTheBuild::compileShader = driverEntryPoint<PFNGLCOMPILESHADERPROC>("glCompileShader");
    GLuint program = 0;
    {
        // The block keeps the swap to the first build; the rebuild below is to run with the usual
        // function.
        const PointerSwap<PFNGLCOMPILESHADERPROC> swap(pfnCompileShader, SaveDuringTheBuild::compile);
        program = load(vertexSource, fragmentSource);
    }
    // Makes sure that the save came too late for the first build. If the new text had already been
    // used, there would be nothing left to notice.
    EXPECT_EQ(-1, glGetUniformLocation(program, "NewBuild")) << "built from the file as saved later";

    // Nothing is written after the load, so the reload has to find by itself that the file is
    // newer than the text it built from.
    EXPECT_EQ(std::vector<GLuint>{program}, lookUntilRebuilt().rebuilt);
    EXPECT_NE(-1, glGetUniformLocation(program, "NewBuild"));
    glDeleteProgram(program);
}

TEST_F(ShaderReloadTest, FilesInTwoFoldersAreEachWatched)
{
    const std::string otherFolder = folder.path("other");
    ASSERT_TRUE(CreateDirectoryA(otherFolder.c_str(), NULL));
    const std::string fragment = folder.write("other\\reload.frag", fragmentSource);
    const GLuint program =
        app.loadShaderProgram(folder.write("reload.vert", vertexSource).c_str(), fragment.c_str());
    ASSERT_NE(0u, program);

    // Only the file in the inner folder changes, so a reload that watched just the vertex shader's
    // folder could miss it.
    folder.write("other\\reload.frag", reorderedFragmentSource);
    const ShaderReloadReport report = lookUntilRebuilt();

    EXPECT_EQ(std::vector<GLuint>{program}, report.rebuilt);
    glDeleteProgram(program);
    // Windows removes a folder only when it is empty, so the file has to go first.
    DeleteFileA(fragment.c_str());
    RemoveDirectoryA(otherFolder.c_str());
}

// Asking a deleted name about its state would be a GL error, which the test
// run reports.
TEST_F(ShaderReloadTest, AProgramTheSceneDeletedIsForgotten)
{
    const GLuint program = load(vertexSource, fragmentSource);
    glDeleteProgram(program);

    // Gives the reload a reason to take up the deleted program; without a change the test would
    // pass even if the program were still known.
    folder.write("reload.frag", reorderedFragmentSource);
    const ShaderReloadReport report = lookFor(300);

    EXPECT_TRUE(report.rebuilt.empty());
    EXPECT_TRUE(report.lines.empty());
}

// A driver that links the trial program but not the program itself: the
// only way to that branch, since both get the same shaders and locations.
struct InPlaceLinkFailure
{
    static GLuint program;
    static PFNGLGETPROGRAMIVPROC getProgramiv;

    static void APIENTRY getParameter(GLuint asked, GLenum name, GLint* value)
    {
        // The driver answers first, and the answer is changed only for the link status of the one
        // program. The trial program has another name, so its link is reported as it went.
        getProgramiv(asked, name, value);
        if (asked == program && name == GL_LINK_STATUS)
            *value = GL_FALSE;
    }
};
GLuint InPlaceLinkFailure::program;
PFNGLGETPROGRAMIVPROC InPlaceLinkFailure::getProgramiv;

TEST_F(ShaderReloadTest, AProgramThatLinksOnTrialButNotInPlaceSaysItHasNoBuild)
{
    const GLuint program = load(vertexSource, fragmentSource);
    folder.write("reload.frag", reorderedFragmentSource);
    InPlaceLinkFailure::program = program;
    InPlaceLinkFailure::getProgramiv = driverEntryPoint<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
    // Starts as a success, so the check below passes only if the call really reported a failure.
    ShaderRebuild result = {true, {}};
    {
        const PointerSwap<PFNGLGETPROGRAMIVPROC> swap(pfnGetProgramiv, InPlaceLinkFailure::getParameter);
        ProgramLocations locations;
        // Called directly, without the folder watch, so that the failure strikes this one rebuild.
        // The locations start empty, as for a program whose names were not remembered.
        result = rebuildShaderProgram({program, vertexPath(), fragmentPath()}, locations);
    }

    EXPECT_FALSE(result.rebuilt);
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(shaderFileName(vertexPath()) + ", " + shaderFileName(fragmentPath()) +
                  ": linked on trial but not in the program, which has no build now",
              result.lines[0]);
    glDeleteProgram(program);
}
}  // namespace
