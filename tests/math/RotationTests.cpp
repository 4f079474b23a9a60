/*
 * Checks the rotation matrix by what it does to points rather than by its elements, apart from the
 * zero angle, which has to give the identity exactly. Points go through the row-vector transform
 * of the support header, so the expected directions also fix the matrix layout and the sense of
 * the turn.
 */
#include "math/Matrix4.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Point = std::array<float, 4>;

// Exact equality is possible because cos 0 is 1 and sin 0 is 0 without rounding, even for the
// slanted axis.
TEST(Rotate, ZeroDegreesIsTheIdentity)
{
    const Vector3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0.6f, 0.8f, 0}};
    for (const Vector3& axis : axes)
    {
        Matrix4 rotation = stale();
        rotation.rotate(axis, 0.0f);
        EXPECT_EQ(elements(rotation), elements(Matrix4::identity()));
    }
}

TEST(Rotate, TurnsCounterClockwiseSeenFromTheAxisTip)
{
    struct Case
    {
        const char* name;
        // Every axis in the table has unit length, up to float rounding.
        Vector3 axis;
        float degrees;
        Point point, expected;
    };
    const float third = static_cast<float>(1.0 / std::sqrt(3.0));
    const float half = 0.5f, rootThreeHalves = static_cast<float>(std::sqrt(3.0) / 2);
    const Case cases[] = {
        {"x onto -z about y", {0, 1, 0}, 90, {1, 0, 0, 1}, {0, 0, -1, 1}},
        {"z onto x about y", {0, 1, 0}, 90, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"y onto z about x", {1, 0, 0}, 90, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"x onto y about z", {0, 0, 1}, 90, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"negative angle turns back", {0, 0, 1}, -90, {1, 0, 0, 1}, {0, -1, 0, 1}},
        {"30 degrees about z", {0, 0, 1}, 30, {1, 0, 0, 1}, {rootThreeHalves, half, 0, 1}},
        {"axis points stay", {0, 1, 0}, 73, {0, 2, 0, 1}, {0, 2, 0, 1}},
        // A third of a turn about the diagonal cycles the axes x -> y -> z.
        {"diagonal axis, x onto y", {third, third, third}, 120, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"diagonal axis, y onto z", {third, third, third}, 120, {0, 1, 0, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The points have w = 1, so a 7 left in row 3 would be added to the result.
        Matrix4 rotation = stale();
        rotation.rotate(c.axis, c.degrees);
        EXPECT_THAT(transform(c.point, rotation), elementsNear(c.expected));
    }
}
}  // namespace
