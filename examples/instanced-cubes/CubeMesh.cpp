#include "CubeMesh.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "GLNames.h"

namespace
{
struct Vertex
{
    float position[3];
    float normal[3];
};

// Each face: its outward normal n and two edge directions u, v with u x v = n,
// so that corners taken counter-clockwise in (u, v) face outward.
struct Face
{
    float n[3];
    float u[3];
    float v[3];
};

// clang-format off
const Face faces[6] = {
    {{ 1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{ 0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{ 0,-1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{ 0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{ 0, 0,-1}, {0, 1, 0}, {1, 0, 0}},
};
// The corners of a face in the order (-u -v), (+u -v), (-u +v), (+u +v),
// and its two triangles through them.
const float cornerSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
const GLushort faceIndices[6] = {0, 1, 2, 2, 1, 3};
// clang-format on

struct Mesh
{
    Vertex vertices[6 * 4];
    GLushort indices[CubeMesh::indexCount];
};

Mesh makeMesh()
{
    Mesh mesh = {};
    for (int face = 0; face < 6; ++face)
    {
        const Face& f = faces[face];
        for (int corner = 0; corner < 4; ++corner)
        {
            Vertex& vertex = mesh.vertices[4 * face + corner];
            for (int axis = 0; axis < 3; ++axis)
            {
                vertex.position[axis] = 0.5f * (f.n[axis] + cornerSigns[corner][0] * f.u[axis] +
                                                cornerSigns[corner][1] * f.v[axis]);
                vertex.normal[axis] = f.n[axis];
            }
        }
        for (int i = 0; i < 6; ++i)
            mesh.indices[6 * face + i] = static_cast<GLushort>(4 * face + faceIndices[i]);
    }
    return mesh;
}

// Feeds the program's input of that name from the bound vertex buffer.
void enableVertexInput(GLuint program, const char* name, std::size_t offset)
{
    const GLint location = glGetAttribLocation(program, name);
    if (location < 0)
        throw std::runtime_error(std::string("The cube shader has no input ") + name + ".");
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

void CubeMesh::create(GLuint program)
{
    const Mesh mesh = makeMesh();

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);

    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(mesh.vertices), mesh.vertices, GL_STATIC_DRAW);
    enableVertexInput(program, "VertexPosition", offsetof(Vertex, position));
    enableVertexInput(program, "VertexNormal", offsetof(Vertex, normal));

    // The index buffer's binding is part of the vertex array's state: bound
    // while the vertex array is, it stays with it (so it is not unbound here).
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(mesh.indices), mesh.indices, GL_STATIC_DRAW);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CubeMesh::destroy()
{
    deleteName(glDeleteVertexArrays, vertexArray);
    deleteName(glDeleteBuffers, vertexBuffer);
    deleteName(glDeleteBuffers, indexBuffer);
}
