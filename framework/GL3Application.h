#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ShaderProgram.h"
#include "framework/Texture2D.h"
#include "framework/gl/EntryPoints.h"

class DebugOutput;
class ShaderReload;

// The framework base class: owns the window, the OpenGL 3 context, the frame
// loop, loaded textures and shader building. A scene derives from it and
// overrides init, render, shutdown and update; run() drives the whole life.
//
// What a scene uses:
//   overrides     init, update, render, shutdown; shaderProgramRebuilt (with reloadShaders)
//   before run()  the settings below (title, samples, startFullScreen, anisotropy,
//                 and the block "Asked for before run()"), set by the entry point; run()
//   in its steps  windowWidth, windowHeight (the client size), fullScreen (read),
//                 toggleFullScreen(), hWnd with exitCode (to quit: set exitCode, post
//                 WM_CLOSE), maxAnisotropy (read), loadTexture, loadShaderProgram,
//                 compileError and linkError (clear both before each build, read after
//                 a failed one; getCompileError and getLinkError answer copies),
//                 textures (read only: the framework owns them)
// The framework's own machinery, public but not for scenes to call or change:
//   createMainWindow, staticWindowProc, handleMessage, runFrameLoop,
//   createGL3Context, teardownGL, checkGLErrors, hInstance, hDC, hRC, active,
//   savedExStyle, savedStyle, savedWindowRect, windowClass, debugOutput,
//   shaderPrograms, shaderReload, reloadChangedShaderPrograms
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
//
// Shader reload: with reloadShaders, every program loadShaderProgram builds
// is watched (the folders of its two files, through change notifications:
// while nothing changes, a look without waiting, every frame but at most once
// in 15 ms; nothing while the window is inactive). Before the first update
// after one of its files changed, it is built again under its own name, its vertex attribute and
// fragment output locations bound as before, and then shaderProgramRebuilt
// is called with it, since its uniforms are back at their defaults (GL
// errors the hook makes are those of the step "shaderProgramRebuilt"). A
// build that does not compile or link leaves the program as it was and
// writes the driver's log to the debugger and standard error, each message
// on a line that begins with the file and line: "Shaders/x.frag:10: error: ...".
class GL3Application
{
public:
    GL3Application();
    virtual ~GL3Application();

    virtual void init(int argc, char** argv);
    virtual void render();
    virtual void shutdown();
    virtual void update(float elapsedTime);
    // After a shader reload rebuilt program: set again what the scene set in
    // it once (uniforms, uniform block bindings). Does nothing by default.
    virtual void shaderProgramRebuilt(GLuint program);

    // Start to exit: returns the process exit code.
    int run();

    // Window and messages.
    bool createMainWindow();
    void toggleFullScreen();
    static LRESULT CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Frames until WM_QUIT; returns its wParam.
    int runFrameLoop();

    // OpenGL 3 context; createGL3Context throws std::runtime_error on failure.
    void createGL3Context();
    void teardownGL();

    // After a step of the run (init, update, render), with debug output on:
    // throws std::runtime_error when stopping on a GL error the step made.
    void checkGLErrors(const char* step) const;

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
    std::vector<std::shared_ptr<Texture2D>> textures;

    // Asked for before run(), read by run(); each keeps the framework's
    // plain behaviour at its default.
    bool debugContext;   // the driver's debug messages as lines (below)
    bool stopOnGLError;  // and the first GL error ends the run with the box
    bool reloadShaders;  // programs rebuilt when their files change (above)

    // The framework's own.
    std::unique_ptr<DebugOutput> debugOutput;        // while a context with debug output is current
    std::vector<ShaderProgramFiles> shaderPrograms;  // every program loadShaderProgram built
    std::unique_ptr<ShaderReload> shaderReload;      // while run() runs with reloadShaders
};
