#pragma once

#include <string>

#include "framework/gl/EntryPoints.h"

// A shader of the given stage whose source is the file's bytes, not yet
// compiled; a file that cannot be opened gives an empty source.
GLuint createShaderFromFile(const char* path, GLenum stage);

std::string getShaderInfoLog(GLuint shader);
std::string getProgramInfoLog(GLuint program);
