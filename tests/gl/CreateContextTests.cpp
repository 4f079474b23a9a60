/*
 * Creates contexts through createContextAttribs() from zero-ended attribute lists and checks what
 * the driver returns. Each list either yields a context of at least the requested version or,
 * under a version override that rules it out, a null handle. The tests also check which context is
 * current afterwards: none if none was before, otherwise the same one as before.
 */
#include "GLTestSupport.h"

#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// clang-format off
const int version32Core[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3,
                             WGL_CONTEXT_MINOR_VERSION_ARB, 2,
                             WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                             WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                             0};
// No profile mask here or in the 3.0 list, since profiles begin with 3.2.
const int version31[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3,
                         WGL_CONTEXT_MINOR_VERSION_ARB, 1,
                         WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                         0};
const int version30[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3,
                         WGL_CONTEXT_MINOR_VERSION_ARB, 0,
                         WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                         0};
// clang-format on

// The GL version the driver is told to offer at most, "" for its own.
std::string versionOverride()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value != nullptr ? value : "";
}

// Turns the start of a version string into one number: "3.1 Mesa" gives 3 * 10 + 1 = 31. Null or
// text without two numbers gives 0, below every version asked for. The sum keeps versions in order
// only while the minor number is a single digit.
int versionNumber(const char* version)
{
    int major = 0;
    int minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return 0;
    return major * 10 + minor;
}

// Makes the context current on hDC for a look at what it is, then none again.
struct ContextTraits
{
    int version;
    bool forwardCompatible;
    bool core;
};

// If the context cannot be made current, all traits stay zero or false, and the caller's version
// check fails.
ContextTraits traitsOf(HDC hDC, HGLRC hRC)
{
    ContextTraits traits{};
    if (!wglMakeCurrent(hDC, hRC))
        return traits;
    // Both start at 0, so a query that is skipped or refused reads as a bit not set.
    GLint flags = 0;
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    traits.version = versionNumber(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Profiles came with OpenGL 3.2; an older context refuses the query.
    if (traits.version >= 32)
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    traits.forwardCompatible = (flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) != 0;
    traits.core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
    // The caller's next case expects to start with no current context.
    wglMakeCurrent(hDC, nullptr);
    return traits;
}

// Registered once with the driver's own versions and once per version override.
TEST(ContextFromAttributes, VersionListsGiveTheContextsTheDriverOffers)
{
    const struct
    {
        const char* list;
        const int* attributes;
        int version;
        bool core;                 // the driver may give a core profile for the others too
        const char* refusedUnder;  // overrides under which the driver has no such context
    } cases[] = {
        {"3.2 core", version32Core, 32, true, "3.1 3.0 2.1"},
        {"3.1", version31, 31, false, "3.0 2.1"},
        {"3.0", version30, 30, false, "2.1"},
    };
    const std::string override = versionOverride();
    TestWindow window;
    ASSERT_TRUE(window.pixelFormatSet());
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.list) + " with override \"" + override + "\"");
        // The override is looked up as part of the list's text: "3.0" occurs in "3.1 3.0 2.1", so
        // 3.2 core is refused, but not in "2.1", so 3.0 is still created. The empty case is tested
        // first because find() reports an empty string as present in any text.
        const bool refused =
            !override.empty() && std::string(c.refusedUnder).find(override) != std::string::npos;
        const HGLRC context = createContextAttribs(window.deviceContext(), c.attributes);
        // Checked before the result is used, so it covers refused and successful creation alike.
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        if (refused)
        {
            EXPECT_EQ(context, nullptr);
            continue;
        }
        ASSERT_NE(context, nullptr);
        const ContextTraits traits = traitsOf(window.deviceContext(), context);
        // At least, not exactly: a driver may answer with a later version that is compatible with
        // the one requested.
        EXPECT_GE(traits.version, c.version);
        EXPECT_TRUE(traits.forwardCompatible);
        if (c.core)
        {
            EXPECT_TRUE(traits.core);
        }
        wglDeleteContext(context);
    }
}

TEST(ContextFromAttributes, ContextAlreadyCurrentStaysCurrentNowOnTheGivenDeviceContext)
{
    TestWindow first;
    TestWindow second;
    // Makes a context current on the first window, so that creation for the second one has a
    // current context to deal with.
    CurrentLegacyContext current(first.deviceContext());

    const HGLRC context = createContextAttribs(second.deviceContext(), version32Core);

    EXPECT_NE(context, nullptr);
    // The context stays the same but its device context changes: callers that draw to the first
    // window afterwards have to make it current there again.
    EXPECT_EQ(wglGetCurrentContext(), current.context());
    EXPECT_EQ(wglGetCurrentDC(), second.deviceContext());
    wglDeleteContext(context);
}

}  // namespace
