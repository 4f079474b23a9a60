#pragma once

#include "framework/GL3Application.h"

// A scene of its own on the framework: one triangle with a red, a green and a
// blue corner, the colours blended between them, on a dark background.
// Escape closes the window; in a Debug build F12 saves the frame as screenshot.png.
class Triangle : public GL3Application
{
public:
    void init(int argc, char** argv) override;
    void render() override;
    void shutdown() override;
    void update(float elapsedTime) override;

private:
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};
