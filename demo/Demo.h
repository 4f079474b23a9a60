#pragma once

#include "framework/GL3Application.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Vector3.h"

// The spotlight scene: a textured unit cube turning about the y axis, lit per
// fragment by one spotlight on the viewer's axis.
class Demo : public GL3Application
{
public:
    Demo();

    void init(int argc, char** argv) override;
    void render() override;
    void shutdown() override;
    void update(float elapsedTime) override;
    void shaderProgramRebuilt(GLuint rebuilt) override;

    // Makes program current and sets the uniforms that stay: the sampler's
    // texture unit, the spotlight and the material.
    void setConstantUniforms() const;

    void initCube();
    void initCubeFace(int firstVertex, const Vector3 corners[4], const Vector3& normal,
                      const float texCoords[4][2]);

    bool paused;
    float angle;  // degrees
    float spotlightRange;
    Vector3 spotlightPosition;
    Texture2D* texture;
    GLuint program;
    GLuint vertexArray;
    GLuint vertexBuffer;
    Matrix4 projectionMatrix;
    Matrix4 viewMatrix;
    Matrix4 modelMatrix;
    Matrix3 normalMatrix;
    // Width over height of the last frame that had a client height; a
    // minimised window (height 0) reuses it so the projection stays finite.
    float aspectRatio;
};
