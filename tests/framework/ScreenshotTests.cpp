#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/GdiPlus.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace
{
const char* const boxCaption = "GL3Application Unhandled Exception";

// A picture as 0x00RRGGBB pixels, top row first as the screen shows it.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;

    unsigned at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The background of picture number n; each of the first six differs.
unsigned background(int n)
{
    return unsigned(40 * n % 256) << 16 | 128u << 8 | 64u;
}

void clearTo(unsigned rgb)
{
    glClearColor(float(rgb >> 16 & 255) / 255.0f, float(rgb >> 8 & 255) / 255.0f, float(rgb & 255) / 255.0f,
                 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Picture number n on its background, with a white block in the lower left
// corner and a red one in the upper right: a picture saved upside down,
// mirrored, with red and blue swapped or from another frame differs from it.
// Its alpha is 0 throughout, as a scene's clear may leave it.
void drawPicture(int n, int width, int height)
{
    glViewport(0, 0, width, height);
    clearTo(background(n));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 20, 10);
    clearTo(0xFFFFFF);
    glScissor(width - 30, height - 15, 30, 15);
    clearTo(0xFF0000);
    glDisable(GL_SCISSOR_TEST);
}

// The window's client area as the screen shows it.
Picture screenPicture(HWND window, int width, int height)
{
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const HDC screen = GetDC(NULL);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    Picture picture{width, height, std::vector<unsigned>(std::size_t(width) * std::size_t(height))};
    GetDIBits(memory, bitmap, 0, UINT(height), picture.pixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    for (unsigned& pixel : picture.pixels)
        pixel &= 0xFFFFFF;
    return picture;
}

// The PNG file decoded by GDI+, which run() has shut down again; empty when
// it cannot be read.
Picture readPng(const std::string& path)
{
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, NULL);
    Picture picture;
    {
        const std::wstring widePath(path.begin(), path.end());
        Gdiplus::Bitmap bitmap(widePath.c_str());
        Gdiplus::Rect whole(0, 0, INT(bitmap.GetWidth()), INT(bitmap.GetHeight()));
        Gdiplus::BitmapData locked = {};
        if (bitmap.GetLastStatus() == Gdiplus::Ok &&
            bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) == Gdiplus::Ok)
        {
            picture.width = whole.Width;
            picture.height = whole.Height;
            for (int y = 0; y < whole.Height; ++y)
            {
                const unsigned* row = reinterpret_cast<const unsigned*>(
                    static_cast<const BYTE*>(locked.Scan0) + std::ptrdiff_t(y) * locked.Stride);
                for (int x = 0; x < whole.Width; ++x)
                    picture.pixels.push_back(row[x] & 0xFFFFFF);
            }
            bitmap.UnlockBits(&locked);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return picture;
}

// Pixels that differ between the two, or -1 when the sizes do.
long differingPixels(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    long differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    return differing;
}

// Frames 2k and 2k + 1 show picture number k, so that in the update of
// frame 2k + 2 the screen shows the picture of frame 2k, the swap after it
// done. The hooks act in update, and in render before and after drawing.
// In the updates of frames 2k + 2 it reads the screen's picture of its
// window into screens[k]; in the one where framesShown reaches closeAt it
// closes the window.
class ScreenshotScene : public GL3Application
{
public:
    ScreenshotScene() { samples = -1; }

    void init(int, char**) override
    {
        if (onInit)
            onInit(*this);
    }

    void update(float) override
    {
        if (framesShown % 2 == 0)
            screens.push_back(screenPicture(hWnd, windowWidth, windowHeight));
        if (onUpdate)
            onUpdate(*this);
        if (framesShown == closeAt)
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
    }

    void render() override
    {
        if (beforeDrawing)
            beforeDrawing(*this);
        drawPicture(int(framesShown / 2), windowWidth, windowHeight);
        if (afterDrawing)
            afterDrawing(*this);
    }

    void shutdown() override
    {
        if (onShutdown)
            onShutdown(*this);
    }

    // What the screen showed in frame 2k + 2, of frame 2k + 1.
    const Picture& screenAfterFrame(int frame) const { return screens.at(std::size_t(frame / 2 + 1)); }

    using Hook = std::function<void(ScreenshotScene&)>;
    Hook onInit, onUpdate, beforeDrawing, afterDrawing, onShutdown;
    long long closeAt = 2;
    std::vector<Picture> screens;
};

// The scene's own framebuffer and renderbuffer bindings, read buffer, pixel
// pack buffer, pack settings and scissor test, which a screenshot must put
// back as it found them.
struct ReadState
{
    GLint readFramebuffer = 0;
    GLint drawFramebuffer = 0;
    GLint renderbuffer = 0;
    GLint defaultReadBuffer = 0;
    GLint packBuffer = 0;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    GLint alignment = 0;
    GLboolean scissorTest = GL_FALSE;

    static ReadState current()
    {
        ReadState state;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &state.readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &state.drawFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &state.renderbuffer);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &state.packBuffer);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &state.rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &state.skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &state.skipPixels);
        glGetIntegerv(GL_PACK_ALIGNMENT, &state.alignment);
        state.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetIntegerv(GL_READ_BUFFER, &state.defaultReadBuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(state.readFramebuffer));
        return state;
    }

    bool operator==(const ReadState& other) const
    {
        return readFramebuffer == other.readFramebuffer && drawFramebuffer == other.drawFramebuffer &&
               renderbuffer == other.renderbuffer && defaultReadBuffer == other.defaultReadBuffer &&
               packBuffer == other.packBuffer && rowLength == other.rowLength && skipRows == other.skipRows &&
               skipPixels == other.skipPixels && alignment == other.alignment &&
               scissorTest == other.scissorTest;
    }
};

// Every setting of ReadState away from its default, with framebuffers, a
// renderbuffer and a pixel pack buffer of the scene's own bound.
class OddReadState
{
public:
    OddReadState()
    {
        glGenFramebuffers(2, framebuffers);
        glGenRenderbuffers(1, &renderbuffer);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, 64, nullptr, GL_STREAM_READ);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glReadBuffer(GL_FRONT);  // the default framebuffer's, bound for reading
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        glPixelStorei(GL_PACK_ROW_LENGTH, 7);
        glPixelStorei(GL_PACK_SKIP_ROWS, 2);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        set = ReadState::current();
    }

    ~OddReadState()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glDisable(GL_SCISSOR_TEST);
        glDeleteBuffers(1, &buffer);
        glDeleteRenderbuffers(1, &renderbuffer);
        glDeleteFramebuffers(2, framebuffers);
    }

    OddReadState(const OddReadState&) = delete;
    OddReadState& operator=(const OddReadState&) = delete;

    GLuint framebuffers[2] = {};
    GLuint renderbuffer = 0;
    GLuint buffer = 0;
    ReadState set;
};

// One run: a screenshot asked for in frame 2 from update, in frame 4 from
// render before drawing and in frame 6 from render after drawing, the last
// with the scene's read state set away from every default; and one asked
// for in shutdown, after the last frame, refused.
TEST(Screenshot, SavesTheFrameItIsAskedInAsTheScreenShowsIt)
{
    TempFolder folder;
    const struct
    {
        const char* name;
        ScreenshotScene::Hook ScreenshotScene::*askIn;
        long long frame;
    } cases[] = {
        {"asked in update", &ScreenshotScene::onUpdate, 2},
        {"asked in render before drawing", &ScreenshotScene::beforeDrawing, 4},
        {"asked in render after drawing", &ScreenshotScene::afterDrawing, 6},
    };
    ScreenshotScene scene;
    scene.closeAt = 8;
    std::vector<std::string> refusals;
    const auto askIn = [&](long long frame, const std::string& name) {
        return [&refusals, frame, path = folder.path(name + ".png")](ScreenshotScene& s) {
            if (s.framesShown == frame && !s.saveScreenshot(path.c_str()))
                refusals.push_back(s.screenshotError);
        };
    };
    for (const auto& c : cases)
        scene.*c.askIn = askIn(c.frame, c.name);
    std::unique_ptr<OddReadState> odd;
    ReadState oddState;
    ReadState afterwards;
    GLenum error = GL_NO_ERROR;
    scene.afterDrawing = [&, ask = scene.afterDrawing](ScreenshotScene& s) {
        if (s.framesShown == 6)
            odd = std::make_unique<OddReadState>();
        ask(s);
    };
    scene.onUpdate = [&, ask = scene.onUpdate](ScreenshotScene& s) {
        ask(s);
        if (s.framesShown != 7)
            return;
        error = glGetError();
        afterwards = ReadState::current();
        oddState = odd->set;
        odd.reset();
    };
    std::string afterTheLastFrame;
    scene.onShutdown = [&](ScreenshotScene& s) {
        odd.reset();
        afterTheLastFrame = s.saveScreenshot(folder.path("after.png").c_str()) ? "asked" : s.screenshotError;
    };

    EXPECT_EQ(scene.run(), 0);

    EXPECT_EQ(refusals, std::vector<std::string>());
    EXPECT_EQ(afterTheLastFrame,
              "saveScreenshot() saves the frame being made: call it from update() or render().");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Picture saved = readPng(folder.path(std::string(c.name) + ".png"));
        const Picture& screen = scene.screenAfterFrame(int(c.frame));
        ASSERT_EQ(saved.width, screen.width);
        ASSERT_EQ(saved.height, screen.height);
        EXPECT_EQ(differingPixels(saved, screen), 0);
        EXPECT_EQ(saved.at(saved.width / 2, saved.height / 2), background(int(c.frame / 2)));
        EXPECT_EQ(saved.at(0, saved.height - 1), 0xFFFFFFu);
        EXPECT_EQ(saved.at(saved.width - 1, 0), 0xFF0000u);
    }
    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
    EXPECT_NE(oddState.drawFramebuffer, 0);
    EXPECT_NE(oddState.renderbuffer, 0);
    EXPECT_EQ(oddState.defaultReadBuffer, GL_FRONT);
    EXPECT_TRUE(afterwards == oddState);
}

bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// One run: paths that cannot be written, asked for in frame 1; asking in
// init and in shutdown, outside any frame; in frame 2, a picture that cannot
// be written when the frame ends (the client area empty by then), for a new
// file and one that is there; in frame 3, a frame that fails after asking.
TEST(Screenshot, RefusesWhatItCannotWriteAndLeavesNoFileOfItsOwn)
{
    TempFolder folder;
    // Held open by another handle that shares nothing, as by another program.
    const std::string held = folder.write("held.png", "kept");
    const HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string unwritable[] = {folder.path("missing\\shot.png"), folder.path(""), held,
                                      folder.path("bad|name.png"), ""};
    const std::string fresh = folder.path("fresh.png");
    const std::string existing = folder.write("existing.png", "kept");
    const std::string failed = folder.path("failed.png");
    const std::string outside = folder.path("outside.png");

    ScreenshotScene scene;
    scene.closeAt = -1;  // frame 3 ends the run
    std::vector<std::string> answers;
    const auto ask = [&answers](ScreenshotScene& s, const std::string& path) {
        answers.push_back(s.saveScreenshot(path.c_str()) ? "asked" : s.screenshotError);
    };
    scene.onInit = [&](ScreenshotScene& s) { ask(s, outside); };
    scene.onShutdown = [&](ScreenshotScene& s) { ask(s, outside); };
    int width = 0;
    std::string lateError;
    scene.onUpdate = [&](ScreenshotScene& s) {
        if (s.framesShown == 1)
            for (const std::string& path : unwritable)
                ask(s, path);
        if (s.framesShown == 3)
        {
            s.windowWidth = width;
            lateError = s.screenshotError;
            ask(s, failed);
            throw std::runtime_error("Frame failed.");
        }
    };
    scene.afterDrawing = [&](ScreenshotScene& s) {
        if (s.framesShown != 2)
            return;
        ask(s, fresh);
        ask(s, existing);
        width = s.windowWidth;
        s.windowWidth = 0;
    };
    MessageBoxWatcher watcher(boxCaption);

    EXPECT_EQ(scene.run(), 1);

    EXPECT_TRUE(watcher.finish());
    CloseHandle(holder);
    const std::string outsideRefusal =
        "saveScreenshot() saves the frame being made: call it from update() or render().";
    ASSERT_EQ(answers.size(), std::size(unwritable) + 5);
    EXPECT_EQ(answers.front(), outsideRefusal);
    for (std::size_t i = 0; i < std::size(unwritable); ++i)
    {
        SCOPED_TRACE(unwritable[i]);
        const std::string start = "Unable to save a screenshot to '" + unwritable[i] + "': ";
        EXPECT_EQ(answers[i + 1].substr(0, start.size()), start);
        EXPECT_GT(answers[i + 1].size(), start.size() + 1) << "no reason given: " << answers[i + 1];
    }
    EXPECT_FALSE(fileExists(folder.path("missing")));
    EXPECT_EQ(GetFileAttributesA(folder.path("").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(readFileBytes(held), "kept");

    const std::vector<std::string> later(answers.end() - 4, answers.end());
    EXPECT_EQ(later, (std::vector<std::string>{"asked", "asked", "asked", outsideRefusal}));
    EXPECT_EQ(lateError,
              "Unable to save a screenshot to '" + existing + "': the window's client area is empty.");
    EXPECT_FALSE(fileExists(fresh));
    EXPECT_EQ(readFileBytes(existing), "kept");
    EXPECT_FALSE(fileExists(failed));
    EXPECT_FALSE(fileExists(outside));
    disposeApplication(scene);
}
}  // namespace
