// Images the driver cannot take, and a bitmap that cannot be allocated, are
// refused like undecodable files: null, nothing recorded, no name kept.
#include "GraphicsTestSupport.h"
#include "ImportPatch.h"

#include "framework/GdiPlus.h"
#include "framework/gl/EntryPoints.h"

namespace
{
class TextureRefusalTest : public GLContextTest
{
protected:
    // A flat grey image of the given size, a PNG unless told otherwise.
    std::string flatImage(int width, int height, const wchar_t* mimeType = L"image/png") const
    {
        const std::string path = folder.path(std::to_string(width) + "x" + std::to_string(height));
        saveImage(path, width, height, std::vector<unsigned>(std::size_t(width) * height, 0xFF808080u),
                  mimeType);
        return path;
    }

    // Loads path, expecting it refused: null, no record, and no texture name
    // kept. Mesa hands names out in sequence, so any name the load made lies
    // between two names made around it, and must be gone.
    void expectRefused(const std::string& path)
    {
        GLuint before = 0;
        glGenTextures(1, &before);

        EXPECT_EQ(nullptr, app.loadTexture(path.c_str()));

        EXPECT_TRUE(app.textures.empty());
        GLuint after = 0;
        glGenTextures(1, &after);
        for (GLuint name = before + 1; name < after; ++name)
            EXPECT_FALSE(glIsTexture(name)) << "texture name " << name << " was left behind";
        glDeleteTextures(1, &before);
        glDeleteTextures(1, &after);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }

    static GLint maxTextureSize()
    {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        return size;
    }

    TempFolder folder;
};

struct ImageFormat
{
    std::string name;
    const wchar_t* mimeType;
};

class TextureSizeRefusalTest : public TextureRefusalTest, public ::testing::WithParamInterface<ImageFormat>
{
};

// PNG and JPEG headers are read before GDI+ opens the file; the largest
// image shows that a header that fits is not refused.
TEST_P(TextureSizeRefusalTest, ImageLargerThanTheDriverTakesIsRefusedAndTheLargestAccepted)
{
    const wchar_t* const mimeType = GetParam().mimeType;
    const GLint limit = maxTextureSize();
    ASSERT_GT(limit, 0);

    expectRefused(flatImage(limit + 1, 16, mimeType));
    expectRefused(flatImage(16, limit + 1, mimeType));

    const Texture2D* largest = app.loadTexture(flatImage(limit, 16, mimeType).c_str());
    ASSERT_NE(nullptr, largest);
    EXPECT_EQ(1u, app.textures.size());
    EXPECT_TRUE(glIsTexture(largest->id));
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, largest->id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(limit, width);
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureSizeRefusalTest,
                         ::testing::Values(ImageFormat{"Png", L"image/png"},
                                           ImageFormat{"Jpeg", L"image/jpeg"}),
                         CaseName());

// An error left by an earlier, unrelated call is not the upload's.
TEST_F(TextureRefusalTest, EarlierGLErrorDoesNotFailAGoodImage)
{
    glEnable(GL_TEXTURE_2D);  // not a capability of a core context
    glBindTexture(GL_TEXTURE_2D, 0);

    const Texture2D* texture = app.loadTexture(flatImage(8, 8).c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(glIsTexture(texture->id));
}

using TexImage2D = void(WINAPI*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
TexImage2D driverTexImage2D = nullptr;

// Hands the driver an upload it must refuse, as it refuses one it has no
// memory for: the texture gets no image and the driver reports an error.
void WINAPI refusedTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei, GLsizei height,
                              GLint border, GLenum format, GLenum type, const void* pixels)
{
    driverTexImage2D(target, level, internalFormat, -1, height, border, format, type, pixels);
}

// The program's calls of glTexImage2D go through its import table; the
// slot of a delay-loaded function is filled by its first call, an upload of
// the default texture here.
TEST_F(TextureRefusalTest, UploadTheDriverReportsAsFailedIsRefused)
{
    const std::string path = flatImage(8, 8);
    const unsigned pixel = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    const ImportPatch patch("opengl32.dll", "glTexImage2D",
                            reinterpret_cast<const void*>(&refusedTexImage2D));
    ASSERT_TRUE(patch.applied()) << "the program does not import glTexImage2D";
    driverTexImage2D = patch.original<TexImage2D>();

    expectRefused(path);
}

PFNGLGENERATEMIPMAPPROC driverGenerateMipmap = nullptr;

// Asks the driver for the mip levels of a target that is not a texture
// target, so that the driver itself reports an error and builds no levels.
void APIENTRY refusedGenerateMipmap(GLenum)
{
    const GLenum notATextureTarget = GL_TEXTURE_2D + 0x100;
    driverGenerateMipmap(notATextureTarget);
}

// Points the loader's pointer for glGenerateMipmap at a replacement for the
// scope, and gives it back its own value afterwards.
class GenerateMipmapRedirect
{
public:
    explicit GenerateMipmapRedirect(PFNGLGENERATEMIPMAPPROC replacement) : saved(pfnGenerateMipmap)
    {
        driverGenerateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(
            reinterpret_cast<void (*)()>(wglGetProcAddress("glGenerateMipmap")));
        pfnGenerateMipmap = replacement;
    }
    ~GenerateMipmapRedirect() { pfnGenerateMipmap = saved; }
    GenerateMipmapRedirect(const GenerateMipmapRedirect&) = delete;
    GenerateMipmapRedirect& operator=(const GenerateMipmapRedirect&) = delete;

private:
    PFNGLGENERATEMIPMAPPROC saved;
};

// Without its mip levels the texture would be incomplete and drawn black;
// the program's call of glGenerateMipmap goes through the loader's pointer.
TEST_F(TextureRefusalTest, MipmapStepTheDriverReportsAsFailedIsRefused)
{
    const std::string path = flatImage(8, 8);
    const GenerateMipmapRedirect redirect(refusedGenerateMipmap);
    ASSERT_NE(nullptr, driverGenerateMipmap) << "the driver offers no glGenerateMipmap";

    expectRefused(path);
}

void* WINAPI failingGdipAlloc(size_t)
{
    return nullptr;
}

// GDI+ answers an allocation it cannot make with null; the program's calls
// of GdipAlloc go through its import table, where this test answers so
// (after a first call, which fills the slot of a delay-loaded function).
TEST_F(TextureRefusalTest, BitmapThatCannotBeAllocatedGivesNull)
{
    const std::string path = flatImage(8, 8);
    Gdiplus::DllExports::GdipFree(Gdiplus::DllExports::GdipAlloc(1));
    const ImportPatch patch("gdiplus.dll", "GdipAlloc", reinterpret_cast<const void*>(&failingGdipAlloc));
    ASSERT_TRUE(patch.applied()) << "the program does not import GdipAlloc";

    expectRefused(path);
}
}  // namespace
