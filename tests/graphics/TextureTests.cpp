/*
 * Writes small images to a temporary folder, loads them through the application's loadTexture, and
 * compares the returned record with what the driver holds for the same texture name. The shared
 * fixture supplies the image writer and the driver queries, and two tables of cases run on top of
 * it, one for anisotropy settings and one for files that cannot be decoded. Some queries change
 * the current texture binding, so a test has to check the binding before it uses them. The last
 * test swaps contexts around the application's teardown to see which names outlive it.
 */
#include "GraphicsTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace
{
class TextureTest : public GLContextTest
{
protected:
    // An 8 x 4 PNG of distinct opaque colours; four mip levels below it.
    std::string opaqueImage(const std::string& name) const
    {
        std::vector<unsigned> pixels;
        // The largest product, 31 * 0x070B0D = 14309011, stays below 2^24, so it cannot reach the
        // alpha byte and no two pixels share a colour.
        for (unsigned i = 0; i < 32; ++i)
            pixels.push_back(0xFF000000u | (i * 0x070B0D));
        const std::string path = folder.path(name);
        saveImage(path, 8, 4, pixels, L"image/png");
        return path;
    }

    static GLint boundTexture()
    {
        // Starts at -1 so that a query that writes nothing cannot pass for 0, the answer when no
        // texture is bound.
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    // Reads one parameter of the texture by binding it, and leaves no texture bound, whatever was
    // bound before. Check the binding a load leaves behind before calling this.
    static GLint parameter(GLuint texture, GLenum name)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    TempFolder folder;
};

TEST_F(TextureTest, PixelsAreBgraWithTheBottomRowFirstAndReachTheDriver)
{
    // 0xAARRGGBB, top row first as viewed: every byte differs.
    const std::string path = folder.path("four.png");
    // Two pixels are partly transparent, so colours scaled by their alpha during decoding would
    // show up as different bytes.
    saveImage(path, 2, 2, {0xFF102030, 0x80405060, 0x40708090, 0xFFA0B0C0}, L"image/png");

    const Texture2D* texture = app.loadTexture(path.c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(2, texture->width);
    EXPECT_EQ(2, texture->height);
    // Bytes in a row: 2 pixels of 4 bytes each.
    EXPECT_EQ(8, texture->pitch);
    EXPECT_EQ(GLenum(GL_BGRA), texture->format);
    EXPECT_EQ(GLenum(GL_UNSIGNED_BYTE), texture->type);
    // Each pixel is stored low byte first: the bottom left one, 0x40708090, becomes 90 80 70 40,
    // that is blue, green, red, alpha.
    const std::vector<unsigned char> bottomRowFirst = {
        0x90, 0x80, 0x70, 0x40, 0xC0, 0xB0, 0xA0, 0xFF,  // bottom row
        0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x80,  // top row
    };
    EXPECT_EQ(bottomRowFirst, texture->pixels);

    // Reads level 0 back from the driver, since a correct copy in the record does not show that
    // the upload used the right format or row order.
    std::vector<unsigned char> uploaded(bottomRowFirst.size());
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, uploaded.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(bottomRowFirst, uploaded);
}

// With the debug output on, the driver's messages and a debugger can name
// the texture by its file.
TEST_F(TextureTest, IsLabelledWithItsPath)
{
    const std::string path = opaqueImage("labelled.png");

    const Texture2D* texture = app.loadTexture(path.c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(path, objectLabel(GL_TEXTURE, texture->id));
}

TEST_F(TextureTest, MakesARepeatingMipmappedTextureAndLeavesNoneBound)
{
    const std::string path = opaqueImage("tiles.png");
    // Another texture is bound before the load, so a binding of 0 afterwards must come from the
    // load itself and not from the state it started in.
    GLuint earlier = 0;
    glGenTextures(1, &earlier);
    glBindTexture(GL_TEXTURE_2D, earlier);

    const Texture2D* texture = app.loadTexture(path.c_str());

    ASSERT_NE(nullptr, texture);
    // Has to come before the calls of parameter(), which unbind the texture themselves and would
    // hide a binding left by the load.
    EXPECT_EQ(0, boundTexture());
    EXPECT_EQ(GL_LINEAR, parameter(texture->id, GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, parameter(texture->id, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_REPEAT, parameter(texture->id, GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_REPEAT, parameter(texture->id, GL_TEXTURE_WRAP_T));

    // 8 x 4 down to 1 x 1: levels 1 to 3 exist.
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Pairs of level and expected width, halved at each step from 8. A level without an image
    // reports width 0 and fails.
    const GLint levelWidths[][2] = {{1, 4}, {2, 2}, {3, 1}};
    for (const GLint* level : levelWidths)
    {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level[0], GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(level[1], width) << "level " << level[0];
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &earlier);
}

// One pair of request and limit with the value the texture should end up with: the smaller of the
// two, or 1 if that is not above 1. A request of 16 with a limit of 8 gives 8; a request of -1
// gives 1.
struct AnisotropyCase
{
    const char* name;
    int anisotropy;
    int maxAnisotropy;
    GLint expected;  // 1 is the driver's value when none is set
};

const AnisotropyCase anisotropyCases[] = {
    {"DefaultRequestSetsNone", 1, 16, 1},         {"RequestBelowTheLimit", 4, 16, 4},
    {"RequestAboveTheLimitIsClamped", 16, 8, 8},  {"RequestAtTheLimit", 16, 16, 16},
    {"NoAnisotropicFilteringSetsNone", 16, 1, 1}, {"NegativeRequestSetsNone", -1, 16, 1},
};

class TextureAnisotropyTest : public TextureTest, public ::testing::WithParamInterface<AnisotropyCase>
{
};

TEST_P(TextureAnisotropyTest, SetsTheSmallerOfRequestAndLimit)
{
    // The limits set below stand in for the driver's. Its real one must be 16, or the driver could
    // itself refuse or reduce the largest value expected here.
    ASSERT_EQ(16, app.maxAnisotropy) << "the driver's own limit";
    app.anisotropy = GetParam().anisotropy;
    app.maxAnisotropy = GetParam().maxAnisotropy;

    const Texture2D* texture = app.loadTexture(opaqueImage("anisotropy.png").c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(GetParam().expected, parameter(texture->id, GL_TEXTURE_MAX_ANISOTROPY_EXT));
}

INSTANTIATE_TEST_SUITE_P(Settings, TextureAnisotropyTest, ::testing::ValuesIn(anisotropyCases), CaseName());

// The test run repeats this with the extension hidden from the driver
// (MESA_EXTENSION_OVERRIDE); there the anisotropy must not be set at all,
// since setting it is an error that costs the texture.
TEST_F(TextureTest, AnisotropyRequestLeavesNoErrorWhateverTheDriverOffers)
{
    const char* override = std::getenv("MESA_EXTENSION_OVERRIDE");
    // Without the variable the extension counts as offered; the null test also keeps strstr from
    // being given a null pointer. A leading minus in Mesa's list switches an extension off.
    const bool offered = !override || !std::strstr(override, "-GL_EXT_texture_filter_anisotropic");
    ASSERT_EQ(offered ? 16 : 1, app.maxAnisotropy);
    app.anisotropy = 16;
    // glGetError clears one recorded error per call, so it is repeated until none is left; the
    // check after the load then sees only the load's errors.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    const Texture2D* texture = app.loadTexture(opaqueImage("anisotropy.png").c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    // Where the extension is hidden, even asking for this parameter is an error.
    if (offered)
    {
        EXPECT_EQ(16, parameter(texture->id, GL_TEXTURE_MAX_ANISOTROPY_EXT));
    }
}

struct UnreadableCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It returns
    // the path to load, which need not exist.
    std::string (*makeFile)(const TempFolder& folder);
};

// Writes the first half of the file's bytes under another name: the signature and headers at the
// start stay, the end is missing.
std::string truncatedHalf(const std::string& path, const TempFolder& folder, const std::string& name)
{
    const std::string bytes = readFileBytes(path);
    return folder.write(name, bytes.substr(0, bytes.size() / 2));
}

std::vector<unsigned> gradient()
{
    std::vector<unsigned> pixels;
    // From i = 254 the product passes 2^24 and spills into the alpha bits, which the OR sets
    // anyway, so the pixels stay opaque.
    for (unsigned i = 0; i < 64 * 64; ++i)
        pixels.push_back(0xFF000000u | (i * 0x010305));
    return pixels;
}

const UnreadableCase unreadableCases[] = {
    {"MissingFile", [](const TempFolder& folder) { return folder.path("missing.png"); }},
    {"EmptyFile", [](const TempFolder& folder) { return folder.write("empty.png", ""); }},
    {"RandomBytes",
     [](const TempFolder& folder) {
         std::string bytes;
         // A fixed seed gives the same noise on every run. The state wraps modulo 2^32 and its top
         // byte is used, as the low bits of such a generator repeat quickly; the first state,
         // 3554416254, gives 0xD3.
         unsigned state = 12345;
         for (int i = 0; i < 4096; ++i)
         {
             state = state * 1103515245u + 12345u;
             bytes += static_cast<char>(state >> 24);
         }
         return folder.write("noise.png", bytes);
     }},
    {"TruncatedPng",
     [](const TempFolder& folder) {
         saveImage(folder.path("whole.png"), 64, 64, gradient(), L"image/png");
         return truncatedHalf(folder.path("whole.png"), folder, "half.png");
     }},
    {"TruncatedJpeg",
     [](const TempFolder& folder) {
         saveImage(folder.path("whole.jpg"), 64, 64, gradient(), L"image/jpeg");
         return truncatedHalf(folder.path("whole.jpg"), folder, "half.jpg");
     }},
};

class UnreadableTextureTest : public TextureTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

// Mesa hands out texture names in sequence, so a name made and kept by the
// failed load would show as a gap.
TEST_P(UnreadableTextureTest, GivesNullAndRecordsNothing)
{
    const std::string path = GetParam().makeFile(folder);
    // A good image goes first, so the count of 1 below shows that the failed load neither added a
    // record nor dropped an existing one.
    ASSERT_NE(nullptr, app.loadTexture(opaqueImage("good.png").c_str()));
    GLuint before = 0;
    glGenTextures(1, &before);

    EXPECT_EQ(nullptr, app.loadTexture(path.c_str()));

    EXPECT_EQ(1u, app.textures.size());
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(before + 1, after);
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
    // The decoder has let go of the file.
    EXPECT_TRUE(DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) << path;
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableTextureTest, ::testing::ValuesIn(unreadableCases), CaseName());

TEST_F(TextureTest, EachLoadMakesItsOwnRecordInLoadOrder)
{
    const std::string path = opaqueImage("twice.png");

    const Texture2D* first = app.loadTexture(path.c_str());
    const Texture2D* second = app.loadTexture(path.c_str());

    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(2u, app.textures.size());
    // The pointer from the first load must still be the record's address after the second load has
    // grown the list.
    EXPECT_EQ(first, app.textures[0].get());
    EXPECT_EQ(second, app.textures[1].get());
    EXPECT_NE(first->id, second->id);
    EXPECT_TRUE(glIsTexture(first->id));
    EXPECT_TRUE(glIsTexture(second->id));
    EXPECT_EQ(first->pixels, second->pixels);
    // The decoder has let go of the file.
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// A second context sharing the application's objects watches the names
// after teardownGL has released the application's own context.
TEST_F(TextureTest, TeardownDeletesEveryNameBeforeTheContextGoes)
{
    const std::string path = opaqueImage("teardown.png");
    ASSERT_NE(nullptr, app.loadTexture(path.c_str()));
    ASSERT_NE(nullptr, app.loadTexture(path.c_str()));
    // Copied while the records exist, because the names are checked after teardownGL.
    const GLuint names[] = {app.textures[0]->id, app.textures[1]->id};

    const auto createContextAttribs =
        driverEntryPoint<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
    ASSERT_NE(nullptr, createContextAttribs);
    // The kind of context the application has: 3.2 core, or 3.0 where the
    // driver offers no more.
    const int attributeLists[][7] = {
        {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2, WGL_CONTEXT_PROFILE_MASK_ARB,
         WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0},
        {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB, 0}};
    const HDC hDC = app.hDC;
    HGLRC watcher = NULL;
    // The second list is tried only if the first gave no context. Passing app.hRC makes the new
    // context share the application's textures.
    for (const int* attributes : attributeLists)
        if (!watcher)
            watcher = createContextAttribs(hDC, app.hRC, attributes);
    ASSERT_NE(nullptr, watcher);
    ASSERT_TRUE(wglMakeCurrent(hDC, watcher));
    // Without this check, a watcher that shared nothing would report the names as gone and the
    // test would pass for the wrong reason.
    ASSERT_TRUE(glIsTexture(names[0]) && glIsTexture(names[1])) << "the watcher sees the names";
    // Teardown has to start with the application's own context current, as GL deletions act on the
    // current context.
    ASSERT_TRUE(wglMakeCurrent(hDC, app.hRC));

    app.teardownGL();

    // Shared objects live as long as one context of the group does, so a name teardown had not
    // deleted would still be a texture here.
    ASSERT_TRUE(wglMakeCurrent(hDC, watcher));
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name)) << "texture " << name;
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(watcher);
}
}  // namespace
