#pragma once

#include <string>
#include <vector>

#include "framework/ShaderProgram.h"

// A name of a program's interface and the location it has there.
struct NamedLocation
{
    std::string name;
    GLuint location;
};

// The vertex attribute and fragment output locations a program's users were
// set up with (vertex arrays, draw buffers): a rebuild binds each name to its
// location before linking, where the linker would otherwise choose afresh.
// A name the new build no longer uses keeps its entry, so it comes back to its
// location when a later build uses it again; the program itself keeps every
// binding made on it through later links, and so a trial link given these
// links as the program will.
struct ProgramLocations
{
    std::vector<NamedLocation> attributes;
    std::vector<NamedLocation> outputs;
};

// Adds the linked program's own: its active attributes, and those identifiers
// of its fragment source that are its outputs (OpenGL 3.3 has no query that
// lists outputs by name). A name already there takes its new location.
void rememberLocations(GLuint program, const std::string& fragmentSource, ProgramLocations& locations);

// The source of the shader of that stage attached to program; empty when
// there is none.
std::string attachedShaderSource(GLuint program, GLenum stage);

struct ShaderRebuild
{
    bool rebuilt;
    std::vector<std::string> lines;  // what happened, each naming the files
};

// Builds files.program again from its two files, under its own name, with
// locations bound. Only a build that links on trial, in a program of its own,
// replaces the program's: a failed link would leave it without one. On
// success its uniforms and uniform block bindings are back at their
// defaults, as after any link, and locations holds the new build's too; on
// failure the program is untouched and the lines hold the driver's log.
ShaderRebuild rebuildShaderProgram(const ShaderProgramFiles& files, ProgramLocations& locations);
