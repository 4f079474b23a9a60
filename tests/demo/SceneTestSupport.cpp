#include "tests/demo/SceneTestSupport.h"

#include <algorithm>

#include "framework/GdiPlus.h"

#include "framework/Keyboard.h"

namespace
{

// loadTexture decodes with GDI+, which run() would have started.
class GdiplusEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token); }

private:
    ULONG_PTR token = 0;
};

::testing::Environment* const gdiplusEnvironment =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

template <typename Function>
Function resolveEntryPoint(const char* name)
{
    // Through a plain function pointer type, which may be cast to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

}  // namespace

void SceneTest::SetUp()
{
    ASSERT_TRUE(demo.createMainWindow());
    // The framework's debug lines report any GL error the scene makes.
    demo.debugContext = true;
    ASSERT_NO_THROW(demo.createGL3Context());
}

void SceneTest::TearDown()
{
    demo.shutdown();
    demo.teardownGL();
    destroyMainWindow(demo);
}

void destroyMainWindow(GL3Application& application)
{
    if (application.hWnd)
        DestroyWindow(application.hWnd);
    // Drop what the window left in the queue (WM_CLOSE, WM_QUIT) so the next
    // test starts with an empty one, then free the class name for it.
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
    }
    UnregisterClassA(application.windowClass.lpszClassName, application.hInstance);
}

void SceneTest::initScene()
{
    ASSERT_NO_THROW(demo.init(0, nullptr));
}

void pollKeys(const std::vector<unsigned char>& heldKeys)
{
    BYTE state[256] = {};
    for (unsigned char key : heldKeys)
        state[key] = 0x80;
    SetKeyboardState(state);
    Keyboard::instance().poll();
}

std::string readFrame(int width, int height)
{
    std::string pixels(static_cast<size_t>(width) * height * 4, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, &pixels[0]);
    return pixels;
}

GLQueries GLQueries::resolve()
{
    GLQueries queries;
    queries.getUniformfv = resolveEntryPoint<PFNGLGETUNIFORMFVPROC>("glGetUniformfv");
    queries.getUniformiv = resolveEntryPoint<PFNGLGETUNIFORMIVPROC>("glGetUniformiv");
    queries.getBufferParameteriv = resolveEntryPoint<PFNGLGETBUFFERPARAMETERIVPROC>("glGetBufferParameteriv");
    queries.getVertexAttribiv = resolveEntryPoint<PFNGLGETVERTEXATTRIBIVPROC>("glGetVertexAttribiv");
    queries.getVertexAttribPointerv =
        resolveEntryPoint<PFNGLGETVERTEXATTRIBPOINTERVPROC>("glGetVertexAttribPointerv");
    queries.isProgram = resolveEntryPoint<PFNGLISPROGRAMPROC>("glIsProgram");
    queries.isBuffer = resolveEntryPoint<PFNGLISBUFFERPROC>("glIsBuffer");
    queries.isVertexArray = resolveEntryPoint<PFNGLISVERTEXARRAYPROC>("glIsVertexArray");
    return queries;
}

void readUniform(GLuint program, const char* name, float* values)
{
    GLQueries::resolve().getUniformfv(program, glGetUniformLocation(program, name), values);
}
