/*
 * Checks translation, scaling, the orthographic projection and their products in two ways: element
 * by element against matrices worked out by hand, and by the points they produce. The helpers
 * build each matrix over stale contents, and the two shared projections, box and pixels, serve
 * both tests. The element test demands exact floats, while the point test allows for rounding in
 * the elements and in the quarter turn.
 */
#include "math/Matrix4.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Point = std::array<float, 4>;

// Each of these writes over a stale matrix, so an element left alone shows.
Matrix4 translation(const Vector3& offset)
{
    Matrix4 matrix = stale();
    matrix.translate(offset);
    return matrix;
}

Matrix4 scaling(const Vector3& factors)
{
    Matrix4 matrix = stale();
    matrix.scale(factors);
    return matrix;
}

// znear and zfar are distances along the negative z axis: with 1 and 9, z = -1 maps to -1 and z =
// -9 maps to 1. Bottom may exceed top, which flips y.
Matrix4 orthographicBox(float left, float right, float bottom, float top, float znear, float zfar)
{
    Matrix4 matrix = stale();
    matrix.orthographic(left, right, bottom, top, znear, zfar);
    return matrix;
}

Matrix4 rotation(const Vector3& axis, float degrees)
{
    Matrix4 matrix = stale();
    matrix.rotate(axis, degrees);
    return matrix;
}

// A box whose every element is a binary fraction, so each is exact.
const Matrix4 box = orthographicBox(-2, 6, -1, 3, 1, 9);
// Window pixels with y growing downwards, as the mouse reports them.
const Matrix4 pixels = orthographicBox(0, 640, 480, 0, -1, 1);

// For the box, the x scale is 2 / (6 - -2) = 0.25 and the x offset is -(6 + -2) / 8 = -0.5. Depth
// gives -2 / (9 - 1) = -0.25 and -(9 + 1) / 8 = -1.25.
TEST(Transforms, OverwriteTheWholeMatrixWithTheHandComputedOne)
{
    struct Case
    {
        const char* name;
        Matrix4 actual, expected;
    };
    const Case cases[] = {
        {"translation in row 3",
         translation({1, -2, 3}),
         {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 3, 1}}},
        {"scaling on the diagonal", scaling({2, 3, -1}), {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}}},
        {"orthographic box of binary fractions",
         box,
         {{0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.25f, 0, -0.5f, -0.5f, -1.25f, 1}}},
        // Float sums and differences would give [3][0] = -0x1.000002p-1 and
        // [2][2] = -0x1.062b92p-9: each element is rounded once, from double.
        {"orthographic box rounded once",
         orthographicBox(-0.1f, 0.3f, -1, 1, 0.1f, 1000),
         {{5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0x1.062b94p-9f, 0, -0.5f, 0, -0x1.000d1cp+0f, 1}}},
        {"orthographic pixels, top below bottom",
         pixels,
         {{0x1.99999ap-9f, 0, 0, 0, 0, -0x1.111112p-8f, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No tolerance here, since a last-bit difference is what the case rounded once has to
        // catch.
        EXPECT_EQ(elements(c.actual), elements(c.expected));
    }
}

TEST(Transforms, MovePointsAsHandComputed)
{
    struct Case
    {
        const char* name;
        // The member shares its name with the support function; the call in the loop still finds
        // the function, because the member is reached only through c.
        Matrix4 transform;
        Point point, expected;
    };
    const Matrix4 turn = rotation({0, 1, 0}, 90);  // x onto -z
    const Matrix4 move = translation({1, 0, 0});
    // A direction has w = 0, which cancels row 3 and with it the translation. For the pixels, y =
    // 480 gives 480 * (-1/240) + 1 = -1, the bottom edge.
    const Case cases[] = {
        {"translation moves a point", translation({1, 2, 3}), {4, 5, 6, 1}, {5, 7, 9, 1}},
        {"translation leaves a direction", translation({1, 2, 3}), {4, 5, 6, 0}, {4, 5, 6, 0}},
        {"scaling", scaling({2, 3, -1}), {1, 1, 1, 1}, {2, 3, -1, 1}},
        {"box near bottom left onto the cube's corner", box, {-2, -1, -1, 1}, {-1, -1, -1, 1}},
        {"box far top right onto the opposite corner", box, {6, 3, -9, 1}, {1, 1, 1, 1}},
        {"box near top right", box, {6, 3, -1, 1}, {1, 1, -1, 1}},
        {"box far bottom left", box, {-2, -1, -9, 1}, {-1, -1, 1, 1}},
        {"box centre onto the cube's centre", box, {2, 1, -5, 1}, {0, 0, 0, 1}},
        {"pixel (0, 0) onto the top left", pixels, {0, 0, 0, 1}, {-1, 1, 0, 1}},
        {"pixel (640, 480) onto the bottom right", pixels, {640, 480, 0, 1}, {1, -1, 0, 1}},
        // In A * B the transform A acts first.
        {"turn, then move", turn * move, {1, 0, 0, 1}, {1, 0, -1, 1}},
        {"move, then turn about the origin", move * turn, {1, 0, 0, 1}, {0, 0, -2, 1}},
        {"turn, then move: the origin moves only", turn * move, {0, 0, 0, 1}, {1, 0, 0, 1}},
        {"move, then turn: the origin swings round", move * turn, {0, 0, 0, 1}, {0, 0, -1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The quarter turn leaves a tiny cosine instead of 0, and 1/320 and 1/240 are not exact in
        // float, so the results are only close.
        EXPECT_THAT(transform(c.point, c.transform), elementsNear(c.expected));
    }
}
}  // namespace
