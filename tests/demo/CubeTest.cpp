// The cube's vertex table, its buffer and its attribute layout in a real
// context, after the scene's set-up.
#include <cstdint>

#include "demo/Cube.h"
#include "math/Vector3.h"
#include "tests/demo/SceneTestSupport.h"

namespace
{

// Turns the table's plain array into a Vector3, so that cross() and dot() apply to it.
Vector3 positionOf(const Vertex& vertex)
{
    return Vector3(vertex.position[0], vertex.position[1], vertex.position[2]);
}

Vector3 normalOf(const Vertex& vertex)
{
    return Vector3(vertex.normal[0], vertex.normal[1], vertex.normal[2]);
}

class CubeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first; initScene() then makes the buffer, vertex array and program
        // that the tests query.
        SceneTest::SetUp();
        initScene();
    }
};

TEST_F(CubeTest, BufferHoldsThirtySixVerticesOfThirtyTwoBytes)
{
    GLint size = 0;
    // The size query reads whichever buffer is bound to the target.
    glBindBuffer(GL_ARRAY_BUFFER, demo.vertexBuffer);
    GLQueries::resolve().getBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // A vertex has 3 + 3 + 2 = 8 floats, or 32 bytes, and 36 * 32 = 1152.
    EXPECT_EQ(size, 1152);
}

// One expected row of cubeVertices; s and t are compared with texCoord[0] and texCoord[1].
struct VertexCase
{
    int index;
    Vector3 position;
    Vector3 normal;
    float s, t;
};

// At six vertices a face, 0 to 2 are the first triangle of the first face, 24 opens the fifth face
// and 35 ends the sixth.
TEST_F(CubeTest, FirstAndLastVerticesLieWhereTheTableSays)
{
    // clang-format off
    const VertexCase cases[] = {
        {0, {0.5f, -0.5f, 0.5f}, {1, 0, 0}, 0, 0},
        {1, {0.5f, -0.5f, -0.5f}, {1, 0, 0}, 1, 0},
        {2, {0.5f, 0.5f, -0.5f}, {1, 0, 0}, 1, 1},
        {24, {-0.5f, -0.5f, 0.5f}, {0, 0, 1}, 0, 0},
        {35, {0.5f, 0.5f, -0.5f}, {0, 0, -1}, 0, 1},
    };
    // clang-format on
    for (const VertexCase& expected : cases)
    {
        SCOPED_TRACE(expected.index);
        const Vertex& vertex = cubeVertices[expected.index];
        // Exact comparison works because 0, 0.5 and 1 have exact float values.
        EXPECT_EQ(vertex.position[0], expected.position.x);
        EXPECT_EQ(vertex.position[1], expected.position.y);
        EXPECT_EQ(vertex.position[2], expected.position.z);
        EXPECT_EQ(vertex.normal[0], expected.normal.x);
        EXPECT_EQ(vertex.normal[1], expected.normal.y);
        EXPECT_EQ(vertex.normal[2], expected.normal.z);
        EXPECT_EQ(vertex.texCoord[0], expected.s);
        EXPECT_EQ(vertex.texCoord[1], expected.t);
    }
}

// Back faces are culled with GL's default counter-clockwise front faces, so a
// triangle wound the wrong way would leave a hole in the cube.
TEST_F(CubeTest, EveryTriangleRunsCounterClockwiseSeenFromOutside)
{
    for (int triangle = 0; triangle < cubeVertexCount / 3; ++triangle)
    {
        SCOPED_TRACE(triangle);
        const Vertex* corners = &cubeVertices[3 * triangle];
        const Vector3 normal = normalOf(corners[0]);
        const Vector3 p0 = positionOf(corners[0]);
        // The cross product of two edges points towards a viewer who sees the corners
        // counter-clockwise. For triangle 0 the edges (0, 0, -1) and (0, 1, -1) give (1, 0, 0),
        // which is also its normal.
        const Vector3 facing = cross(positionOf(corners[1]) - p0, positionOf(corners[2]) - p0);

        // The normal points out of the cube, every corner lies on its face,
        // and the winding agrees with it.
        EXPECT_EQ(dot(normal, normal), 1.0f);
        for (int corner = 0; corner < 3; ++corner)
        {
            // The cube has side 1 and is centred on the origin, so each face lies 0.5 out along
            // its normal.
            EXPECT_EQ(dot(positionOf(corners[corner]), normal), 0.5f);
            EXPECT_EQ(dot(normalOf(corners[corner]), normal), 1.0f);
        }
        EXPECT_GT(dot(facing, normal), 0.0f);
        // Two triangles of half a unit square each.
        EXPECT_FLOAT_EQ(dot(facing, facing), 1.0f);
    }
}

TEST_F(CubeTest, AttributesReadTheInterleavedBuffer)
{
    // The expected layout of one attribute, with its offset in bytes from the start of a vertex:
    // three floats of position end at 12, and three of normal at 24.
    struct AttributeCase
    {
        const char* name;
        GLint components;
        std::uintptr_t offset;
    };
    const AttributeCase cases[] = {
        {"VertexPosition", 3, 0},
        {"VertexNormal", 3, 12},
        {"VertexTexCoord", 2, 24},
    };
    const GLQueries gl = GLQueries::resolve();
    // Attribute settings belong to the vertex array object, so the demo's has to be bound before
    // they are queried.
    glBindVertexArray(demo.vertexArray);
    for (const AttributeCase& expected : cases)
    {
        SCOPED_TRACE(expected.name);
        const GLint location = glGetAttribLocation(demo.program, expected.name);
        // The location is -1 when the program has no active attribute of that name; the test stops
        // there, as the queries need a valid index.
        ASSERT_GE(location, 0);
        // normalized starts at 1 because the expected answer is 0, so a query that wrote nothing
        // would fail the check.
        GLint enabled = 0, size = 0, type = 0, normalized = 1, stride = 0, buffer = 0;
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        gl.getVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        void* pointer = nullptr;
        gl.getVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);

        EXPECT_EQ(enabled, GL_TRUE);
        EXPECT_EQ(size, expected.components);
        EXPECT_EQ(type, GL_FLOAT);
        EXPECT_EQ(normalized, GL_FALSE);
        EXPECT_EQ(stride, 32);
        // This is the buffer recorded when the attribute pointer was set, not the one bound to
        // GL_ARRAY_BUFFER now.
        EXPECT_EQ(static_cast<GLuint>(buffer), demo.vertexBuffer);
        // With a buffer behind the attribute, the pointer holds a byte offset into it rather than
        // an address.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), expected.offset);
    }
}

}  // namespace
