/*
 * Turns requests for a picture of the frame being made into PNG files. A request is taken only
 * during a frame; it opens or makes its file at once and joins a list, and the later write reads
 * the back buffer a single time and encodes those pixels into each listed file. That write needs
 * the window's OpenGL context current and the frame drawn but not yet swapped, since a swap leaves
 * the back buffer undefined. The helpers report by string, where an empty one means success.
 */
#include "framework/Screenshot.h"

#include <cstring>
#include <memory>
#include <new>

#include "framework/GL3Application.h"
#include "framework/GdiPlus.h"
#include "framework/RunLog.h"

namespace
{
// The system's text for a Win32 error, without its line end.
std::string systemMessage(DWORD error)
{
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                                  text, sizeof(text), NULL);
    // System messages usually end in a carriage return and line feed: "Access is denied.\r\n" is
    // cut to "Access is denied." A failed lookup has length 0, skips the loop and falls back to
    // the bare number.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        --length;
    if (length == 0)
        return "error " + std::to_string(error);
    return std::string(text, length);
}

std::string failureText(const std::string& path, const std::string& reason)
{
    return "Unable to save a screenshot to '" + path + "': " + reason;
}

// The path in the ANSI code page, as the A functions of Windows read it; empty
// when it cannot be converted.
std::wstring widen(const char* path)
{
    // The -1 makes the length count the terminating null, so 0 is a failed conversion and 1 an
    // empty path. For "a.png" it is 6: the second call fills six characters, and the resize to 5
    // drops the null.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// The state that reading the back buffer changes, as the scene left it,
// put back once the picture is read.
class SavedReadState
{
public:
    SavedReadState()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        // The read buffer belongs to the bound framebuffer, so the default one is bound before
        // asking for it. This must follow the query of the scene's own read binding, which it
        // replaces.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);  // the default framebuffer's own
    }

    ~SavedReadState()
    {
        // The default framebuffer has to be bound again for glReadBuffer to reach it; only then
        // can the scene's binding return.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(static_cast<GLenum>(readBuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        // Enabling is enough: readBackBuffer turns the test off, so a scene that had it off needs
        // nothing.
        if (scissorTest)
            glEnable(GL_SCISSOR_TEST);
    }

    SavedReadState(const SavedReadState&) = delete;
    SavedReadState& operator=(const SavedReadState&) = delete;

private:
    // These initial values stand where a query fails, since glGetIntegerv then writes nothing.
    GLint readFramebuffer = 0;
    GLint drawFramebuffer = 0;
    GLint renderbuffer = 0;
    GLint readBuffer = GL_BACK;
    GLint packBuffer = 0;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    GLint alignment = 4;
    GLboolean scissorTest = GL_FALSE;
};

// Resolves the multisampled back buffer into a renderbuffer of its own and
// reads that: glReadPixels on the back buffer itself gives one sample a
// pixel on some drivers (llvmpipe under Wine), not the picture the swap
// shows. False when the driver refuses the renderbuffer.
bool readResolved(int width, int height, unsigned char* pixels)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    // Only the draw binding has changed so far. The read binding is still the default framebuffer
    // with GL_BACK, as readBackBuffer set it, and that is what the blit takes its samples from.
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
    {
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The read binding moves only after the blit, so that glReadPixels takes the resolved
        // single-sample copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    return complete;
}

// The back buffer's pixels as B, G, R, A bytes, bottom row first; "" or the
// reason it cannot be read.
std::string readBackBuffer(int width, int height, std::vector<unsigned char>& pixels)
{
    if (width <= 0 || height <= 0)
        return "the window's client area is empty.";
    try
    {
        // Converting each factor first keeps the product out of int arithmetic. A 1920 x 1080
        // picture takes 8,294,400 bytes.
        pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    }
    catch (const std::bad_alloc&)
    {
        return "there is no memory for the picture.";
    }
    // Made before any binding changes, so it records the scene's state; its destructor restores
    // that on both returns below.
    const SavedReadState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // With these settings rows follow each other without gaps, width * 4 bytes apart, which is the
    // stride writePng counts on.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_SCISSOR_TEST);  // it limits a blit
    GLint sampleBuffers = 0;
    // This answers for the draw framebuffer, which the GL_FRAMEBUFFER binding above made the
    // default one.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers == 0)
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    else if (!readResolved(width, height, pixels.data()))
        return "the driver refused a buffer to resolve the multisampled picture into.";
    return "";
}

bool pngEncoder(CLSID& clsid)
{
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // The size in bytes covers the records and also the strings they point to, so it is more than
    // count records. The buffer must outlive the search; the class identifier is copied out.
    std::vector<unsigned char> buffer(bytes);
    Gdiplus::ImageCodecInfo* const encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
    {
        if (std::wcscmp(encoders[i].MimeType, L"image/png") == 0)
        {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// Writes the pixels, bottom row first, as an opaque PNG: a window's alpha is
// whatever the scene cleared it to, and the screen shows none of it.
std::string writePng(const std::wstring& path, int width, int height, std::vector<unsigned char>& pixels)
{
    CLSID png = {};
    if (!pngEncoder(png))
        return "GDI+ has no PNG encoder.";
    // The negative stride turns the picture upright: the bitmap starts at the buffer's last row,
    // which is the top one. For 4 x 3 pixels the stride is 16, and rows are taken from bytes 32,
    // 16 and 0. The bitmap uses the pixels in place, so they must outlive it. The height is above
    // zero here, as readBackBuffer refuses anything else.
    const INT stride = width * 4;
    Gdiplus::Bitmap bitmap(width, height, -stride, PixelFormat32bppRGB,
                           pixels.data() + std::size_t(height - 1) * std::size_t(stride));
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return "GDI+ could not take the picture.";
    const Gdiplus::Status saved = bitmap.Save(path.c_str(), &png, NULL);
    if (saved != Gdiplus::Ok)
        return "GDI+ could not write the PNG file (status " + std::to_string(saved) + ").";
    return "";
}
}  // namespace

// Finds only requests that never reached write, which empties the list first. Files that existed
// before their request are kept.
ScreenshotRequests::~ScreenshotRequests()
{
    for (const File& file : files)
        if (file.made)
            DeleteFileW(file.widePath.c_str());
}

bool ScreenshotRequests::add(const char* path, std::string& error)
{
    const std::string name = path ? path : "";
    const std::wstring widePath = path ? widen(path) : std::wstring();
    if (widePath.empty())
    {
        error = failureText(name, "no file name.");
        return false;
    }
    // A repeated path succeeds without a second entry. Opened again, the file would count as
    // already there, though the first request made it. Paths are compared as text, so two
    // spellings of one file stay separate.
    for (const File& file : files)
        if (file.widePath == widePath)
            return true;
    // OPEN_ALWAYS does not truncate, so an existing picture keeps its contents until the new one
    // is written.
    const HANDLE handle = CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, NULL);
    // Read at once, before another call can replace it. On failure it is the reason; on success
    // ERROR_ALREADY_EXISTS tells that the file was there before.
    const DWORD opened = GetLastError();
    if (handle == INVALID_HANDLE_VALUE)
    {
        error = failureText(name, systemMessage(opened));
        return false;
    }
    CloseHandle(handle);
    files.push_back({name, widePath, opened != ERROR_ALREADY_EXISTS});
    return true;
}

void ScreenshotRequests::write(int width, int height, std::string& error)
{
    if (files.empty())
        return;
    // Taking the list over leaves it empty, so the destructor cannot later delete files written
    // here.
    std::vector<File> asked;
    asked.swap(files);
    std::vector<unsigned char> pixels;
    const std::string unread = readBackBuffer(width, height, pixels);
    for (File& file : asked)
    {
        // One failed read counts as the reason for each file.
        const std::string reason = unread.empty() ? writePng(file.widePath, width, height, pixels) : unread;
        if (reason.empty())
            continue;
        if (file.made)
            DeleteFileW(file.widePath.c_str());
        // With several failures the error keeps the last one, while the log gets a line for each.
        error = failureText(file.path, reason);
        writeToRunLog(error);
    }
}

// True means that the file could be opened, not that it holds the picture: that comes with write,
// whose failures this result cannot tell.
bool GL3Application::saveScreenshot(const char* path)
{
    if (!frameInProgress)
    {
        screenshotError = "saveScreenshot() saves the frame being made: call it from update() or render().";
        return false;
    }
    if (!screenshots)
        screenshots = std::make_unique<ScreenshotRequests>();
    return screenshots->add(path, screenshotError);
}
