// Images the driver cannot take, images whose header cannot be read as their
// decoder reads it, and a bitmap that cannot be allocated, are refused like
// undecodable files: null, nothing recorded, no name kept; a header is read
// before anything is decoded, and odd headers the decoders take still load.
#include "GraphicsTestSupport.h"
#include "HandMadeImages.h"
#include "ImportPatch.h"

#include <psapi.h>

#include <functional>

#include "framework/GdiPlus.h"
#include "framework/gl/EntryPoints.h"

namespace
{
// A flat grey image of width x height as name in the folder, written by
// GDI+'s encoder for mimeType; its path.
std::string flatImage(const TempFolder& folder, const std::string& name, int width, int height,
                      const wchar_t* mimeType)
{
    const std::string path = folder.path(name);
    saveImage(path, width, height, std::vector<unsigned>(std::size_t(width) * height, 0xFF808080u), mimeType);
    return path;
}

// Loads path, expecting it refused: null, no record, and no texture name
// kept. Mesa hands names out in sequence, so any name the load made lies
// between two names made around it, and must be gone.
void expectRefused(GL3Application& app, const std::string& path)
{
    const std::size_t loaded = app.textures.size();
    GLuint before = 0;
    glGenTextures(1, &before);

    EXPECT_EQ(nullptr, app.loadTexture(path.c_str()));

    EXPECT_EQ(loaded, app.textures.size());
    GLuint after = 0;
    glGenTextures(1, &after);
    for (GLuint name = before + 1; name < after; ++name)
        EXPECT_FALSE(glIsTexture(name)) << "texture name " << name << " was left behind";
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

class TextureRefusalTest : public GLContextTest
{
protected:
    // A flat grey PNG of the given size.
    std::string flatImage(int width, int height) const
    {
        return ::flatImage(folder, std::to_string(width) + "x" + std::to_string(height), width, height,
                           L"image/png");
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
    // Writes a flat image of width x height as name in the folder; its path.
    std::function<std::string(const TempFolder& folder, const std::string& name, int width, int height)>
        write;
};

ImageFormat savedByGdiPlus(const std::string& name, const wchar_t* mimeType)
{
    return {name, [mimeType](const TempFolder& folder, const std::string& file, int width, int height) {
                return flatImage(folder, file, width, height, mimeType);
            }};
}

class TextureSizeRefusalTest : public TextureRefusalTest, public ::testing::WithParamInterface<ImageFormat>
{
};

// These headers are read before GDI+ opens the file; the largest image shows
// that a header that fits is not refused.
TEST_P(TextureSizeRefusalTest, ImageLargerThanTheDriverTakesIsRefusedAndTheLargestAccepted)
{
    const ImageFormat& format = GetParam();
    const GLint limit = maxTextureSize();
    ASSERT_GT(limit, 0);
    const auto image = [&](int width, int height) {
        return format.write(folder, std::to_string(width) + "x" + std::to_string(height), width, height);
    };

    expectRefused(app, image(limit + 1, 16));
    expectRefused(app, image(16, limit + 1));

    const Texture2D* largest = app.loadTexture(image(limit, 16).c_str());
    ASSERT_NE(nullptr, largest);
    EXPECT_EQ(1u, app.textures.size());
    EXPECT_TRUE(glIsTexture(largest->id));
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, largest->id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(limit, width);
}

// Wine's GDI+ writes a GIF without its image's data: GIFs are made by hand.
INSTANTIATE_TEST_SUITE_P(
    Formats, TextureSizeRefusalTest,
    ::testing::Values(savedByGdiPlus("Png", L"image/png"), savedByGdiPlus("Jpeg", L"image/jpeg"),
                      savedByGdiPlus("Bmp", L"image/bmp"),
                      ImageFormat{
                          "Gif",
                          [](const TempFolder& folder, const std::string& name, int width, int height) {
                              const GifImage image{unsigned(width), unsigned(height), false, ""};
                              return folder.write(name, gifFile(image.width, image.height, {image}));
                          }}),
    CaseName());

// A JPEG of 16 x 16 pixels as GDI+ writes it, written once into the folder
// of the first test that asks.
std::string smallJpeg(const TempFolder& folder)
{
    static const std::string bytes = [&folder] {
        const std::string path = folder.path("small.jpg");
        saveImage(path, 16, 16, std::vector<unsigned>(16 * 16, 0xFF336699u), L"image/jpeg");
        return readFileBytes(path);
    }();
    return bytes;
}

struct ImageFileCase
{
    std::string name;
    std::function<std::string(const TempFolder& folder)> bytes;
};

// One application and context for a whole table of image files, made before
// its first case: a context takes far longer to make than a file to load.
class ImageFileTest : public ::testing::TestWithParam<ImageFileCase>
{
public:
    static void SetUpTestSuite()
    {
        app = new GL3Application;
        openGLContext(*app);
    }

    static void TearDownTestSuite()
    {
        closeGLContext(*app);
        delete app;
        app = nullptr;
    }

protected:
    void SetUp() override { ASSERT_NE(nullptr, wglGetCurrentContext()); }

    std::string writeFile() const { return folder.write(GetParam().name, GetParam().bytes(folder)); }

    static GL3Application* app;
    TempFolder folder;
};

GL3Application* ImageFileTest::app = nullptr;

// The process's peak memory: the most it has held at once since it started.
std::size_t peakMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)));
    return counters.PeakWorkingSetSize;
}

class HugeClaimTest : public ImageFileTest
{
public:
    static void SetUpTestSuite()
    {
        ImageFileTest::SetUpTestSuite();
        if (app->loadTexture("Content\\Textures\\classic_floor_tile_diffuse.jpg"))
            normalPeak = peakMemory();
    }

protected:
    // The peak after a normal load, the program's own texture.
    static std::size_t normalPeak;
};

std::size_t HugeClaimTest::normalPeak = 0;

// Each file claims 20000 x 20000 pixels somewhere in its header, among junk,
// fill bytes, other frame headers or images, or in a header its decoder would
// read on from where the header reader refuses it; most hold data from which
// their decoder, given them, fills the whole image: a gigabyte or more.
// Refused before it is decoded, each leaves the process's peak memory within
// 64 MiB of the peak after a normal load. As the peak never falls, a case
// that was decoded fails the later ones too.
TEST_P(HugeClaimTest, IsRefusedWithinTheMemoryOfANormalLoad)
{
    ASSERT_NE(0u, normalPeak) << "the program's own texture did not load";
    const std::string path = writeFile();

    expectRefused(*app, path);

    const std::size_t peak = peakMemory();
    const std::size_t margin = std::size_t(64) << 20;
    EXPECT_LE(peak, normalPeak + margin)
        << "peak memory " << (peak >> 20) << " MiB, after a normal load " << (normalPeak >> 20) << " MiB";
    RecordProperty("peak_kB", std::to_string(peak >> 10));
    RecordProperty("normal_peak_kB", std::to_string(normalPeak >> 10));
}

const unsigned huge = 20000;
const GifImage smallGifImage{16, 16, false, ""};

INSTANTIATE_TEST_SUITE_P(
    Files, HugeClaimTest,
    ::testing::Values(
        ImageFileCase{"JpegJunkByteBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge, std::string(1, '\0'));
                      }},
        ImageFileCase{"JpegStuffedZeroBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge, std::string("\xFF\0", 2));
                      }},
        ImageFileCase{"JpegFillBytesBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge, "\xFF\xFF\xFF");
                      }},
        ImageFileCase{"JpegRunOfJunkBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge,
                                               std::string("\x12\xFF\0\xFF\xFF\0\x34", 7));
                      }},
        ImageFileCase{"JpegEmptySegmentBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge, std::string("\xFF\xE1\0\0", 4));
                      }},
        ImageFileCase{"JpegHugeFrameAfterASmallOne",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), huge, huge,
                                               jpegSegment(0xC0, jpegFrame(16, 16)));
                      }},
        ImageFileCase{"JpegCutShortBeforeItsFrameHeader",
                      [](const TempFolder& folder) {
                          const std::string jpeg = jpegWithFrame(smallJpeg(folder), huge, huge);
                          return jpeg.substr(0, jpeg.find("\xFF\xC0") - 3);
                      }},
        ImageFileCase{"PngWithAnotherChunkBeforeItsHeader",
                      [](const TempFolder&) { return blackPng(huge, huge, pngChunk("teSt", "abc")); }},
        ImageFileCase{"BmpRle8",
                      [](const TempFolder&) { return bmpFile(40, huge, huge, 8, bmpRle8, bmpEndOfBitmap); }},
        ImageFileCase{"BmpRle4",
                      [](const TempFolder&) { return bmpFile(40, huge, huge, 4, bmpRle4, bmpEndOfBitmap); }},
        ImageFileCase{
            "BmpRle8TopDown",
            [](const TempFolder&) { return bmpFile(40, huge, -int(huge), 8, bmpRle8, bmpEndOfBitmap); }},
        ImageFileCase{"BmpVersion5Header",
                      [](const TempFolder&) { return bmpFile(124, huge, huge, 8, bmpRle8, bmpEndOfBitmap); }},
        ImageFileCase{"BmpWithoutItsPixels",
                      [](const TempFolder&) { return bmpFile(40, huge, huge, 24, 0, ""); }},
        ImageFileCase{"BmpCoreHeaderWithoutItsPixels",
                      [](const TempFolder&) { return bmpFile(12, huge, huge, 24, 0, ""); }},
        ImageFileCase{"BmpHeaderOf56Bytes",
                      [](const TempFolder&) { return bmpFile(56, huge, huge, 8, bmpRle8, bmpEndOfBitmap); }},
        ImageFileCase{"GifImage",
                      [](const TempFolder&) {
                          return gifFile(16, 16, {{huge, huge, false, ""}});
                      }},
        ImageFileCase{"GifSecondImage",
                      [](const TempFolder&) {
                          return gifFile(16, 16, {smallGifImage, {huge, huge, false, gifGraphicControl}});
                      }},
        ImageFileCase{"GifScreen", [](const TempFolder&) { return gifFile(huge, huge, {smallGifImage}); }},
        // Wine's GDI+ fails on it with a page fault.
        ImageFileCase{"GifFirstImageWithoutColours",
                      [](const TempFolder&) { return gifFile(16, 16, {smallGifImage}, false); }}),
    CaseName());

class OddHeaderTest : public ImageFileTest
{
};

// Files the decoders take though their headers are not plain: each loads
// whole, at the size its header gives.
TEST_P(OddHeaderTest, LoadsAsItsDecoderTakesIt)
{
    const std::string path = writeFile();

    const Texture2D* texture = app->loadTexture(path.c_str());

    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(16, texture->width);
    EXPECT_EQ(16, texture->height);
}

// A progressive JPEG of 16 x 16 grey pixels: one scan of the four blocks' DC
// coefficients, each the Huffman code of no difference.
const std::string progressiveJpeg = jpegStart +
                                    jpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\x01')) +
                                    jpegSegment(0xC2, jpegFrame(16, 16)) +
                                    jpegSegment(0xC4, std::string("\0\x01", 2) + std::string(16, '\0')) +
                                    jpegSegment(0xDA, std::string("\x01\x01\0\0\0\0", 6)) + "\x0F\xFF\xD9";

INSTANTIATE_TEST_SUITE_P(
    Files, OddHeaderTest,
    ::testing::Values(
        ImageFileCase{"JpegJunkBeforeTheFrameHeader",
                      [](const TempFolder& folder) {
                          return jpegWithFrame(smallJpeg(folder), 16, 16, std::string("\x12\xFF\0\x34", 4));
                      }},
        ImageFileCase{
            "JpegMarkersWithoutALength",
            [](const TempFolder& folder) { return jpegAfterStart(smallJpeg(folder), "\xFF\x01\xFF\xD3"); }},
        ImageFileCase{"JpegEmptySegment",
                      [](const TempFolder& folder) {
                          return jpegAfterStart(smallJpeg(folder), std::string("\xFF\xFE\0\0", 4));
                      }},
        ImageFileCase{"JpegSegmentsLongerThanTheReadBuffer",
                      [](const TempFolder& folder) {
                          return jpegAfterStart(smallJpeg(folder),
                                                jpegSegment(0xFE, jpegHugeFrames(5000)) +
                                                    jpegSegment(0xE1, jpegHugeFrames(9000)));
                      }},
        ImageFileCase{"JpegProgressive", [](const TempFolder&) { return progressiveJpeg; }},
        ImageFileCase{
            "BmpTopDown",
            [](const TempFolder&) { return bmpFile(40, 16, -16, 24, 0, bmpBlackRows(16, 16, 24)); }},
        ImageFileCase{"BmpCoreHeader",
                      [](const TempFolder&) { return bmpFile(12, 16, 16, 24, 0, bmpBlackRows(16, 16, 24)); }},
        ImageFileCase{"BmpOs2Header",
                      [](const TempFolder&) { return bmpFile(64, 16, 16, 24, 0, bmpBlackRows(16, 16, 24)); }},
        ImageFileCase{"BmpVersion5Header",
                      [](const TempFolder&) { return bmpFile(124, 16, -16, 8, 0, bmpBlackRows(16, 16, 8)); }},
        ImageFileCase{"GifWithExtensionsBeforeItsImage",
                      [](const TempFolder&) {
                          return gifFile(16, 16, {{16, 16, false, gifComment + gifGraphicControl}});
                      }},
        ImageFileCase{"GifWithoutItsTrailer",
                      [](const TempFolder&) {
                          const std::string gif = gifFile(16, 16, {smallGifImage});
                          return gif.substr(0, gif.size() - 1);
                      }},
        ImageFileCase{"GifWithItsImagesColoursOnly",
                      [](const TempFolder&) {
                          return gifFile(16, 16, {{16, 16, true, ""}}, false);
                      }},
        ImageFileCase{"GifOfSeveralImages",
                      [](const TempFolder&) {
                          return gifFile(16, 16, {smallGifImage, {8, 8, true, gifGraphicControl}});
                      }}),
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

    expectRefused(app, path);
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

    expectRefused(app, path);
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

    expectRefused(app, path);
}
}  // namespace
