#pragma once

#include "framework/GL3Application.h"

// A framebuffer object to draw into instead of the window: a colour texture,
// which a later pass reads, and a depth renderbuffer, both of one size.
class OffscreenTarget
{
public:
    // Makes the objects on the first call and gives them storage of the new
    // size whenever it changes; throws when the driver finds the framebuffer
    // incomplete.
    void resize(int newWidth, int newHeight);
    void destroy();

    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    int width = 0;
    int height = 0;

private:
    void create();

    GLuint depthBuffer = 0;
};
