#include "GLTestSupport.h"

#include "framework/gl/Extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace
{

TEST(ExtensionQuery, AnswersOnlyExactNamesFromTheGLAndWGLLists)
{
    const struct
    {
        const char* name;
        bool supported;
    } cases[] = {
        {"GL_EXT_texture_filter_anisotropic", true},
        {"WGL_ARB_create_context", true},  // listed in the WGL string only
        {"WGL_ARB_multisample", true},
        {"GL_EXT_texture_filter", false},
        {"GL_EXT_texture_filter_anisotropi", false},
        {"texture_filter_anisotropic", false},
        {"wgl_arb_create_context", false},
        {"GL_EXT_TEXTURE_FILTER_ANISOTROPIC", false},
        {"", false},
        {" WGL_ARB_create_context", false},
        {"WGL_ARB_create_context ", false},
        {"WGL_ARB_create_context\t", false},
        {"WGL_ARB_create_context WGL_ARB_multisample", false},
        {"GL_NV_multisample_coverage", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isExtensionSupported(c.name), c.supported) << '"' << c.name << '"';
}

TEST(ExtensionQuery, OnceFilledAnswersWithoutAWindowAndLeavesTheCurrentContextAlone)
{
    ASSERT_TRUE(isExtensionSupported("WGL_ARB_create_context"));
    TestWindow window;
    CurrentLegacyContext context(window.deviceContext());
    WindowCreationCount hiddenWindows("DummyGLWindowClass");

    EXPECT_TRUE(isExtensionSupported("GL_EXT_texture_filter_anisotropic"));
    EXPECT_FALSE(isExtensionSupported("GL_NV_multisample_coverage"));

    EXPECT_EQ(hiddenWindows.count(), 0);
    EXPECT_EQ(wglGetCurrentContext(), context.context());
    EXPECT_EQ(wglGetCurrentDC(), window.deviceContext());
}

// Runs in a process of its own with the anisotropic-filtering extension hidden
// from the driver, so that the first test here makes the process's first query.
TEST(ExtensionQueryInFreshProcess, FirstCallReadsThroughOneHiddenWindowAndLeavesNothingBehind)
{
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    WindowCreationCount hiddenWindows("DummyGLWindowClass");

    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(isExtensionSupported("WGL_ARB_create_context"));
    const std::chrono::duration<double, std::milli> firstCall = std::chrono::steady_clock::now() - started;
    std::cout << "first isExtensionSupported call: " << firstCall.count() << " ms\n";

    EXPECT_EQ(hiddenWindows.count(), 1);
    EXPECT_FALSE(hiddenWindowExists());
    EXPECT_FALSE(hiddenWindowClassRegistered());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    EXPECT_TRUE(isExtensionSupported("WGL_ARB_multisample"));
    EXPECT_EQ(hiddenWindows.count(), 1);
}

TEST(ExtensionQueryInFreshProcess, ExtensionHiddenByTheDriverIsNotSupported)
{
    EXPECT_FALSE(isExtensionSupported("GL_EXT_texture_filter_anisotropic"));
    EXPECT_TRUE(isExtensionSupported("WGL_ARB_create_context"));
}

}  // namespace
