#pragma once

#include "framework/GL3Application.h"

// A cube of edge 1 about the origin, drawn from an index buffer: 24 vertices
// (each face has four of its own, carrying the face's normal) and 36 indices,
// two triangles a face, counter-clockwise seen from outside.
class CubeMesh
{
public:
    static const GLsizei indexCount = 36;
    static const GLenum indexType = GL_UNSIGNED_SHORT;

    // Fills the buffers and records them in the vertex array, feeding the
    // program's inputs VertexPosition and VertexNormal; throws when the
    // program lacks one of them.
    void create(GLuint program);
    void destroy();

    // Bound, it supplies the vertices and the indices of glDrawElements*.
    GLuint vertexArray = 0;

private:
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};
