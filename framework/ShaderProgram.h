#pragma once

#include <string>

#include "framework/gl/EntryPoints.h"

// A program that loadShaderProgram built, and the files it was built from.
struct ShaderProgramFiles
{
    GLuint program;
    std::string vertexShaderPath;
    std::string fragmentShaderPath;
};

// A shader of the given stage whose source is the file's bytes, not yet
// compiled; a file that cannot be opened gives an empty source.
GLuint createShaderFromFile(const char* path, GLenum stage);

// The same shader, compiled; shaderCompiled tells whether it did.
GLuint compileShaderFromFile(const char* path, GLenum stage);
bool shaderCompiled(GLuint shader);
bool programLinked(GLuint program);

std::string getShaderInfoLog(GLuint shader);
std::string getProgramInfoLog(GLuint program);
std::string getShaderSource(GLuint shader);
