#pragma once

#include <vector>

#include "framework/gl/EntryPoints.h"

// A loaded 2-D texture: its size, its pixels (B, G, R, A, bottom row first)
// and its OpenGL name. Created only by GL3Application::loadTexture.
struct Texture2D
{
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row of pixels: width * 4
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_BYTE;
    GLuint id = 0;
    std::vector<unsigned char> pixels;
};
