#include "framework/GL3Application.h"
#include "framework/ImageHeader.h"
#include "framework/PixelRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "framework/GdiPlus.h"

bool pixelBufferSize(unsigned width, unsigned height, int& pitch, std::size_t& bytes)
{
    if (width == 0 || height == 0)
        return false;

    // 64-bit products: width * 4 and height * pitch overflow 32 bits for
    // large images. A row of 32-bit pixels is already whole 4-byte units.
    const std::uint64_t rowBytes = std::uint64_t(width) * 4;
    if (rowBytes > std::uint64_t(std::numeric_limits<int>::max()))
        return false;
    const std::uint64_t totalBytes = rowBytes * height;
    if (totalBytes > std::uint64_t(std::vector<unsigned char>().max_size()))
        return false;

    pitch = static_cast<int>(rowBytes);
    bytes = static_cast<std::size_t>(totalBytes);
    return true;
}

void copyPixelRows(unsigned char* destination, int pitch, const unsigned char* source, int stride, int height)
{
    if (stride == pitch)
    {
        std::memcpy(destination, source, std::size_t(pitch) * std::size_t(height));
        return;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(destination + std::ptrdiff_t(row) * pitch, source + std::ptrdiff_t(row) * stride,
                    std::size_t(pitch));
}

namespace
{
// Paths are ASCII: each byte becomes the wide character of the same value.
std::wstring widen(const char* path)
{
    std::wstring wide;
    for (const char* c = path; *c != '\0'; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

// False when the memory cannot be had, as for a huge image in a 32-bit process.
bool resizePixels(std::vector<unsigned char>& pixels, std::size_t bytes)
{
    try
    {
        pixels.resize(bytes);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Decodes the whole image into texture as 32-bit B, G, R, A pixels, bottom
// row first. False when the image cannot be decoded, held or locked.
bool readPixels(Gdiplus::Bitmap& bitmap, Texture2D& texture)
{
    // OpenGL expects the bottom row first.
    bitmap.RotateFlip(Gdiplus::RotateNoneFlipY);

    const UINT width = bitmap.GetWidth();
    const UINT height = bitmap.GetHeight();
    std::size_t bytes = 0;
    if (!pixelBufferSize(width, height, texture.pitch, bytes))
        return false;
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    texture.format = GL_BGRA;
    texture.type = GL_UNSIGNED_BYTE;
    if (!resizePixels(texture.pixels, bytes))
        return false;

    Gdiplus::Rect whole(0, 0, texture.width, texture.height);
    Gdiplus::BitmapData locked = {};
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        return false;
    copyPixelRows(texture.pixels.data(), texture.pitch, static_cast<const unsigned char*>(locked.Scan0),
                  locked.Stride, texture.height);
    bitmap.UnlockBits(&locked);
    return true;
}

// The driver keeps an error flag from any earlier call; cleared so that only
// the upload's own errors count. It keeps at most one flag per kind of error,
// so a bounded loop clears them all, and still ends where no context is
// current and every call answers with an error.
void clearGLErrors()
{
    const int errorKinds = 8;
    for (int i = 0; i < errorKinds && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Makes texture.id a mip-mapped, repeating texture of the pixels; leaves no
// texture bound. False, with no name left behind, when the driver reports the
// upload as failed (out of memory, for one).
bool uploadMipmapped(Texture2D& texture, int anisotropy, int maxAnisotropy)
{
    clearGLErrors();
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // maxAnisotropy is 1 without the anisotropic-filtering extension.
    if (anisotropy > 1 && maxAnisotropy > 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, maxAnisotropy));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, texture.format, texture.type,
                 texture.pixels.data());
    bool uploaded = glGetError() == GL_NO_ERROR;
    if (uploaded)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        uploaded = glGetError() == GL_NO_ERROR;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!uploaded)
    {
        glDeleteTextures(1, &texture.id);
        texture.id = 0;
    }
    return uploaded;
}

bool fitsTexture(unsigned width, unsigned height, GLint maxSize)
{
    const unsigned largest = maxSize > 0 ? static_cast<unsigned>(maxSize) : 0;
    return width <= largest && height <= largest;
}

// False when the file's header claims a size larger than the driver takes,
// or is one of the formats read ahead but cannot be read as its decoder
// reads it; true for any other format, whose size only GDI+ can tell.
bool headerFitsTexture(const char* path, GLint maxSize)
{
    unsigned width = 0;
    unsigned height = 0;
    switch (readImageFileHeaderSize(widen(path).c_str(), width, height))
    {
    case ImageHeaderRead::sized:
        return fitsTexture(width, height, maxSize);
    case ImageHeaderRead::otherFormat:
        return true;
    case ImageHeaderRead::unreadable:
        break;
    }
    return false;
}

// GDI+'s operator new answers null when memory runs out, but it is not
// declared non-throwing, so the compiler may drop a null test after a plain
// new-expression. Allocated and constructed in two steps, a failure reaches
// the test; delete goes through GdiplusBase's operator delete (GdipFree).
Gdiplus::Bitmap* openBitmap(const char* path)
{
    void* memory = Gdiplus::DllExports::GdipAlloc(sizeof(Gdiplus::Bitmap));
    if (!memory)
        return nullptr;
    return ::new (memory) Gdiplus::Bitmap(widen(path).c_str(), FALSE);
}
}  // namespace

Texture2D* GL3Application::loadTexture(const char* path)
{
    // An image larger than the driver takes is refused before it is decoded,
    // by the size its header claims: a header claiming 20000 x 20000 pixels
    // would otherwise cost more than a gigabyte first. A PNG's, JPEG's,
    // BMP's or GIF's header is read here, before GDI+ opens the file, since
    // Wine's GDI+ decodes the whole image as it opens it; one whose size
    // cannot be read so is refused too. Any other format's size is taken as
    // GDI+ reports it, before the image is flipped or locked.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (!headerFitsTexture(path, maxSize))
        return nullptr;
    // The bitmap keeps its file open, so it goes before this call returns.
    const std::unique_ptr<Gdiplus::Bitmap> bitmap(openBitmap(path));
    if (!bitmap || !fitsTexture(bitmap->GetWidth(), bitmap->GetHeight(), maxSize))
        return nullptr;

    const std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>();
    if (!readPixels(*bitmap, *texture) || !uploadMipmapped(*texture, anisotropy, maxAnisotropy))
        return nullptr;

    labelGLObject(GL_TEXTURE, texture->id, path);
    textures.push_back(texture);
    return texture.get();
}
