#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ShaderProgram.h"
#include "framework/Texture2D.h"
#include "framework/gl/EntryPoints.h"

class DebugOutput;
class ScreenshotRequests;

// The framework base class: owns the window, the OpenGL 3 context, the frame
// loop, loaded textures and shader building. A scene derives from it and
// overrides init, render, shutdown and update; run() drives the whole life.
//
// What a scene uses:
//   overrides     init, update, render, shutdown
//   before run()  the settings below (title, samples, startFullScreen, anisotropy,
//                 and the block "Asked for before run()"), set by the entry point; run()
//   in its steps  windowWidth, windowHeight (the client size), fullScreen (read),
//                 toggleFullScreen(), hWnd with exitCode (to quit: set exitCode, post
//                 WM_CLOSE), maxAnisotropy (read), loadTexture, loadShaderProgram,
//                 compileError and linkError (clear both before each build, read after
//                 a failed one; getCompileError and getLinkError answer copies),
//                 textures (read only: the framework owns them), saveScreenshot (in
//                 update and render) with screenshotError, and the block "Read while
//                 running" (rawFrameTime, timeSinceFirstFrame, framesShown)
// The framework's own machinery, public but not for scenes to call or change:
//   createMainWindow, staticWindowProc, handleMessage, runFrameLoop,
//   createGL3Context, teardownGL, checkGLErrors, hInstance, hDC, hRC, active,
//   savedExStyle, savedStyle, savedWindowRect, windowClass, debugOutput,
//   shaderPrograms, beginFrame, endFrame, frameInProgress, screenshots
//
// GL errors: with debugContext the context is asked for with the debug flag,
// and the driver's debug messages (GL_KHR_debug, else GL_ARB_debug_output)
// become lines on the debugger (OutputDebugStringA) and on standard error:
//   OpenGL debug message (source API, type Error, id 1280, severity high): <driver's text>
// Where the context offers neither, glGetError is read after init, after
// each update and after each render, and the first error of each kind per
// step is written: "OpenGL error after render: GL_INVALID_ENUM".
// stopOnGLError turns the same output on (it cannot stop on errors it does
// not see) and ends the run at the first error as any failure ends it: the
// message box with the driver's text (or that line), exit code 1, once the
// step that made the error has returned. The shader compiler's error messages
// do not stop it: a failed build is loadShaderProgram's to answer (0 and
// compileError). Errors of context creation's own calls count as init's;
// those made in shutdown and teardown are written but never stop the run,
// which is ending already (on a failure's path a second one would hide the
// first).
class GL3Application
{
public:
    GL3Application();
    virtual ~GL3Application();

    virtual void init(int argc, char** argv);
    virtual void render();
    virtual void shutdown();
    virtual void update(float elapsedTime);

    // Start to exit: returns the process exit code. A std::exception from
    // context creation or a scene's step ends it with 1: its text goes whole
    // to the debugger and standard error, then to the box "GL3Application
    // Unhandled Exception", which waits to be dismissed.
    int run();

    // Window and messages.
    bool createMainWindow();
    void toggleFullScreen();
    static LRESULT CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Frames until WM_QUIT; returns its wParam.
    int runFrameLoop();
    // Before a frame's update: its figures. After its render, before the
    // swap: the screenshots asked for in it.
    void beginFrame();
    void endFrame();

    // OpenGL 3 context; createGL3Context throws std::runtime_error on failure.
    void createGL3Context();
    void teardownGL();

    // After a step of the run (init, update, render), with debug output on:
    // throws std::runtime_error when stopping on a GL error the step made.
    void checkGLErrors(const char* step) const;

    // Null when the image cannot be decoded or the driver refuses it (too
    // large, out of memory); a loaded record stays in textures.
    Texture2D* loadTexture(const char* path);

    // Program name, or 0 with the message left in compileError or linkError.
    GLuint loadShaderProgram(const char* vertexShaderPath, const char* fragmentShaderPath);
    std::string getCompileError() const;
    std::string getLinkError() const;

    // Saves the frame being made, the one whose update or render calls it,
    // as a PNG file at path, once render() has drawn it and before the swap
    // shows it: the back buffer holds the whole frame then on every driver,
    // while after a swap its content is undefined and a window's front buffer
    // cannot always be read back. The file is made (or opened) at once, so a
    // path that cannot be written answers false, with the reason in
    // screenshotError, as does a call outside update and render. When the
    // picture cannot be written as the frame ends (the disk full, GDI+
    // refusing it), a file the call made is removed, and the reason goes to
    // screenshotError and as a line to the debugger and standard error.
    // screenshotError keeps the latest failure until the scene clears it.
    bool saveScreenshot(const char* path);

    const char* title;
    HWND hWnd;
    HINSTANCE hInstance;
    HDC hDC;
    HGLRC hRC;
    int windowWidth;
    int windowHeight;
    int exitCode;
    int samples;  // 0 plain pixel format, -1 best multisample format, else a sample count
    int maxAnisotropy;
    int anisotropy;
    DWORD savedExStyle;
    DWORD savedStyle;
    bool fullScreen;
    bool active;
    bool startFullScreen;
    RECT savedWindowRect;
    WNDCLASSEXA windowClass;
    std::string compileError;
    std::string linkError;
    std::string screenshotError;
    std::vector<std::shared_ptr<Texture2D>> textures;

    // Asked for before run(), read by run(); each keeps the framework's
    // plain behaviour at its default.
    bool debugContext;   // the driver's debug messages as lines (below)
    bool stopOnGLError;  // and the first GL error ends the run with the box

    // Read while running, in update and render: kept by the frame loop,
    // never written by a scene. Each frame's times come from the reading of
    // the performance counter that gives update its smoothed time.
    float rawFrameTime;          // seconds from the last frame's start to this one's, unsmoothed
    double timeSinceFirstFrame;  // seconds from the first frame's start, inactive spells included
    long long framesShown;       // frames swapped onto the screen so far: 0 in the first frame

    // The framework's own.
    std::unique_ptr<DebugOutput> debugOutput;        // while a context with debug output is current
    std::vector<ShaderProgramFiles> shaderPrograms;  // every program loadShaderProgram built

    // The framework's own, for saveScreenshot: true from beginFrame to
    // endFrame, and the files asked for in the frame being made.
    bool frameInProgress;
    std::unique_ptr<ScreenshotRequests> screenshots;
};
