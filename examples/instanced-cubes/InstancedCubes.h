#pragma once

#include "framework/GL3Application.h"

#include "CubeMesh.h"
#include "OffscreenTarget.h"
#include "OrbitView.h"

// A grid of cubes drawn with one instanced call from an index buffer, the
// camera's matrices in a uniform block, into a framebuffer object whose
// picture is then shown inside a dark frame in the window. Dragging with the
// left mouse button turns the view, the wheel zooms, Escape closes the window;
// in a Debug build F12 saves the frame as screenshot.png. Needs OpenGL 3.1
// (uniform blocks, instanced drawing, GLSL 1.40).
class InstancedCubes : public GL3Application
{
public:
    void init(int argc, char** argv) override;
    void render() override;
    void shutdown() override;
    void update(float elapsedTime) override;
    void shaderProgramRebuilt(GLuint program) override;

private:
    GLuint buildProgram(const char* vertexShaderPath, const char* fragmentShaderPath);
    void createCameraBuffer();
    void setCubesProgramState();
    void setPresentProgramState();
    void drawCubes();
    void showPicture();

    GLuint cubesProgram = 0;
    GLuint presentProgram = 0;
    GLuint cameraBuffer = 0;
    GLuint emptyVertexArray = 0;
    CubeMesh cube;
    OffscreenTarget offscreen;
    OrbitView view;
};
