/*
 * Supplies the tests with real windows and contexts, a counter of created windows, and a recording
 * replacement for the loader's hooks. The objects undo their work in their destructors, so a
 * test's scope decides how long a context, hook or replacement lasts. A context needs a window
 * whose pixel format is already set, so TestWindow comes before CurrentLegacyContext and outlives
 * it. The creation hook and the failed-check report are plain callbacks without a user pointer, so
 * their results are kept in variables of this file.
 */
#include "GLTestSupport.h"

#include "framework/gl/EntryPointLookup.h"
#include "framework/gl/PixelFormatDescriptor.h"

#include <stdexcept>
#include <string>

namespace
{

const char* const testClassName = "OrvantaGLTestWindow";

HINSTANCE moduleInstance()
{
    return GetModuleHandleA(nullptr);
}

void registerTestClass()
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // With CS_OWNDC a window keeps one device context for its whole life, so the pixel format set
    // on it and the context made from it go on belonging to the same handle.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = moduleInstance();
    windowClass.lpszClassName = testClassName;
    // Registered once for the process; a second registration fails harmlessly.
    RegisterClassExA(&windowClass);
}

PIXELFORMATDESCRIPTOR doubleBufferedFormat()
{
    return rgbaPixelFormatDescriptor(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
}

// Shared by the hook callback and WindowCreationCount. Constructing a counter resets all three, so
// one counter may live at a time.
std::string watchedClass;
int createdWindows = 0;
HHOOK creationHook = nullptr;

LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    // This code arrives while the window is being created, with its handle in wParam, so even a
    // window destroyed before the call under test returns is counted.
    if (code == HCBT_CREATEWND)
    {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
        if (watchedClass == name)
            ++createdWindows;
    }
    // The result is passed on because a nonzero answer to HCBT_CREATEWND would stop the window
    // from being created.
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

// A WGL extension function of the current context; throws when the driver
// does not offer it.
template <typename Function>
Function currentWGLFunction(const char* name)
{
    // wglGetProcAddress answers for the current context, so a CurrentLegacyContext must be alive
    // here; without one the result is null and this throws.
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
    if (function == nullptr)
        throw std::runtime_error(std::string(name) + " not offered");
    return function;
}

}  // namespace

TestWindow::TestWindow(int pixelFormat)
{
    registerTestClass();
    hWnd = CreateWindowExA(0, testClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                           moduleInstance(), nullptr);
    if (hWnd == nullptr)
        throw std::runtime_error("test window not created");
    hDC = GetDC(hWnd);
    const PIXELFORMATDESCRIPTOR descriptor = doubleBufferedFormat();
    // A given format number is used unchanged; 0 asks the system for the closest match to the
    // descriptor. A failure to set it is kept in formatSet rather than thrown, so that a test can
    // assert on it.
    const int format = pixelFormat != 0 ? pixelFormat : ChoosePixelFormat(hDC, &descriptor);
    formatSet = SetPixelFormat(hDC, format, &descriptor) != FALSE;
}

TestWindow::~TestWindow()
{
    ReleaseDC(hWnd, hDC);
    DestroyWindow(hWnd);
}

CurrentLegacyContext::CurrentLegacyContext(HDC hDC) : hRC(wglCreateContext(hDC))
{
    if (hRC == nullptr || !wglMakeCurrent(hDC, hRC))
        throw std::runtime_error("legacy context not made current");
}

CurrentLegacyContext::~CurrentLegacyContext()
{
    // Releases the context only if it is still the current one, so a context made current since
    // then is left in place.
    if (wglGetCurrentContext() == hRC)
        wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(hRC);
}

WindowCreationCount::WindowCreationCount(const char* className)
{
    watchedClass = className;
    createdWindows = 0;
    creationHook = SetWindowsHookExA(WH_CBT, watchCreation, nullptr, GetCurrentThreadId());
    if (creationHook == nullptr)
        throw std::runtime_error("window creation hook not installed");
}

WindowCreationCount::~WindowCreationCount()
{
    UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
}

int WindowCreationCount::count() const
{
    return createdWindows;
}

bool hiddenWindowExists()
{
    return FindWindowA("DummyGLWindowClass", nullptr) != nullptr;
}

bool hiddenWindowClassRegistered()
{
    // A registered class outlasts its windows until it is unregistered, so it needs a check apart
    // from the one for a window.
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    return GetClassInfoExA(moduleInstance(), "DummyGLWindowClass", &windowClass) != FALSE;
}

int samplesOfPixelFormat(int pixelFormat)
{
    TestWindow window;
    CurrentLegacyContext context(window.deviceContext());
    const auto getAttributes =
        currentWGLFunction<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
    const int attribute = WGL_SAMPLES_ARB;
    int samples = -1;
    // The format is only queried, not set: the test window has its own format and merely provides
    // the device context. Layer plane 0 is the main plane, and one attribute is read.
    if (!getAttributes(window.deviceContext(), pixelFormat, 0, 1, &attribute, &samples))
        throw std::runtime_error("pixel format attributes not read");
    return samples;
}

std::vector<int> offeredSampleCounts()
{
    TestWindow window;
    CurrentLegacyContext context(window.deviceContext());
    const auto choose = currentWGLFunction<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
    std::vector<int> offered;
    for (int samples = 1; samples <= 16; ++samples)
    {
        // clang-format off
        const int attributes[] = {
            WGL_DRAW_TO_WINDOW_ARB, 1, WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
            WGL_COLOR_BITS_ARB, 24, WGL_ALPHA_BITS_ARB, 8, WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 8,
            WGL_DOUBLE_BUFFER_ARB, 1, WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, samples,
            0};
        // clang-format on
        int format = 0;
        // The call can succeed without finding a format, so the count is tested as well. The
        // sample count asked for is a minimum: a driver whose largest is 4 is listed as 1, 2, 3,
        // 4.
        UINT count = 0;
        if (choose(window.deviceContext(), attributes, nullptr, 1, &format, &count) && count > 0)
            offered.push_back(samples);
    }
    return offered;
}

namespace
{

std::vector<FailedCheck> recordedChecks;

void recordFailedCheck(const char* expression, const char* source, unsigned)
{
    recordedChecks.push_back({expression, source});
}

}  // namespace

LoaderStandIn::LoaderStandIn(PROC(WINAPI* lookup)(LPCSTR name))
    : savedLookup(entryPointLookup),
      savedReport(failedCheckReport)
{
    recordedChecks.clear();
    if (lookup != nullptr)
        entryPointLookup = lookup;
    failedCheckReport = recordFailedCheck;
}

LoaderStandIn::~LoaderStandIn()
{
    entryPointLookup = savedLookup;
    failedCheckReport = savedReport;
}

const std::vector<FailedCheck>& LoaderStandIn::failedChecks()
{
    return recordedChecks;
}
