#pragma once

// One interleaved vertex of the cube: 32 bytes, no gaps.
struct Vertex
{
    float position[3];
    float normal[3];
    float texCoord[2];
};

const int cubeVertexCount = 36;

// The unit cube centred on the origin, two counter-clockwise triangles a face,
// filled by Demo::initCube and left in place after the upload.
extern Vertex cubeVertices[cubeVertexCount];
