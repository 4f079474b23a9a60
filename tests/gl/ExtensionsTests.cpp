/*
 * Checks how isExtensionSupported answers for whole names and what its first call does to the
 * process. The tests expect the lists to be read once and then kept, so results depend on which
 * query comes first. Suites with InFreshProcess in their names therefore need a process where
 * nothing has asked yet, and the fresh-process query tests also need their order within the suite.
 * The splitting test fills the query from a made-up WGL list passed in through the loader's
 * lookup, then asks about names from it.
 */
#include "GLTestSupport.h"

#include "framework/gl/Extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

namespace
{

TEST(ExtensionQuery, AnswersOnlyExactNamesFromTheGLAndWGLLists)
{
    // The false rows are near misses: a shortened name, a missing prefix, other letter case, white
    // space around a name, two names in one. A plain substring search would accept
    // GL_EXT_texture_filter, so the table holds the query to whole names.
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
    // Fills the lists if no earlier test has, before the counter starts, so a hidden window needed
    // for the filling is not counted below.
    ASSERT_TRUE(isExtensionSupported("WGL_ARB_create_context"));
    TestWindow window;
    CurrentLegacyContext context(window.deviceContext());
    WindowCreationCount hiddenWindows("DummyGLWindowClass");

    EXPECT_TRUE(isExtensionSupported("GL_EXT_texture_filter_anisotropic"));
    EXPECT_FALSE(isExtensionSupported("GL_NV_multisample_coverage"));

    EXPECT_EQ(hiddenWindows.count(), 0);
    // The context and the device context are both compared because wglMakeCurrent sets them as a
    // pair, and one context can be current on different device contexts.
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

    // Another name is answered from what the first call read, so the count stays at 1 instead of
    // rising to 2.
    EXPECT_TRUE(isExtensionSupported("WGL_ARB_multisample"));
    EXPECT_EQ(hiddenWindows.count(), 1);
}

TEST(ExtensionQueryInFreshProcess, ExtensionHiddenByTheDriverIsNotSupported)
{
    EXPECT_FALSE(isExtensionSupported("GL_EXT_texture_filter_anisotropic"));
    // A name still found shows that the lists were read, so the miss above comes from the hidden
    // name and not from empty lists.
    EXPECT_TRUE(isExtensionSupported("WGL_ARB_create_context"));
}

// Names of a driver double's WGL list, two to each white-space byte of the
// classic locale, which stands between them and on either side of them.
struct SeparatorCase
{
    const char* name;
    char separator;
};

const SeparatorCase separatorCases[] = {
    {"space", ' '},         {"tab", '\t'},       {"newline", '\n'},
    {"vertical_tab", '\v'}, {"form_feed", '\f'}, {"carriage_return", '\r'},
};

std::string leftName(const SeparatorCase& c)
{
    return std::string("WGL_ORVANTA_before_") + c.name;
}

std::string rightName(const SeparatorCase& c)
{
    return std::string("WGL_ORVANTA_after_") + c.name;
}

const std::string& listedWGLExtensions()
{
    // Static, so the pointer handed out as the driver's string stays valid after the call. Each
    // case adds separator, left name, separator, right name, separator; between two cases two
    // different separators therefore stand side by side, with no name between them.
    static const std::string list = [] {
        std::string names;
        for (const SeparatorCase& c : separatorCases)
            names += c.separator + leftName(c) + c.separator + rightName(c) + c.separator;
        return names;
    }();
    return list;
}

const char* WINAPI listWGLExtensions(HDC)
{
    return listedWGLExtensions().c_str();
}

PROC WINAPI lookupListingDouble(LPCSTR name)
{
    // Replaces just the WGL list. Other names go to the real driver, so the GL list is still read
    // from a real context.
    if (std::string(name) == "wglGetExtensionsStringARB")
        return procAddress(listWGLExtensions);
    return wglGetProcAddress(name);
}

// Runs in a process of its own, so that the query is first filled from the
// double's list.
TEST(ExtensionSplitInFreshProcess, EveryWhiteSpaceByteSeparatesNamesAndBelongsToNone)
{
    {
        // The double has to be in place for the first query. After this block the real lookup is
        // back, and the checks below rely on the names already stored.
        const LoaderStandIn driver(lookupListingDouble);
        ASSERT_TRUE(isExtensionSupported("GL_EXT_texture_filter_anisotropic")) << "the GL list is read too";
    }
    for (const SeparatorCase& c : separatorCases)
    {
        const std::string left = leftName(c);
        const std::string right = rightName(c);
        EXPECT_TRUE(isExtensionSupported(left.c_str())) << left;
        EXPECT_TRUE(isExtensionSupported(right.c_str())) << right;
        for (const std::string& withSeparator :
             {left + c.separator, c.separator + right, left + c.separator + right})
            EXPECT_FALSE(isExtensionSupported(withSeparator.c_str()))
                << "the " << c.name << " is part of a name";
    }
}

}  // namespace
