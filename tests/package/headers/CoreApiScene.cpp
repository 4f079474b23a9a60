// What a scene on the installed package reaches with nothing but
// GL3Application.h: functions, enumerants and types of the whole OpenGL 3.3
// core profile. It is linked, not run: every call must resolve against the
// package's libraries, warning-free on each target.
#include "framework/GL3Application.h"

// Index buffer, uniform block, framebuffer, instancing, samplers, queries
// and a fence, as a scene would use them after init.
GLenum drawOnceWithTheCoreAPI(GLuint program, GLuint texture, GLsizei instances)
{
    const GLushort indices[] = {0, 1, 2, 2, 1, 3};
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(GLushort), indices);

    const GLuint block = glGetUniformBlockIndex(program, "Frame");
    if (block != GL_INVALID_INDEX)
    {
        glBindBuffer(GL_UNIFORM_BUFFER, buffers[1]);
        glBufferData(GL_UNIFORM_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
        glUniformBlockBinding(program, block, 0);
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, buffers[1], 0, 64);
    }
    glUniform2f(glGetUniformLocation(program, "offset"), 0.5f, -0.5f);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glBindSampler(0, sampler);

    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    if (complete)
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, instances);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 samples = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);

    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    const GLenum waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(fence);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteQueries(1, &query);
    glDeleteSamplers(1, &sampler);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteBuffers(2, buffers);
    return samples > 0 ? waited : GL_NONE;
}

int main()
{
    return 0;
}
