#pragma once

// What the guide's snippets take as given: the scene's class, MyScene, as the
// guide calls it, overriding the four operations and the shader reload's
// hook, with the members the snippets name.
#include "framework/GL3Application.h"

class MyScene : public GL3Application
{
public:
    void init(int argc, char** argv) override;
    void update(float elapsedTime) override;
    void render() override;
    void shutdown() override;
    void shaderProgramRebuilt(GLuint program) override;

    void setProgramState();
    GLuint sceneProgram = 0;
    double nextCaptionTime = 0.0;
    float angle = 0.0f;
};
