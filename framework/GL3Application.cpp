#include "framework/GL3Application.h"

#include <cstdlib>
#include <exception>

#include "framework/GdiPlus.h"
#include "framework/RunLog.h"
#include "framework/Screenshot.h"
#include "framework/ShaderReload.h"

GL3Application::GL3Application()
    : title("Orvanta"),
      hWnd(NULL),
      hInstance(GetModuleHandleA(NULL)),
      hDC(NULL),
      hRC(NULL),
      windowWidth(0),
      windowHeight(0),
      exitCode(0),
      samples(0),
      maxAnisotropy(1),
      anisotropy(1),
      savedExStyle(0),
      savedStyle(0),
      fullScreen(false),
      active(false),
      startFullScreen(false),
      savedWindowRect(),
      windowClass(),
      debugContext(false),
      stopOnGLError(false),
      clientWidth(0),
      clientHeight(0),
      swapInterval(-1),
      resizable(false),
      reloadShaders(false),
      rawFrameTime(0.0f),
      timeSinceFirstFrame(0.0),
      framesShown(0),
      frameInProgress(false)
{
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = staticWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = hInstance;
    windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = NULL;  // OpenGL paints the whole client area
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = "GL3ApplicationWindowClass";
    windowClass.hIconSm = NULL;
}

// The members release themselves; window, contexts and class are released by
// teardownGL inside run().
GL3Application::~GL3Application() = default;

void GL3Application::init(int, char**)
{
}

void GL3Application::render()
{
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GL3Application::shutdown()
{
}

void GL3Application::update(float)
{
}

bool GL3Application::debugMessage(const DebugMessage&)
{
    return true;
}

void GL3Application::shaderProgramRebuilt(GLuint)
{
}

int GL3Application::run()
{
    // GDI+ decodes the images that loadTexture reads.
    // Version 1, no debug callback, background thread and external codecs on.
    const Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, NULL);

    // A window that cannot be made ends the run at once and silently, but as
    // the failure it is: exit code 1.
    int result = 1;
    try
    {
        if (createMainWindow())
        {
            try
            {
                createGL3Context();
                if (reloadShaders)
                    shaderReload = std::make_unique<ShaderReload>();
                init(__argc, __argv);
                checkGLErrors("init");
                result = runFrameLoop();
                enterGLStep("shutdown");
                shutdown();
                teardownGL();
            }
            catch (...)
            {
                // A failed frame saves no screenshot; the scene must release
                // whatever part of it was built.
                frameInProgress = false;
                screenshots.reset();
                enterGLStep("shutdown");
                shutdown();
                throw;
            }
        }
    }
    catch (const std::exception& e)
    {
        teardownGL();
        result = 1;
        showFailureBox(e.what());
    }

    shaderReload.reset();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return result;
}
