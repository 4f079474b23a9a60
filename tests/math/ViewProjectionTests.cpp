/*
 * Checks the view matrix and the perspective projection, both by elements and by where they send
 * points. In view space the camera sits at the origin and looks down the negative z axis, with x
 * to the right and y up. The projection tests start from such view-space points and divide by w
 * themselves, since the matrix only yields clip coordinates.
 */
#include "math/Matrix4.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Point = std::array<float, 4>;

TEST(LookAt, SceneCameraIsATranslationAlongZ)
{
    Matrix4 view = stale();
    view.lookAt(Vector3(0, 0, 4), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix4 expected = Matrix4::identity();
    // Moving the eye from z = 4 to the origin shifts everything by -4, and translation sits in row
    // 3.
    expected.at(3, 2) = -4.0f;
    EXPECT_EQ(elements(view), elements(expected));
    EXPECT_EQ(transform({0, 0, 0, 1}, view), (Point{0, 0, -4, 1}));
}

TEST(LookAt, PutsTargetAheadAndKeepsRightAndUp)
{
    struct Case
    {
        const char* name;
        Vector3 eye, target, up;
        Point world, expectedView;
    };
    // Right is the viewing direction crossed with up. From (4, 0, 0) towards the origin that is
    // (-1, 0, 0) x (0, 1, 0) = (0, 0, -1), so the world point (4, 0, -1) lies one unit to the
    // right.
    const Case cases[] = {
        {"scene camera, point to the right", {0, 0, 4}, {0, 0, 0}, {0, 1, 0}, {1, 0, 4, 1}, {1, 0, 0, 1}},
        {"scene camera, point above", {0, 0, 4}, {0, 0, 0}, {0, 1, 0}, {0, 1, 4, 1}, {0, 1, 0, 1}},
        {"camera on +x, target", {4, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}, {0, 0, -4, 1}},
        {"camera on +x, point to the right", {4, 0, 0}, {0, 0, 0}, {0, 1, 0}, {4, 0, -1, 1}, {1, 0, 0, 1}},
        {"target off the origin", {1, 2, 7}, {1, 2, 3}, {0, 1, 0}, {1, 2, 3, 1}, {0, 0, -4, 1}},
        {"target off the origin, point to the right",
         {1, 2, 7},
         {1, 2, 3},
         {0, 1, 0},
         {2, 2, 7, 1},
         {1, 0, 0, 1}},
        {"camera rolled, up along +x", {0, 0, 4}, {0, 0, 0}, {1, 0, 0}, {1, 0, 4, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4 view = stale();
        view.lookAt(c.eye, c.target, c.up);
        EXPECT_THAT(transform(c.world, view), elementsNear(c.expectedView));
    }
}

TEST(Perspective, BuildsTheProjectionFromHorizontalFieldOfView)
{
    Matrix4 projection = stale();
    projection.perspective(90.0f, 2.0f, 1.0f, 20.0f);
    // The x scale is 1 / tan(90°/2) = 1, and y is that times the aspect of 2. Depth gives -(20 +
    // 1) / (20 - 1) and -2 * 20 * 1 / (20 - 1); the -1 in column 3 makes the clip w equal to -z.
    const Matrix4 expected{{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -21.0f / 19.0f, -1, 0, 0, -40.0f / 19.0f, 0}};
    EXPECT_THAT(elements(projection), elementsNear(elements(expected)));
    // The depth elements do not involve the tangent, so they have to be the exact quotients
    // rounded to float.
    EXPECT_EQ(projection.at(2, 2), static_cast<float>(-21.0 / 19.0));
    EXPECT_EQ(projection.at(3, 2), static_cast<float>(-40.0 / 19.0));
    EXPECT_EQ(projection.at(1, 1), 2.0f * projection.at(0, 0));
}

TEST(Perspective, MapsTheFrustumOntoTheNormalisedCube)
{
    struct Case
    {
        const char* name;
        float fovx, aspect, znear, zfar;
        Point view;
        std::array<float, 3> expectedNdc;
    };
    const float tan30 = static_cast<float>(std::tan(3.14159265358979 / 6));
    // On the far plane, clip z is (420 - 40) / 19 = 20 and w is 20, giving 1. The left edge lies
    // at 10 * tan 30° because half of the 60 degree field falls on each side.
    const Case cases[] = {
        {"near plane", 90, 2, 1, 20, {0, 0, -1, 1}, {0, 0, -1}},
        {"far plane", 90, 2, 1, 20, {0, 0, -20, 1}, {0, 0, 1}},
        {"right edge of the horizontal field", 90, 2, 1, 20, {1, 0, -1, 1}, {1, 0, -1}},
        {"top edge, aspect 2 halves the height", 90, 2, 1, 20, {0, 0.5f, -1, 1}, {0, 1, -1}},
        {"near plane, narrow field", 60, 1.5f, 0.1f, 100, {0, 0, -0.1f, 1}, {0, 0, -1}},
        {"far plane, narrow field", 60, 1.5f, 0.1f, 100, {0, 0, -100, 1}, {0, 0, 1}},
        {"left edge, narrow field", 60, 1.5f, 0.1f, 100, {-10 * tan30, 0, -10, 1}, {-1, 0, 0.98198198f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4 projection = stale();
        projection.perspective(c.fovx, c.aspect, c.znear, c.zfar);
        const Point clip = transform(c.view, projection);
        const std::array<float, 3> ndc{clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
        // The tolerance is wider because at the near plane of 0.1 the clip w is only 0.1, and
        // dividing by it enlarges a rounding error tenfold.
        EXPECT_THAT(ndc, elementsNear(c.expectedNdc, 1e-5f));
    }
}
}  // namespace
