/*
 * Checks that teardownGL() frees the context, the window class and the texture names from whatever
 * stage creation had reached, and that calling it twice does no harm. One test brings a fresh
 * application to each stage in turn, destroys the window and tears down. The other keeps a second,
 * sharing context alive, because texture names can only be queried while some context that knows
 * them exists.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "framework/WGL_ARB_create_context/WGL_ARB_create_context.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace
{
void createContextIgnoringFailure(GL3Application& application)
{
    // Some stages are meant to fail and the last one may succeed, so the outcome is judged later
    // from hRC. Only std::runtime_error is swallowed; another exception still fails the test.
    try
    {
        application.createGL3Context();
    }
    catch (const std::runtime_error&)
    {
    }
}

void giveAnotherPixelFormat(GL3Application& application)
{
    // A window's pixel format can be set only once, so setting one here first makes a later
    // attempt to set a different one fail.
    const HDC dc = GetDC(application.hWnd);
    PIXELFORMATDESCRIPTOR other = {};
    other.nSize = sizeof(other);
    other.nVersion = 1;
    other.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    other.cColorBits = 24;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &other), &other);
    ReleaseDC(application.hWnd, dc);
}

// Teardown at every stage the run can reach, done twice, with the window
// already gone as on the normal path: nothing of the context is left and the
// class is unregistered.
TEST(Teardown, ReleasesWhatExistsAtEveryStage)
{
    const struct
    {
        const char* name;
        std::function<void(GL3Application&)> reachStage;
    } stages[] = {
        {"nothing created", [](GL3Application&) {}},
        {"device context refused",
         [](GL3Application& app) {
             // GetDC returns null for the handle of a destroyed window, which stops creation at
             // its first step.
             DestroyWindow(app.hWnd);
             createContextIgnoringFailure(app);
         }},
        {"pixel format refused",
         [](GL3Application& app) {
             giveAnotherPixelFormat(app);
             createContextIgnoringFailure(app);
         }},
        {"context creation finished", createContextIgnoringFailure},
    };
    for (const auto& stage : stages)
    {
        SCOPED_TRACE(stage.name);
        GL3Application application;
        ASSERT_TRUE(application.createMainWindow());
        stage.reachStage(application);
        // Teardown clears hRC, so the handle is copied for the check below; it is null where no
        // context was made.
        const HGLRC context = application.hRC;
        // Where the stage has already destroyed the window, this call just fails.
        DestroyWindow(application.hWnd);
        // Destruction posts WM_QUIT, which must not stay in the queue for the next stage.
        drainThreadQueue();

        application.teardownGL();
        application.teardownGL();

        EXPECT_EQ(application.hDC, nullptr);
        EXPECT_EQ(application.hRC, nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        if (context)
        {
            // Deleting a context that is already deleted fails, so FALSE is the proof that
            // teardown did it.
            EXPECT_FALSE(wglDeleteContext(context)) << "the context was not deleted";
        }
        EXPECT_FALSE(windowClassRegistered(application));
    }
}

TEST(Teardown, DeletesTheLoadedTexturesNamesBeforeTheContextGoes)
{
    GL3Application application;
    ASSERT_TRUE(application.createMainWindow());
    ASSERT_NO_THROW(application.createGL3Context());
    for (int i = 0; i < 2; ++i)
    {
        auto texture = std::make_shared<Texture2D>();
        glGenTextures(1, &texture->id);
        // glGenTextures only reserves a name; the texture exists from its first binding. Unbound,
        // glIsTexture would be false from the start and the check after teardown would prove
        // nothing.
        glBindTexture(GL_TEXTURE_2D, texture->id);
        application.textures.push_back(texture);
    }
    // Teardown sets the ids to 0, so the names are kept here.
    const GLuint names[] = {application.textures[0]->id, application.textures[1]->id};
    // A second context sharing the objects outlives the application's.
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 0, 0};
    const HGLRC witness = pfnCreateContextAttribsARB(application.hDC, application.hRC, attributes);
    ASSERT_NE(witness, nullptr);
    const HDC dc = application.hDC;

    application.teardownGL();
    application.teardownGL();

    ASSERT_TRUE(wglMakeCurrent(dc, witness));
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " still exists";
    // The textures stay in the list, and a zero id keeps them from naming objects that are gone.
    for (const auto& texture : application.textures)
        EXPECT_EQ(texture->id, 0u);
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(witness);
    disposeApplication(application);
}
}  // namespace
