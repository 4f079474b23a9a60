/*
 * Draws a textured cube turning about the y axis under a spotlight that the Up and Down keys move
 * along z. init has to succeed first, since render uses the program, texture and vertex array
 * without checking them. From then on update turns keys and elapsed time into angle, paused and
 * spotlightPosition, and render reads the resulting angle and position to build its matrices and
 * draw. setConstantUniforms serves both init and shaderProgramRebuilt, so a relinked program gets
 * the same values as a fresh one.
 */
#include "demo/Demo.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "demo/Cube.h"
#include "framework/Keyboard.h"
#include "math/MathUtils.h"

namespace
{

const char* const vertexShaderPath = "Content\\Shaders\\phong_spot.vert";
const char* const fragmentShaderPath = "Content\\Shaders\\phong_spot.frag";
const char* const colorMapPath = "Content\\Textures\\classic_floor_tile_diffuse.jpg";

const float innerConeDegrees = 4.0f;
const float outerConeDegrees = 9.0f;
// A corner of the turning unit cube reaches sqrt(0.5), about 0.71, from the y axis, so a light at
// z = 1 stays outside the cube at every angle.
const float nearestLightZ = 1.0f;
const float lightStep = 0.5f;
const float turnRate = 0.5f;  // radians per second

const Vector3 eyePosition(0.0f, 0.0f, 4.0f);
const Vector3 origin(0.0f, 0.0f, 0.0f);
const Vector3 yAxis(0.0f, 1.0f, 0.0f);

// The cone angle is held in single-precision radians; its cosine is taken in
// double precision and rounded once.
float coneCosine(float degrees)
{
    // Cosine falls as the angle grows: 4 degrees gives about 0.9976 and 9 degrees about 0.9877, so
    // the inner cone has the larger value.
    return static_cast<float>(std::cos(static_cast<double>(degreesToRadians(degrees))));
}

// Uniform locations are looked up right before each use, never cached.
void setUniform(GLuint program, const char* name, float value)
{
    // glUniform* writes to the current program, not to the one named in the lookup, so program
    // must already be in use. A name the linked program lacks gives location -1, which GL ignores
    // without an error.
    glUniform1f(glGetUniformLocation(program, name), value);
}

void setUniform(GLuint program, const char* name, const Vector3& value)
{
    glUniform3f(glGetUniformLocation(program, name), value.x, value.y, value.z);
}

void setUniform(GLuint program, const char* name, float r, float g, float b, float a)
{
    glUniform4f(glGetUniformLocation(program, name), r, g, b, a);
}

void setUniform(GLuint program, const char* name, const Matrix4& value)
{
    // GL_FALSE means no transpose: GL reads value.m column by column.
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, value.m);
}

}  // namespace

Demo::Demo()
    : paused(false),
      angle(0.0f),
      spotlightRange(8.0f),
      spotlightPosition(0.0f, 0.0f, 4.0f),
      texture(nullptr),
      program(0),
      vertexArray(0),
      vertexBuffer(0),
      aspectRatio(1.0f)
{
}

void Demo::init(int, char**)
{
    program = loadShaderProgram(vertexShaderPath, fragmentShaderPath);
    if (program == 0)
    {
        // The link message takes precedence; the compile message is used only when there is none.
        const std::string linkMessage = getLinkError();
        throw std::runtime_error(linkMessage.empty() ? getCompileError() : linkMessage);
    }

    texture = loadTexture(colorMapPath);
    if (texture == nullptr)
        throw std::runtime_error("Unable to load texture: classic_floor_tile_diffuse.jpg");

    initCube();
    setConstantUniforms();
}

// Uniform values live in the program: set once, they hold for every later
// frame, until a shader reload links the program again.
void Demo::setConstantUniforms() const
{
    glUseProgram(program);
    // Unit 0 matches the GL_TEXTURE0 that render makes active before binding the texture.
    glUniform1i(glGetUniformLocation(program, "ColorMapSampler"), 0);
    setUniform(program, "Spotlight1.range", spotlightRange);
    setUniform(program, "Spotlight1.cosInnerCone", coneCosine(innerConeDegrees));
    setUniform(program, "Spotlight1.cosOuterCone", coneCosine(outerConeDegrees));
    setUniform(program, "Spotlight1.position", spotlightPosition);
    setUniform(program, "Spotlight1.direction", Vector3(0.0f, 0.0f, -1.0f));
    setUniform(program, "Spotlight1.ambient", 1.0f, 1.0f, 1.0f, 1.0f);
    setUniform(program, "Spotlight1.diffuse", 1.0f, 1.0f, 1.0f, 1.0f);
    setUniform(program, "Spotlight1.specular", 1.0f, 1.0f, 1.0f, 1.0f);
    setUniform(program, "Material1.ambient", 0.19225f, 0.19225f, 0.19225f, 1.0f);
    setUniform(program, "Material1.diffuse", 0.50754f, 0.50754f, 0.50754f, 1.0f);
    setUniform(program, "Material1.specular", 0.508273f, 0.508273f, 0.508273f, 1.0f);
    setUniform(program, "Material1.shininess", 51.2f);
}

// The program stays current, as after init.
void Demo::shaderProgramRebuilt(GLuint rebuilt)
{
    // The test relies on a rebuilt program keeping its old name; any other program is ignored.
    if (rebuilt == program)
        setConstantUniforms();
}

void Demo::update(float elapsedTime)
{
    const Keyboard& keyboard = Keyboard::instance();

    const bool altHeld = keyboard.isKeyHeld(VK_LMENU) || keyboard.isKeyHeld(VK_RMENU);
    if (altHeld && keyboard.wasKeyPressed(VK_RETURN))
        toggleFullScreen();

    // The window closes when the posted message is handled; this frame goes on.
    if (keyboard.wasKeyPressed(VK_ESCAPE))
    {
        exitCode = 0;
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
    }

    if (keyboard.wasKeyPressed(VK_SPACE))
        paused = !paused;

    if (!paused)
    {
        // Half a radian is about 28.65 degrees, so a full turn takes about 12.6 seconds.
        const float turned = angle + turnRate * radiansToDegrees(elapsedTime);
        // Wrapping keeps angle small, so float precision does not fade over a long run: 360.5
        // becomes 0.5.
        angle = static_cast<float>(std::fmod(static_cast<double>(turned), 360.0));
    }

    // From the starting z of 4, six presses reach the near limit of 1 and eight presses of Down
    // reach spotlightRange, 8.
    if (keyboard.wasKeyPressed(VK_UP))
        spotlightPosition.z = std::max(spotlightPosition.z - lightStep, nearestLightZ);
    if (keyboard.wasKeyPressed(VK_DOWN))
        spotlightPosition.z = std::min(spotlightPosition.z + lightStep, spotlightRange);
}

void Demo::render()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (windowHeight > 0)
        aspectRatio = static_cast<float>(static_cast<double>(windowWidth) / windowHeight);
    projectionMatrix.perspective(90.0f, aspectRatio, 1.0f, 20.0f);
    viewMatrix.lookAt(eyePosition, origin, yAxis);
    modelMatrix.rotate(yAxis, angle);

    glUseProgram(program);
    setUniform(program, "ProjectionMatrix", projectionMatrix);
    setUniform(program, "ViewMatrix", viewMatrix);
    setUniform(program, "ModelMatrix", modelMatrix);
    const GLint normalMatrixLocation = glGetUniformLocation(program, "NormalMatrix");
    // Needs this frame's model and view matrices, so it comes after both are set.
    normalMatrix = computeNormalMatrix(modelMatrix, viewMatrix);
    glUniformMatrix3fv(normalMatrixLocation, 1, GL_FALSE, normalMatrix.m);
    // Sent every frame because update may have moved the light since setConstantUniforms ran.
    setUniform(program, "Spotlight1.position", spotlightPosition);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, cubeVertexCount);

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Releases only what init created, so it is safe after a failed init and when
// called twice.
void Demo::shutdown()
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
        // GL only marks a program for deletion while it is current, and init leaves it current, so
        // it is released first.
        glUseProgram(0);
        glDeleteProgram(program);
        program = 0;
    }
}
