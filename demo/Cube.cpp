/*
 * Builds the cube's 36 vertices in memory, uploads them once and records their layout in a vertex
 * array, which is then all a draw call has to bind. initCube hands initCubeFace four corners and a
 * normal for one face at a time, and that writes six entries of the shared cubeVertices array. The
 * program must be linked before initCube runs, since the attribute locations are asked of it.
 */
#include "demo/Cube.h"

#include <cstddef>

#include "demo/Demo.h"

static_assert(sizeof(Vertex) == 32, "the shaders read a 32-byte interleaved vertex");

Vertex cubeVertices[cubeVertexCount];

namespace
{

struct VertexAttribute
{
    const char* name;
    GLint components;
    // In bytes from the start of a Vertex: 0 for the position, 12 for the normal, 24 for the
    // texture coordinates.
    size_t offset;
};

const VertexAttribute vertexAttributes[] = {
    {"VertexPosition", 3, offsetof(Vertex, position)},
    {"VertexNormal", 3, offsetof(Vertex, normal)},
    {"VertexTexCoord", 2, offsetof(Vertex, texCoord)},
};

void setVertex(Vertex& vertex, const Vector3& position, const Vector3& normal, const float texCoord[2])
{
    vertex.position[0] = position.x;
    vertex.position[1] = position.y;
    vertex.position[2] = position.z;
    vertex.normal[0] = normal.x;
    vertex.normal[1] = normal.y;
    vertex.normal[2] = normal.z;
    vertex.texCoord[0] = texCoord[0];
    vertex.texCoord[1] = texCoord[1];
}

}  // namespace

// The corners must run counter-clockwise seen from outside, because render culls back faces; the
// normal is stored as given, not derived from them. With firstVertex 6, i = 3 picks corner 0 again
// and writes it to cubeVertices[9].
void Demo::initCubeFace(int firstVertex, const Vector3 corners[4], const Vector3& normal,
                        const float texCoords[4][2])
{
    // Two counter-clockwise triangles: p0, p1, p2 and p0, p2, p3.
    static const int cornerOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
    {
        const int corner = cornerOrder[i];
        setVertex(cubeVertices[firstVertex + i], corners[corner], normal, texCoords[corner]);
    }
}

void Demo::initCube()
{
    static const float texCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const float h = 0.5f;

    const Vector3 positiveX[4] = {{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}};
    const Vector3 negativeX[4] = {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}};
    const Vector3 positiveY[4] = {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}};
    const Vector3 negativeY[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
    const Vector3 positiveZ[4] = {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    const Vector3 negativeZ[4] = {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}};

    // A face takes six slots, so the starts step by 6 and the last face ends at index 35.
    initCubeFace(0, positiveX, Vector3(1.0f, 0.0f, 0.0f), texCoords);
    initCubeFace(6, negativeX, Vector3(-1.0f, 0.0f, 0.0f), texCoords);
    initCubeFace(12, positiveY, Vector3(0.0f, 1.0f, 0.0f), texCoords);
    initCubeFace(18, negativeY, Vector3(0.0f, -1.0f, 0.0f), texCoords);
    initCubeFace(24, positiveZ, Vector3(0.0f, 0.0f, 1.0f), texCoords);
    initCubeFace(30, negativeZ, Vector3(0.0f, 0.0f, -1.0f), texCoords);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);

    glGenBuffers(1, &vertexBuffer);
    // glVertexAttribPointer stores the buffer bound at that moment in the bound vertex array, so
    // both bindings must come before the attribute loop.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(cubeVertices), cubeVertices, GL_STATIC_DRAW);

    // Locations are not checked: an attribute the program lacks answers -1,
    // and GL then ignores the calls made for it.
    for (const VertexAttribute& attribute : vertexAttributes)
    {
        const GLuint pointerLocation = static_cast<GLuint>(glGetAttribLocation(program, attribute.name));
        glVertexAttribPointer(pointerLocation, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(attribute.offset));
        const GLuint enableLocation = static_cast<GLuint>(glGetAttribLocation(program, attribute.name));
        glEnableVertexAttribArray(enableLocation);
    }
}
