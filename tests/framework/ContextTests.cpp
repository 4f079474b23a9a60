#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "framework/gl/DebugDeclarations.h"
#include "framework/gl/EntryPointLookup.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/gl/GLTestSupport.h"

// These run on the real driver; registrations limit its OpenGL version
// (MESA_GL_VERSION_OVERRIDE) or hide extensions (MESA_EXTENSION_OVERRIDE),
// and each test takes its expectations from the limits in force.
namespace
{
const char* const contextFailure = "wglCreateContextAttribsARB() failed for OpenGL 3 context.";

std::string thrownText(GL3Application& application)
{
    try
    {
        application.createGL3Context();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}

int glInteger(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

class Context : public ApplicationWithWindow<GL3Application>
{
};

TEST_F(Context, IsTheNewestForwardCompatibleVersionTheDriverOffers)
{
    const struct
    {
        const char* versionOverride;
        int minimumVersion;  // major * 10 + minor; 0: no context at all
        bool coreProfile;
    } cases[] = {
        {"", 32, true},
        {"3.1", 31, false},
        {"3.0", 30, false},
        {"2.1", 0, false},
    };
    for (const auto& c : cases)
    {
        if (glVersionOverride() != c.versionOverride)
            continue;
        SCOPED_TRACE(std::string("MESA_GL_VERSION_OVERRIDE=") + c.versionOverride);

        if (c.minimumVersion == 0)
        {
            EXPECT_EQ(thrownText(application), contextFailure);
            // The device context stays for teardownGL to release.
            EXPECT_NE(application.hDC, nullptr);
            EXPECT_EQ(application.hRC, nullptr);
            return;
        }

        ASSERT_EQ(thrownText(application), "");
        EXPECT_EQ(application.hDC, GetDC(application.hWnd));
        EXPECT_EQ(wglGetCurrentContext(), application.hRC);
        EXPECT_GE(glInteger(GL_MAJOR_VERSION) * 10 + glInteger(GL_MINOR_VERSION), c.minimumVersion);
        EXPECT_NE(glInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, 0);
        if (c.coreProfile)
        {
            EXPECT_NE(glInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT, 0);
        }
        return;
    }
    FAIL() << "no expectations for MESA_GL_VERSION_OVERRIDE=" << glVersionOverride();
}

// Records each attribute list handed to the driver, then lets the driver answer.
PFNWGLCREATECONTEXTATTRIBSARBPROC driverCreateContextAttribs = nullptr;
std::vector<std::vector<int>> attributeListsTried;

HGLRC WINAPI recordCreateContextAttribs(HDC hDC, HGLRC shareContext, const int* attributes)
{
    std::vector<int> list;
    for (const int* pair = attributes; *pair; pair += 2)
        list.insert(list.end(), pair, pair + 2);
    attributeListsTried.push_back(list);
    return driverCreateContextAttribs(hDC, shareContext, attributes);
}

// Without debug output the lists are the same as ever; with it each asks for
// a debug context too (WGL_CONTEXT_DEBUG_BIT_ARB), and the context is one.
TEST(ContextAttempts, AreTriedInOrderUntilTheDriverAcceptsOne)
{
    // A first context creation resolves the driver's entry point.
    {
        GL3Application first;
        ASSERT_TRUE(first.createMainWindow());
        thrownText(first);
        disposeApplication(first);
    }
    ASSERT_NE(pfnCreateContextAttribsARB, nullptr);
    driverCreateContextAttribs = pfnCreateContextAttribsARB;

    const struct
    {
        bool debugContext;
        bool stopOnGLError;
        int flags;
    } settings[] = {{false, false, 2}, {true, false, 3}, {false, true, 3}, {true, true, 3}};
    const struct
    {
        const char* versionOverride;
        size_t attemptsMade;
    } versions[] = {{"", 1}, {"3.1", 2}, {"3.0", 3}, {"2.1", 3}};
    const auto version = std::find_if(std::begin(versions), std::end(versions),
                                      [](const auto& v) { return glVersionOverride() == v.versionOverride; });
    ASSERT_NE(version, std::end(versions))
        << "no expectations for MESA_GL_VERSION_OVERRIDE=" << glVersionOverride();
    for (const auto& s : settings)
    {
        SCOPED_TRACE("debugContext " + std::to_string(s.debugContext) + ", stopOnGLError " +
                     std::to_string(s.stopOnGLError));
        pfnCreateContextAttribsARB = recordCreateContextAttribs;
        attributeListsTried.clear();
        GL3Application application;
        application.debugContext = s.debugContext;
        application.stopOnGLError = s.stopOnGLError;
        ASSERT_TRUE(application.createMainWindow());
        thrownText(application);
        pfnCreateContextAttribsARB = driverCreateContextAttribs;
        if (application.hRC != nullptr)
        {
            EXPECT_EQ((glInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_DEBUG_BIT) != 0, s.flags == 3);
        }
        disposeApplication(application);

        const std::vector<int> attempts[] = {
            {0x2091, 3, 0x2092, 2, 0x2094, s.flags, 0x9126, 1},
            {0x2091, 3, 0x2092, 1, 0x2094, s.flags},
            {0x2091, 3, 0x2092, 0, 0x2094, s.flags},
        };
        ASSERT_EQ(attributeListsTried.size(), version->attemptsMade);
        for (size_t i = 0; i < version->attemptsMade; ++i)
            EXPECT_EQ(attributeListsTried[i], attempts[i]) << "attempt " << i + 1;
    }
}

// The driver's callback installers as the framework calls them, recorded;
// glGetStringi with one extension moved to the end of the context's list.
std::vector<std::string> callbackInstalls;
bool khrDebugCallbackHidden = false;
const char* listedLast = "";

template <typename Function>
Function driverFunction(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

void APIENTRY recordKHRDebugInstall(GLDEBUGPROC callback, const void* userParam)
{
    callbackInstalls.emplace_back("glDebugMessageCallback");
    driverFunction<PFNGLDEBUGMESSAGECALLBACKPROC>("glDebugMessageCallback")(callback, userParam);
}

void APIENTRY recordARBDebugInstall(GLDEBUGPROCARB callback, const void* userParam)
{
    callbackInstalls.emplace_back("glDebugMessageCallbackARB");
    driverFunction<PFNGLDEBUGMESSAGECALLBACKARBPROC>("glDebugMessageCallbackARB")(callback, userParam);
}

const GLubyte* APIENTRY stringiListingOneLast(GLenum name, GLuint index)
{
    const auto driverGetStringi = driverFunction<decltype(&glGetStringi)>("glGetStringi");
    const GLuint last = static_cast<GLuint>(glInteger(GL_NUM_EXTENSIONS) - 1);
    GLuint moved = last;
    for (GLuint i = 0; i < last; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(driverGetStringi(GL_EXTENSIONS, i)), listedLast) == 0)
            moved = i;
    if (name == GL_EXTENSIONS && (index == last || index == moved))
        index = index == last ? moved : last;
    return driverGetStringi(name, index);
}

PROC WINAPI recordingDebugLookup(LPCSTR name)
{
    const std::string asked = name;
    if (asked == "glDebugMessageCallback")
        return khrDebugCallbackHidden ? nullptr : procAddress(recordKHRDebugInstall);
    if (asked == "glDebugMessageCallbackARB")
        return procAddress(recordARBDebugInstall);
    if (asked == "glGetStringi")
        return procAddress(stringiListingOneLast);
    return wglGetProcAddress(name);
}

// Before OpenGL 4.3 (the version overrides, softpipe's 3.3) GL_KHR_debug is
// known from the context's list, wherever it stands in it; so is
// GL_ARB_debug_output where the driver lacks GL_KHR_debug's function.
TEST(ContextAttempts, DebugOutputFindsItsExtensionAsTheContextsLastToo)
{
    const struct
    {
        const char* extension;
        bool khrDebugCallbackHidden;
        const char* installer;
    } cases[] = {
        {"GL_KHR_debug", false, "glDebugMessageCallback"},
        {"GL_ARB_debug_output", true, "glDebugMessageCallbackARB"},
    };
    if (glVersionOverride() == "2.1")
        GTEST_SKIP() << "no OpenGL 3 context";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.extension) + " listed last");
        callbackInstalls.clear();
        khrDebugCallbackHidden = c.khrDebugCallbackHidden;
        listedLast = c.extension;
        const auto loaderGetStringi = pfnGetStringi;
        pfnGetStringi = nullptr;  // looked up again, through the stand-in
        GL3Application application;
        {
            const LoaderStandIn lookup(recordingDebugLookup);
            application.debugContext = true;
            ASSERT_TRUE(application.createMainWindow());
            EXPECT_EQ(thrownText(application), "");
        }
        pfnGetStringi = loaderGetStringi;
        disposeApplication(application);
        EXPECT_EQ(callbackInstalls, std::vector<std::string>{c.installer});
    }
}

TEST_F(Context, MaxAnisotropyComesFromTheDriverOnlyWithTheExtension)
{
    const bool hidden =
        environmentValue("MESA_EXTENSION_OVERRIDE").find("-GL_EXT_texture_filter_anisotropic") !=
        std::string::npos;
    application.maxAnisotropy = 0;
    ASSERT_EQ(thrownText(application), "");
    EXPECT_EQ(application.maxAnisotropy, hidden ? 1 : 16);
}

// The samples a context should have for a request, from what the driver
// offers (offered in rising order): a refused request falls back to the plain
// format, and the driver may give more than asked.
struct SampleRange
{
    int fewest;
    int most;
};

SampleRange expectedSamples(int request, const std::vector<int>& offered)
{
    const auto isOffered = [&](int samples) {
        return std::find(offered.begin(), offered.end(), samples) != offered.end();
    };
    if (request == -1)
        for (int best : {16, 8, 4, 2, 1})
            if (isOffered(best))
                return {best, offered.back()};
    if (request > 0 && isOffered(request))
        return {request, offered.back()};
    return {0, 0};
}

// On llvmpipe (up to 4 samples) 8 falls back; on softpipe (none) all do.
TEST(ContextSamples, FollowTheRequestAndFallBackToThePlainFormat)
{
    const std::vector<int> offered = offeredSampleCounts();
    for (int request : {0, -1, 2, 8})
    {
        SCOPED_TRACE(request);
        const SampleRange expected = expectedSamples(request, offered);
        GL3Application application;
        ASSERT_TRUE(application.createMainWindow());
        application.samples = request;
        EXPECT_EQ(thrownText(application), "");
        EXPECT_GE(glInteger(GL_SAMPLES), expected.fewest);
        EXPECT_LE(glInteger(GL_SAMPLES), expected.most);
        disposeApplication(application);
    }
}

TEST_F(Context, FailedStepsReportTheirText)
{
    {
        SCOPED_TRACE("the window already has another pixel format");
        const HDC dc = GetDC(application.hWnd);
        PIXELFORMATDESCRIPTOR other = {};
        other.nSize = sizeof(other);
        other.nVersion = 1;
        other.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;  // single-buffered
        other.cColorBits = 24;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &other), &other));

        EXPECT_EQ(thrownText(application), "SetPixelFormat() failed.");
        EXPECT_EQ(application.hDC, dc);
    }
    {
        SCOPED_TRACE("the window is gone");
        application.teardownGL();
        DestroyWindow(application.hWnd);
        EXPECT_EQ(thrownText(application), "GetDC() failed.");
        EXPECT_EQ(application.hDC, nullptr);
    }
}

// Every context current while an entry point is looked up: the hidden
// windows' contexts, the one borrowed to find wglCreateContextAttribsARB, and
// the OpenGL 3 context itself.
std::vector<HGLRC> contextsSeenByLookups;

PROC WINAPI recordCurrentContext(LPCSTR name)
{
    const HGLRC current = wglGetCurrentContext();
    if (current != nullptr && std::find(contextsSeenByLookups.begin(), contextsSeenByLookups.end(),
                                        current) == contextsSeenByLookups.end())
        contextsSeenByLookups.push_back(current);
    return wglGetProcAddress(name);
}

// Only the OpenGL 3 context outlives its creation, and teardown ends it. A
// context that is gone refuses wglDeleteContext; one that leaked is deleted.
TEST(ContextLifetime, OnlyTheOpenGL3ContextOutlivesItsCreation)
{
    contextsSeenByLookups.clear();
    entryPointLookup = recordCurrentContext;
    pfnCreateContextAttribsARB = nullptr;  // looked up again, with the borrowed context current
    GL3Application application;
    ASSERT_TRUE(application.createMainWindow());
    application.samples = -1;  // the multisample choice opens a hidden window of its own
    const std::string thrown = thrownText(application);
    entryPointLookup = wglGetProcAddress;
    ASSERT_EQ(thrown, "");

    const HGLRC openGL3Context = application.hRC;
    const auto temporaries =
        std::count_if(contextsSeenByLookups.begin(), contextsSeenByLookups.end(),
                      [openGL3Context](HGLRC context) { return context != openGL3Context; });
    EXPECT_GE(temporaries, 2) << "the multisample window's context and the borrowed one";
    for (HGLRC context : contextsSeenByLookups)
    {
        if (context != openGL3Context)
        {
            EXPECT_FALSE(wglDeleteContext(context)) << "a temporary context is still alive";
        }
    }
    EXPECT_EQ(wglGetCurrentContext(), openGL3Context);

    disposeApplication(application);
    EXPECT_FALSE(wglDeleteContext(openGL3Context)) << "teardown left the OpenGL 3 context alive";
}
}  // namespace
