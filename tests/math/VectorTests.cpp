/*
 * Checks the vector operations on tables of small cases with results known by hand. Dot, cross and
 * length also get inputs whose result survives only if the intermediate products are kept in
 * double. Results are compared exactly, except for normalizing, where dividing by the length
 * rounds.
 */
#include "math/Vector3.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using ::testing::ElementsAre;
using ::testing::FloatEq;

// As an array, the three components are compared and printed together.
std::array<float, 3> components(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// 1 + 2^-12 squared is 1 + 2^-11 + 2^-24, whose last term a float product drops.
const float onePlusTiny = 1.0f + 0x1p-12f;
// This equals the square of onePlusTiny without its last term, so subtracting it from that square
// leaves just 2^-24.
const float onePlusTwiceTiny = 1.0f + 0x1p-11f;

TEST(Vector3, DotSumsTheProductsInDouble)
{
    struct Case
    {
        const char* name;
        Vector3 a, b;
        float expected;
    };
    // The last case is onePlusTiny squared minus onePlusTwiceTiny, so 2^-24 has to remain;
    // rounding the square to float first would give 0.
    const Case cases[] = {
        {"mixed signs", {1, 2, 3}, {4, -5, 6}, 12.0f},
        {"orthogonal", {1, 0, 0}, {0, 3, 0}, 0.0f},
        {"cancellation that float products would lose",
         {onePlusTiny, onePlusTwiceTiny, 0},
         {onePlusTiny, -1, 0},
         0x1p-24f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dot(c.a, c.b), c.expected);
    }
}

TEST(Vector3, CrossIsRightHanded)
{
    struct Case
    {
        const char* name;
        Vector3 a, b;
        std::array<float, 3> expected;
    };
    // The general case is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3); swapping the factors
    // would flip each sign. In the last case only z is nonzero, and it is the same difference of
    // 2^-24.
    const Case cases[] = {
        {"x by y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"y by z", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"z by x", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {"cancellation that float products would lose",
         {onePlusTiny, onePlusTwiceTiny, 0},
         {1, onePlusTiny, 0},
         {0, 0, 0x1p-24f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(components(cross(c.a, c.b)), c.expected);
    }
}

TEST(Vector3, SumsAndMultiplesGoComponentByComponent)
{
    struct Case
    {
        const char* name;
        Vector3 actual;
        std::array<float, 3> expected;
    };
    const Vector3 a(1, -2, 0.5f);
    const Vector3 b(4, 6, -3);
    const Case cases[] = {
        {"sum", a + b, {5, 4, -2.5f}},
        {"sum in the other order", b + a, {5, 4, -2.5f}},
        {"vector times number", a * 3.0f, {3, -6, 1.5f}},
        {"number times vector", -2.0f * a, {-2, 4, -1}},
        {"times zero", 0.0f * b, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zero times -3 is -0, which compares equal to the expected 0.
        EXPECT_EQ(components(c.actual), c.expected);
    }
}

TEST(Vector3, InPlaceFormsChangeTheVectorAndAnswerIt)
{
    Vector3 v(1, -2, 0.5f);
    // Were the operator to return a copy, this reference would bind to a temporary and the address
    // check would fail.
    const Vector3& added = (v += Vector3(4, 6, -3));
    EXPECT_EQ(&added, &v);
    EXPECT_EQ(components(v), (std::array<float, 3>{5, 4, -2.5f}));
    // Scaling starts from the sum just stored, (5, 4, -2.5), not from the original vector.
    const Vector3& scaled = (v *= 2.0f);
    EXPECT_EQ(&scaled, &v);
    EXPECT_EQ(components(v), (std::array<float, 3>{10, 8, -5}));
}

TEST(Vector3, LengthSumsTheSquaresInDouble)
{
    struct Case
    {
        const char* name;
        Vector3 v;
        float expected;
    };
    // 0x1.8p+101f is 3 times 2^100, and its square, 9 times 2^200, is far above float's limit near
    // 2^128 but well within double. The small case mirrors it: 2^-200 lies below the smallest
    // float, 2^-149.
    const Case cases[] = {
        {"three-four-five", {3, 0, 4}, 5},
        {"negative components", {-2, -1, 2}, 3},
        {"zero", {0, 0, 0}, 0},
        // 3, 4 and 5 times 2^100 and 2^-100: float squares would overflow to
        // infinity and vanish to zero.
        {"squares beyond the largest float", {0x1.8p+101f, 0x1p+102f, 0}, 0x1.4p+102f},
        {"squares below the smallest float", {0x1.8p-99f, 0x1p-98f, 0}, 0x1.4p-98f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.v.length(), c.expected);
    }
}

TEST(Vector3, NormalizeScalesToUnitLengthKeepingDirection)
{
    struct Case
    {
        const char* name;
        Vector3 v;
        std::array<float, 3> expected;
    };
    const Case cases[] = {
        {"three-four-five", {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"negative axis", {0, -2, 0}, {0, -1, 0}},
        {"diagonal", {1, 1, 1}, {0.57735026f, 0.57735026f, 0.57735026f}},
        {"already unit", {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The table is const and normalize() works in place, so it gets a copy.
        Vector3 v = c.v;
        v.normalize();
        // FloatEq allows 4 units in the last place, a bound that scales with each component.
        EXPECT_THAT(components(v),
                    ElementsAre(FloatEq(c.expected[0]), FloatEq(c.expected[1]), FloatEq(c.expected[2])));
    }
}
}  // namespace
