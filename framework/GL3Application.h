#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/DebugOutput.h"
#include "framework/ShaderProgram.h"
#include "framework/Texture2D.h"
#include "framework/gl/EntryPoints.h"

class ScreenshotRequests;
class ShaderReload;

// The framework base class: owns the window, the OpenGL 3 context, the frame
// loop, loaded textures and shader building. A scene derives from it and
// overrides init, render, shutdown and update; run() drives the whole life.
//
// What a scene uses:
//   overrides     init, update, render, shutdown; debugMessage (each message of the
//                 debug output before it is written); shaderProgramRebuilt (with
//                 reloadShaders)
//   before run()  the settings below (title, samples, startFullScreen, anisotropy,
//                 and the block "Asked for before run()"), set by the entry point; run()
//   in its steps  windowWidth, windowHeight (the client size now, read), fullScreen (read),
//                 toggleFullScreen(), hWnd with exitCode (to quit: set exitCode, post
//                 WM_CLOSE), maxAnisotropy (read), loadTexture, loadShaderProgram,
//                 compileError and linkError (clear both before each build, read after
//                 a failed one; getCompileError and getLinkError answer copies),
//                 textures (read only: the framework owns them), labelGLObject
//                 (DebugOutput.h) for its own objects, saveScreenshot (in update and
//                 render) with screenshotError, and the block "Read while running"
//                 (rawFrameTime, timeSinceFirstFrame, framesShown)
// The framework's own machinery, public but not for scenes to call or change:
//   createMainWindow, staticWindowProc, handleMessage, runFrameLoop,
//   createGL3Context, teardownGL, checkGLErrors, enterGLStep, hInstance, hDC, hRC, active,
//   savedExStyle, savedStyle, savedWindowRect, windowClass, debugOutput,
//   shaderPrograms, beginFrame, endFrame, frameInProgress, screenshots, shaderReload,
//   reloadChangedShaderPrograms
//
// The window: clientWidth and clientHeight ask for a client area of that size
// (0, the default, for half the screen's width or height), centred on the
// screen; the window, frame included, is then kept inside the work area
// (SPI_GETWORKAREA): a size that does not fit is made smaller, and a line on
// the debugger (OutputDebugStringA) and on standard error says so:
//   Client area 2000 x 1500 asked for, 989 x 672 given: the window, frame ...
// windowWidth and windowHeight are the size the client area has, kept up to
// date on WM_SIZE: read them; run() overwrites what is set there before.
// resizable gives the window a sizing border and a maximise box, and the
// scene sees each new size in windowWidth and windowHeight by its next frame.
// swapInterval asks the driver for no vertical sync (0) or for it (1), or
// for more refreshes a swap, through WGL_EXT_swap_control; -1 (or less), the
// default, leaves the driver's choice. A driver without the extension, or
// one that refuses the interval, gets a line as well:
//   Swap interval 1 not set: the driver offers no WGL_EXT_swap_control.
//
// GL errors: with debugContext the context is asked for with the debug flag,
// and the driver's debug messages (GL_KHR_debug, else GL_ARB_debug_output)
// become lines on the debugger (OutputDebugStringA) and on standard error,
// each naming the step it came in (init, context creation included; update;
// render; shutdown, teardown included):
//   OpenGL debug message in render (source API, type Error, id 1280, severity high): <driver's text>
// Where the context offers neither, glGetError is read after init, after
// each update and after each render: "OpenGL error after render:
// GL_INVALID_ENUM". A line that comes again is written again only with
// " (repeated N times)", N the count so far, at most once a second, and at
// the end of the run with its total. A glGetUniformLocation or
// glGetAttribLocation that answers -1 gets a line of its own for each program
// and name. debugMessage sees each message first (DebugMessage: source, type,
// id, severity, text, step); false leaves it out: no line, no stop. It must
// not throw into the driver: a throw waits for the end of the step and then
// ends the run as a failure.
// stopOnGLError turns the same output on (it cannot stop on errors it does
// not see) and ends the run at the first error as any failure ends it: the
// message box, exit code 1, once the step that made the error has returned.
// The box says "An OpenGL error stopped the run in <step>:", the driver's
// text (or glGetError's error) and the step's other messages before it. The
// shader compiler's error messages do not stop it: a failed build is
// loadShaderProgram's to answer (0 and compileError). Errors made in
// shutdown and teardown are written but never stop the run, which is ending
// already (on a failure's path a second one would hide the first).
//
// Shader reload: with reloadShaders, every program loadShaderProgram builds
// is watched (the folders of its two files, through change notifications:
// while nothing changes, a look without waiting, every frame but at most once
// in 15 ms; nothing while the window is inactive). Before the first update
// after one of its files changed, it is built again under its own name, its
// vertex attribute and fragment output locations bound as before, and then
// shaderProgramRebuilt is called with it, since its uniforms are back at
// their defaults (GL errors the hook makes are those of the step
// "shaderProgramRebuilt"). A build that does not compile or link leaves the
// program as it was and writes the driver's log to the debugger and standard
// error, each message on a line that begins with the file and line:
// "Shaders/x.frag:10: error: ...".
class GL3Application
{
public:
    GL3Application();
    virtual ~GL3Application();

    virtual void init(int argc, char** argv);
    virtual void render();
    virtual void shutdown();
    virtual void update(float elapsedTime);
    // Each message of the debug output before it is written; false leaves
    // it out. Writes all by default.
    virtual bool debugMessage(const DebugMessage& message);
    // After a shader reload rebuilt program: set again what the scene set in
    // it once (uniforms, uniform block bindings). Does nothing by default.
    virtual void shaderProgramRebuilt(GLuint program);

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
    // The step the debug output names from now on (shutdown).
    void enterGLStep(const char* step) const;

    // Before each frame's update, with reloadShaders: rebuilds the programs
    // whose files changed and calls shaderProgramRebuilt for each.
    void reloadChangedShaderPrograms();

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
    int windowWidth;   // the client area's size now: read it (a size to ask
    int windowHeight;  // for goes in clientWidth and clientHeight)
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
    // The window (above): its client size, 0 for half the screen's; the
    // swap interval, -1 for the driver's choice; a sizing border.
    int clientWidth;
    int clientHeight;
    int swapInterval;
    bool resizable;
    bool reloadShaders;  // programs rebuilt when their files change (above)

    // Read while running, in update and render: kept by the frame loop,
    // never written by a scene. Each frame's times come from the reading of
    // the performance counter that gives update its smoothed time.
    float rawFrameTime;          // seconds from the last frame's start to this one's, unsmoothed
    double timeSinceFirstFrame;  // seconds from the first frame's start, inactive spells included
    long long framesShown;       // frames swapped onto the screen so far: 0 in the first frame

    // The framework's own.
    std::unique_ptr<DebugOutput> debugOutput;        // while a context with debug output is current
    std::vector<ShaderProgramFiles> shaderPrograms;  // every program loadShaderProgram built
    std::unique_ptr<ShaderReload> shaderReload;      // while run() runs with reloadShaders

    // The framework's own, for saveScreenshot: true from beginFrame to
    // endFrame, and the files asked for in the frame being made.
    bool frameInProgress;
    std::unique_ptr<ScreenshotRequests> screenshots;
};
