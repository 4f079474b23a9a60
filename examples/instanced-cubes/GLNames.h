#pragma once

#include "framework/GL3Application.h"

// Deletes one object through a glDelete* function that takes a count and an
// array (glDeleteBuffers, glDeleteFramebuffers, ...) unless its name is 0,
// and sets the name back to 0, so that deleting twice does nothing.
template <typename DeleteFunction>
void deleteName(DeleteFunction deleteNames, GLuint& name)
{
    if (name == 0)
        return;
    deleteNames(1, &name);
    name = 0;
}

// The same for a program, which glDeleteProgram takes one at a time.
inline void deleteProgram(GLuint& program)
{
    if (program == 0)
        return;
    glDeleteProgram(program);
    program = 0;
}
