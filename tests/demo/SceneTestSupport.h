#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/Demo.h"
#include "tests/GLTestDeclarations.h"

// A Demo with its hidden main window and a real OpenGL 3 context current,
// with debug output on.
// The scene itself is not initialised; tests that need it call initScene().
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void initScene();

    Demo demo;
};

// Destroys the main window, empties the queue of what it left there (WM_CLOSE,
// WM_QUIT) and frees the window class name for the next window.
void destroyMainWindow(GL3Application& application);

// Sets the thread's key state to exactly these virtual keys held and takes
// the keyboard's next snapshot, as the frame loop does before update.
void pollKeys(const std::vector<unsigned char>& heldKeys);

// Reads the colour buffer that rendering just drew into: RGBA, bottom row first.
std::string readFrame(int width, int height);

// Query entry points the product never calls, resolved for the tests only.
struct GLQueries
{
    PFNGLGETUNIFORMFVPROC getUniformfv;
    PFNGLGETUNIFORMIVPROC getUniformiv;
    PFNGLGETBUFFERPARAMETERIVPROC getBufferParameteriv;
    PFNGLGETVERTEXATTRIBIVPROC getVertexAttribiv;
    PFNGLGETVERTEXATTRIBPOINTERVPROC getVertexAttribPointerv;
    PFNGLISPROGRAMPROC isProgram;
    PFNGLISBUFFERPROC isBuffer;
    PFNGLISVERTEXARRAYPROC isVertexArray;

    // Needs the current context.
    static GLQueries resolve();
};

// Reads a float uniform (or a vector or matrix of them) of the program.
void readUniform(GLuint program, const char* name, float* values);
