#include "GLTestSupport.h"

#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "framework/gl/EntryPointLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The names of the loader's list of entry points, taken from the list itself.
std::vector<std::string> listedEntryPoints()
{
    std::vector<std::string> names;
#define ORVANTA_GL_ENTRY_POINT(Result, Name, Parameters, Arguments) names.emplace_back("gl" #Name);
#include "framework/gl/GLCoreEntryPoints.inc"
#undef ORVANTA_GL_ENTRY_POINT
    return names;
}

// Under a real forward-compatible OpenGL 3.3 core context, the loader's
// lookup finds every entry point the framework declares; a name the driver
// does not answer for would fail a scene's first call of it.
TEST(CoreEntryPoints, DriverOffersEveryListedEntryPointUnderA33CoreContext)
{
    // clang-format off
    const int version33Core[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3,
                                 WGL_CONTEXT_MINOR_VERSION_ARB, 3,
                                 WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                                 WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                                 0};
    // clang-format on
    TestWindow window;
    ASSERT_TRUE(window.pixelFormatSet());
    const HGLRC context = createContextAttribs(window.deviceContext(), version33Core);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(window.deviceContext(), context));

    const std::vector<std::string> listed = listedEntryPoints();
    std::vector<std::string> missing;
    for (const std::string& name : listed)
    {
        if (lookupEntryPoint(name.c_str()) == nullptr)
            missing.push_back(name);
    }

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(missing, std::vector<std::string>{}) << "of " << listed.size() << " listed entry points";
}

}  // namespace
