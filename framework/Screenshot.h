#pragma once

#include <string>
#include <vector>

// The files saveScreenshot was asked for in the frame being made. Each is
// made (or opened, when it is there) as it is asked for, so that a path that
// cannot be written is refused in the call; it gets the frame's picture once
// the frame is drawn. A file made for a picture that never came is removed
// again, when the picture cannot be written or the requests are dropped.
class ScreenshotRequests
{
public:
    ScreenshotRequests() = default;
    ScreenshotRequests(const ScreenshotRequests&) = delete;
    ScreenshotRequests& operator=(const ScreenshotRequests&) = delete;
    ~ScreenshotRequests();

    // False, with the reason in error, when the file cannot be made or
    // opened for writing at path (a path in the ANSI code page).
    bool add(const char* path, std::string& error);

    // Reads the width x height picture of the current context's back buffer
    // (resolved first where it is multisampled) and writes it, as PNG through
    // GDI+, to every file asked for, which are then no longer asked for. The
    // scene's framebuffer and renderbuffer bindings, read buffer, pixel pack
    // buffer, pack settings and scissor test are put back afterwards. A file
    // that cannot be written is removed where it was made for it, and its
    // reason goes to error and as a line to the run's log.
    void write(int width, int height, std::string& error);

private:
    struct File
    {
        std::string path;
        std::wstring widePath;
        bool made;  // by the request, not there before
    };

    std::vector<File> files;
};
