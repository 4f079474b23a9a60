#include "Triangle.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "framework/Keyboard.h"
#include "math/Matrix4.h"

namespace
{
// Read relative to the working directory, which the entry point makes the
// program's own folder; the build copies them beside the .exe.
const char* const vertexShaderPath = "Shaders\\triangle.vert";
const char* const fragmentShaderPath = "Shaders\\triangle.frag";

// Per corner x, y, then red, green, blue: the corners lie on a circle of
// radius 0.75 about the window's centre, at the top, lower left and lower right.
const int floatsPerVertex = 5;
// clang-format off
const float vertices[3 * floatsPerVertex] = {
     0.0f,       0.75f,  1.0f, 0.0f, 0.0f,
    -0.649519f, -0.375f, 0.0f, 1.0f, 0.0f,
     0.649519f, -0.375f, 0.0f, 0.0f, 1.0f,
};
// clang-format on

// Feeds the shader input of that name from the bound buffer, starting at the
// given float of each vertex.
void enableVertexInput(GLuint program, const char* name, int components, int firstFloat)
{
    const GLint location = glGetAttribLocation(program, name);
    if (location < 0)
        throw std::runtime_error(std::string("The vertex shader has no input ") + name + ".");
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE,
                          floatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(firstFloat * sizeof(float)));
}
}  // namespace

// Runs once the OpenGL 3 context is current. What it throws ends the program
// with a message box; shutdown then releases whatever was made.
void Triangle::init(int, char**)
{
    // compileError and linkError keep the latest failure of their kind, whichever
    // build it came from: cleared before the build, the one a failure fills is
    // this build's.
    compileError.clear();
    linkError.clear();
    program = loadShaderProgram(vertexShaderPath, fragmentShaderPath);
    if (program == 0)
        throw std::runtime_error(linkError.empty() ? compileError : linkError);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    enableVertexInput(program, "VertexPosition", 2, 0);
    enableVertexInput(program, "VertexColor", 3, 2);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Once a frame, after the keyboard has taken its snapshot.
void Triangle::update(float)
{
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

// Once a frame, into the back buffer; the frame loop swaps it afterwards.
void Triangle::render()
{
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // x shrinks by height over width, so the triangle keeps its shape.
    Matrix4 transform = Matrix4::identity();
    if (windowWidth > 0 && windowHeight > 0)
        transform.at(0, 0) = static_cast<float>(windowHeight) / static_cast<float>(windowWidth);

    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "Transform"), 1, GL_FALSE, transform.m);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Runs while the context still exists, also after a failed init: it deletes
// only what was made.
void Triangle::shutdown()
{
    if (vertexArray != 0)
    {
        glDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
    if (vertexBuffer != 0)
    {
        glDeleteBuffers(1, &vertexBuffer);
        vertexBuffer = 0;
    }
    if (program != 0)
    {
        glDeleteProgram(program);
        program = 0;
    }
}
