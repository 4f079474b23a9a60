#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/gl/EntryPoints.h"
#include "framework/Texture2D.h"

// The framework base class: owns the window, the OpenGL 3 context, the frame
// loop, loaded textures and shader building. A scene derives from it and
// overrides init, render, shutdown and update; run() drives the whole life.
//
// What a scene uses:
//   overrides     init, update, render, shutdown
//   before run()  title, samples, startFullScreen, anisotropy (set by the entry point), run()
//   in its steps  windowWidth, windowHeight (the client size), fullScreen (read),
//                 toggleFullScreen(), hWnd with exitCode (to quit: set exitCode, post
//                 WM_CLOSE), maxAnisotropy (read), loadTexture, loadShaderProgram,
//                 compileError and linkError (clear both before each build, read after
//                 a failed one; getCompileError and getLinkError answer copies),
//                 textures (read only: the framework owns them)
// The framework's own machinery, public but not for scenes to call or change:
//   createMainWindow, staticWindowProc, handleMessage, runFrameLoop,
//   createGL3Context, teardownGL, hInstance, hDC, hRC, active, savedExStyle,
//   savedStyle, savedWindowRect, windowClass
class GL3Application
{
public:
    GL3Application();
    virtual ~GL3Application();

    virtual void init(int argc, char** argv);
    virtual void render();
    virtual void shutdown();
    virtual void update(float elapsedTime);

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
};
