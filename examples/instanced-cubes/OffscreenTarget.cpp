/*
 * Keeps a framebuffer object with a colour texture and a depth renderbuffer at the size last asked
 * for. resize makes the objects through create when there are none, then gives both attachments
 * storage and checks the result; until that storage exists the framebuffer cannot be drawn into. A
 * framebuffer name of 0 marks the state before creation and after destroy.
 */
#include "OffscreenTarget.h"

#include <sstream>
#include <stdexcept>

#include "GLNames.h"

void OffscreenTarget::create()
{
    // Read texel for texel, so no mipmaps and no filtering between texels.
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // The default minifying filter expects mipmaps; without this line the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // A renderbuffer name is an object only once it has been bound: attached
    // before that, the attachment fails and the cubes have no depth buffer.
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::resize(int newWidth, int newHeight)
{
    // Called every frame, so an unchanged size must cost nothing.
    if (framebuffer != 0 && newWidth == width && newHeight == height)
        return;
    if (framebuffer == 0)
        create();
    width = newWidth;
    height = newHeight;

    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // The null pointer allocates storage without filling it. The texture keeps its name, so the
    // attachment made in create still holds and only the storage is replaced.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Checked only now, as both attachments need storage of a valid size to be complete.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        std::ostringstream message;
        message << "The framebuffer object for " << width << "x" << height
                << " pixels is incomplete (status 0x" << std::hex << status << ").";
        throw std::runtime_error(message.str());
    }
}

void OffscreenTarget::destroy()
{
    deleteName(glDeleteFramebuffers, framebuffer);
    deleteName(glDeleteRenderbuffers, depthBuffer);
    deleteName(glDeleteTextures, colorTexture);
    // With the names back at 0, a later resize builds everything anew, whatever size it is given.
    width = 0;
    height = 0;
}
