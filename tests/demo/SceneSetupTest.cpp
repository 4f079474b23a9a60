// Set-up from broken content: each case copies the scene's files into a
// folder of its own, breaks one, and runs init from there.
#include <stdexcept>
#include <string>

#include "tests/demo/SceneTestSupport.h"

namespace
{

// Runs init on a scene folder with one file damaged or absent, then compares the exception text
// and the state left in demo with the case's row. The fixture brings up the window and GL context,
// then copies the files while the original directory is current, since contentFiles are relative
// paths. The test body breaks one copy and only then makes the folder current for init. Shutdown
// runs twice in the body and once more in teardown, so it has to accept a partly built scene and
// repeated calls. The last test checks the same release on intact content.
const char* const contentFiles[] = {
    "Content\\Shaders\\phong_spot.vert",
    "Content\\Shaders\\phong_spot.frag",
    "Content\\Textures\\classic_floor_tile_diffuse.jpg",
};

// The call to an undeclared function fails in either stage, so one text serves both the vertex and
// the fragment case.
const char* const brokenShader = "#version 130\nvoid main() { undefinedFunction(); }\n";

// Compiles, but hands the fragment stage a texCoord of another type.
const char* const mismatchedVertexShader =
    "#version 130\n"
    "in vec3 VertexPosition;\n"
    "out vec3 texCoord;\n"
    "void main() { texCoord = VertexPosition; gl_Position = vec4(VertexPosition, 1.0); }\n";

struct BrokenContentCase
{
    const char* name;
    const char* file;
    const char* replacement;  // null: the file is removed
    const char* messageStart;
    // False where the driver's own log follows the fixed text, so that only the start can be
    // compared.
    bool wholeMessage;
    // True only for the texture case: by then the shaders have linked, and the program stays in
    // demo until shutdown.
    bool programKept;
};

const BrokenContentCase brokenContentCases[] = {
    {"TextureMissing", contentFiles[2], nullptr, "Unable to load texture: classic_floor_tile_diffuse.jpg",
     true, true},
    {"VertexShaderDoesNotCompile", contentFiles[0], brokenShader,
     "Error compiling GLSL vertex shader: 'Content\\Shaders\\phong_spot.vert'\n\nShader info log:\n", false,
     false},
    {"FragmentShaderDoesNotCompile", contentFiles[1], brokenShader,
     "Error compiling GLSL fragment shader: 'Content\\Shaders\\phong_spot.frag'\n\nShader info log:\n", false,
     false},
    {"ShadersDoNotLink", contentFiles[0], mismatchedVertexShader,
     "Error linking GLSL shaders into a shader program.\n", false, false},
};

bool writeFile(const std::string& path, const char* text)
{
    // CREATE_ALWAYS truncates the copy, so no tail of a longer original remains after the new
    // text.
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(std::char_traits<char>::length(text));
    const bool ok = WriteFile(file, text, length, &written, NULL) && written == length;
    CloseHandle(file);
    return ok;
}

class BrokenContentTest : public SceneTest, public ::testing::WithParamInterface<BrokenContentCase>
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        char buffer[MAX_PATH];
        ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, buffer), 0u);
        originalDirectory = buffer;
        ASSERT_GT(GetTempPathA(MAX_PATH, buffer), 0u);
        // The process id keeps concurrent runs apart. Cases within one process share the name, so
        // each teardown must remove the folder or the next CreateDirectoryA fails. GetTempPathA
        // already ends its path with a backslash.
        folder = std::string(buffer) + "orvanta-scene-" + std::to_string(GetCurrentProcessId());
        for (const char* subfolder : {"", "\\Content", "\\Content\\Shaders", "\\Content\\Textures"})
            ASSERT_TRUE(CreateDirectoryA((folder + subfolder).c_str(), NULL)) << folder + subfolder;
        for (const char* file : contentFiles)
            ASSERT_TRUE(CopyFileA(file, (folder + "\\" + file).c_str(), TRUE)) << file;
    }

    void TearDown() override
    {
        SceneTest::TearDown();
        // Windows does not remove a directory that is a process's current one, so step out before
        // deleting.
        SetCurrentDirectoryA(originalDirectory.c_str());
        for (const char* file : contentFiles)
            DeleteFileA((folder + "\\" + file).c_str());
        // Children come before parents, because RemoveDirectoryA takes only empty directories.
        for (const char* subfolder : {"\\Content\\Textures", "\\Content\\Shaders", "\\Content", ""})
            RemoveDirectoryA((folder + subfolder).c_str());
    }

    std::string originalDirectory;
    std::string folder;
};

TEST_P(BrokenContentTest, ThrowsTheMessageAndShutdownReleasesWhatInitMade)
{
    const BrokenContentCase& broken = GetParam();
    const std::string target = folder + "\\" + broken.file;
    if (broken.replacement)
        ASSERT_TRUE(writeFile(target, broken.replacement));
    else
        ASSERT_TRUE(DeleteFileA(target.c_str()));
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

    // Stays empty if init does not throw, which then fails the comparison below.
    std::string message;
    try
    {
        demo.init(0, nullptr);
    }
    catch (const std::runtime_error& error)
    {
        message = error.what();
    }
    if (broken.wholeMessage)
        EXPECT_EQ(message, broken.messageStart);
    else
        EXPECT_EQ(message.substr(0, std::char_traits<char>::length(broken.messageStart)), broken.messageStart)
            << message;

    // Nothing past the failure was made: no texture after a shader failure,
    // no cube after a texture failure.
    EXPECT_TRUE(demo.textures.empty());
    EXPECT_EQ(demo.texture, nullptr);
    EXPECT_EQ(demo.vertexArray, 0u);
    EXPECT_EQ(demo.vertexBuffer, 0u);
    // Keep the name, as shutdown zeroes the field and the query below still needs it.
    const GLuint program = demo.program;
    EXPECT_EQ(program != 0, broken.programKept);

    const GLQueries gl = GLQueries::resolve();
    demo.shutdown();
    EXPECT_EQ(demo.program, 0u);
    if (program != 0)
    {
        EXPECT_FALSE(gl.isProgram(program));
    }
    // With the fields already zero, a second call must neither fail nor raise a GL error.
    demo.shutdown();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Scene, BrokenContentTest, ::testing::ValuesIn(brokenContentCases),
                         [](const ::testing::TestParamInfo<BrokenContentCase>& info) {
                             return info.param.name;
                         });

TEST_F(SceneTest, ShutdownReleasesTheSceneOnceAndIsSafeTwice)
{
    initScene();
    const GLuint program = demo.program;
    const GLuint vertexArray = demo.vertexArray;
    const GLuint vertexBuffer = demo.vertexBuffer;
    const GLQueries gl = GLQueries::resolve();
    // Without this, the false result after shutdown would not prove that anything was deleted.
    ASSERT_TRUE(gl.isProgram(program));

    demo.shutdown();
    EXPECT_EQ(demo.program, 0u);
    EXPECT_EQ(demo.vertexArray, 0u);
    EXPECT_EQ(demo.vertexBuffer, 0u);
    // A program still in use is only flagged for deletion and would still report true here.
    EXPECT_FALSE(gl.isProgram(program));
    EXPECT_FALSE(gl.isVertexArray(vertexArray));
    EXPECT_FALSE(gl.isBuffer(vertexBuffer));
    demo.shutdown();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
