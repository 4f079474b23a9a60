#include "InstancedCubes.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "framework/Keyboard.h"
#include "framework/Mouse.h"

#include "GLNames.h"

namespace
{
// Read relative to the working directory, which the entry point makes the
// program's own folder; the build copies them beside the .exe.
const char* const cubesVertexShaderPath = "Shaders\\cubes.vert";
const char* const cubesFragmentShaderPath = "Shaders\\cubes.frag";
const char* const presentVertexShaderPath = "Shaders\\present.vert";
const char* const presentFragmentShaderPath = "Shaders\\present.frag";

const GLint gridSize = 5;
const GLsizei instanceCount = gridSize * gridSize;
const int framePixels = 16;  // the dark frame around the picture

// The uniform block Camera of cubes.vert. Its std140 layout puts each mat4
// as 16 floats in a row, which is how Matrix4 lies in memory.
struct CameraBlock
{
    Matrix4 projection;
    Matrix4 view;
};
// Not 0, where every block starts after a link: a program that lost its
// binding would read an empty binding point and draw nothing, not go on
// by chance.
const GLuint cameraBindingPoint = 1;

// The framework may fall back to a 3.0 context, which has neither uniform
// blocks nor instanced drawing: say so rather than fail at a later call.
void requireOpenGL31()
{
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 1))
        throw std::runtime_error("This scene needs OpenGL 3.1 or newer; the driver gave OpenGL " +
                                 std::to_string(major) + "." + std::to_string(minor) + ".");
}
}  // namespace

// Runs once the OpenGL 3 context is current. What it throws ends the program
// with a message box; shutdown then releases whatever was made.
void InstancedCubes::init(int, char**)
{
    requireOpenGL31();
    cubesProgram = buildProgram(cubesVertexShaderPath, cubesFragmentShaderPath);
    presentProgram = buildProgram(presentVertexShaderPath, presentFragmentShaderPath);
    cube.create(cubesProgram);
    if (glGetUniformBlockIndex(cubesProgram, "Camera") == GL_INVALID_INDEX)
        throw std::runtime_error("The cube shader has no uniform block Camera.");
    createCameraBuffer();
    setCubesProgramState();
    setPresentProgramState();

    // The picture pass makes its quad from gl_VertexID, but drawing needs a
    // vertex array all the same.
    glGenVertexArrays(1, &emptyVertexArray);
}

// compileError and linkError keep the latest failure of their kind, whichever
// build it came from: cleared before each build, the one a failure fills
// is this build's.
GLuint InstancedCubes::buildProgram(const char* vertexShaderPath, const char* fragmentShaderPath)
{
    compileError.clear();
    linkError.clear();
    const GLuint program = loadShaderProgram(vertexShaderPath, fragmentShaderPath);
    if (program == 0)
        throw std::runtime_error(linkError.empty() ? compileError : linkError);
    return program;
}

// The camera's buffer is bound at the binding point the program's block
// Camera reads; render refills the buffer each frame.
void InstancedCubes::createCameraBuffer()
{
    glGenBuffers(1, &cameraBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, cameraBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(CameraBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, cameraBindingPoint, cameraBuffer);
}

// What a program holds of the scene's set-up, which init sets once, goes back
// to its defaults when a Debug build rebuilds the program from an edited
// shader: the framework then calls this to set it again.
void InstancedCubes::shaderProgramRebuilt(GLuint program)
{
    if (program == cubesProgram)
        setCubesProgramState();
    else if (program == presentProgram)
        setPresentProgramState();
}

// The block Camera reads the camera's binding point (an edited shader may
// have lost the block for a while), and GridSize is the grid's.
void InstancedCubes::setCubesProgramState()
{
    const GLuint blockIndex = glGetUniformBlockIndex(cubesProgram, "Camera");
    if (blockIndex != GL_INVALID_INDEX)
        glUniformBlockBinding(cubesProgram, blockIndex, cameraBindingPoint);
    glUseProgram(cubesProgram);
    glUniform1i(glGetUniformLocation(cubesProgram, "GridSize"), gridSize);
    glUseProgram(0);
}

// The sampler Picture reads texture unit 0.
void InstancedCubes::setPresentProgramState()
{
    glUseProgram(presentProgram);
    glUniform1i(glGetUniformLocation(presentProgram, "Picture"), 0);
    glUseProgram(0);
}

// Once a frame, after the framework has polled the mouse and the keyboard.
void InstancedCubes::update(float)
{
    view.follow(Mouse::instance());

    // run() returns exitCode once the window is gone.
    if (Keyboard::instance().wasKeyPressed(VK_ESCAPE))
    {
        exitCode = 0;
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
    }
#ifdef ORVANTA_DEBUG_BUILD
    // A Debug build saves this frame as screenshot.png beside the program on F12.
    if (Keyboard::instance().wasKeyPressed(VK_F12) && !saveScreenshot("screenshot.png"))
        std::fprintf(stderr, "%s\n", screenshotError.c_str());
#endif
}

// Once a frame: the cubes into the framebuffer object, then its picture into
// the back buffer, which the frame loop swaps afterwards.
void InstancedCubes::render()
{
    const int pictureWidth = windowWidth - 2 * framePixels;
    const int pictureHeight = windowHeight - 2 * framePixels;
    // A window shrunk to nothing has no picture to draw.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return;
    offscreen.resize(pictureWidth, pictureHeight);
    drawCubes();
    showPicture();
}

void InstancedCubes::drawCubes()
{
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
    glViewport(0, 0, offscreen.width, offscreen.height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(0.85f, 0.88f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    CameraBlock camera;
    camera.projection.perspective(
        60.0f, static_cast<float>(offscreen.width) / static_cast<float>(offscreen.height), 1.0f, 50.0f);
    camera.view = view.viewMatrix();
    glBindBuffer(GL_UNIFORM_BUFFER, cameraBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(camera), &camera);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);

    // One call draws every cube; the vertex shader tells them apart by gl_InstanceID.
    glUseProgram(cubesProgram);
    glBindVertexArray(cube.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, CubeMesh::indexCount, CubeMesh::indexType, nullptr, instanceCount);
    glBindVertexArray(0);
    glUseProgram(0);

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The window is cleared to the frame's colour; the picture fills a viewport
// of its own size inside it, so each texel lands on one pixel.
void InstancedCubes::showPicture()
{
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.12f, 0.12f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glViewport(framePixels, framePixels, offscreen.width, offscreen.height);
    glUseProgram(presentProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, offscreen.colorTexture);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Runs while the context still exists, also after a failed init: it deletes
// only what was made.
void InstancedCubes::shutdown()
{
    deleteName(glDeleteVertexArrays, emptyVertexArray);
    deleteName(glDeleteBuffers, cameraBuffer);
    offscreen.destroy();
    cube.destroy();
    deleteProgram(presentProgram);
    deleteProgram(cubesProgram);
}
