#pragma once

// Real windows and legacy contexts of the tests' own, and a watch on the
// windows a call creates.

#include "framework/gl/EntryPoints.h"
#include "tests/GLTestDeclarations.h"

#include <ostream>
#include <string>
#include <vector>

// A never-shown window of its own class with a device context whose pixel
// format is set (a window's pixel format can be set only once).
class TestWindow
{
public:
    // pixelFormat 0: the plain double-buffered RGBA format ChoosePixelFormat gives.
    explicit TestWindow(int pixelFormat = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HDC deviceContext() const { return hDC; }
    bool pixelFormatSet() const { return formatSet; }

private:
    HWND hWnd = nullptr;
    HDC hDC = nullptr;
    bool formatSet = false;
};

// A legacy context on a test window, made current; released and deleted at
// the end of the scope.
class CurrentLegacyContext
{
public:
    explicit CurrentLegacyContext(HDC hDC);
    ~CurrentLegacyContext();
    CurrentLegacyContext(const CurrentLegacyContext&) = delete;
    CurrentLegacyContext& operator=(const CurrentLegacyContext&) = delete;

    HGLRC context() const { return hRC; }

private:
    HGLRC hRC = nullptr;
};

// Counts the windows of one class that are created on this thread while it lives.
class WindowCreationCount
{
public:
    explicit WindowCreationCount(const char* className);
    ~WindowCreationCount();
    WindowCreationCount(const WindowCreationCount&) = delete;
    WindowCreationCount& operator=(const WindowCreationCount&) = delete;

    int count() const;
};

// What the hidden window of the extension query and the pixel-format
// selection must not leave behind: a window or a registered class.
bool hiddenWindowExists();
bool hiddenWindowClassRegistered();

// The sample count of a pixel format, read through wglGetPixelFormatAttribivARB
// on a context of the test's own.
int samplesOfPixelFormat(int pixelFormat);

// The sample counts from 1 to 16 for which the driver finds a format with the
// program's multisample attributes (window, full acceleration, 24 colour,
// 8 alpha, 24 depth, 8 stencil bits, double buffer), in rising order, asked on
// a context of the test's own. Empty for a driver without multisample formats.
std::vector<int> offeredSampleCounts();

// Puts a stand-in behind the loader's lookup and failed-check report for the
// scope, recording each report; restores the real ones at the end.
struct FailedCheck
{
    std::string expression;
    std::string source;
    bool operator==(const FailedCheck& other) const
    {
        return expression == other.expression && source == other.source;
    }
};

inline void PrintTo(const FailedCheck& check, std::ostream* out)
{
    *out << '"' << check.expression << "\" from " << check.source;
}

class LoaderStandIn
{
public:
    // A null lookup keeps the real one and replaces only the report.
    explicit LoaderStandIn(PROC(WINAPI* lookup)(LPCSTR name) = nullptr);
    ~LoaderStandIn();
    LoaderStandIn(const LoaderStandIn&) = delete;
    LoaderStandIn& operator=(const LoaderStandIn&) = delete;

    static const std::vector<FailedCheck>& failedChecks();

private:
    PROC(WINAPI* savedLookup)(LPCSTR name);
    void (*savedReport)(const char* expression, const char* source, unsigned line);
};

// A function of a stand-in driver as the lookup returns it.
template <typename Function>
PROC procAddress(Function function)
{
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}
