/*
 * Checks transposing and inverting against integers worked out by hand and against a
 * multiplication summed separately in double. Inverses with exact float elements are compared for
 * equality. Those near the determinant threshold are multiplied back and compared with the
 * identity within a tolerance.
 */
#include "math/Matrix3.h"
#include "MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Matrix3 diagonal(float a, float b, float c)
{
    return Matrix3{{a, 0, 0, 0, b, 0, 0, 0, c}};
}

// a·b summed in double, as an independent check of an inverse.
Matrix3 product(const Matrix3& a, const Matrix3& b)
{
    Matrix3 result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(a.at(row, k)) * b.at(k, column);
            result.at(row, column) = static_cast<float>(sum);
        }
    }
    return result;
}

// No two elements are equal, so a misplaced one shows: the 2 at index 1 has to end at index 3.
TEST(Matrix3, TransposeSwapsRowsAndColumns)
{
    const Matrix3 m{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    EXPECT_EQ(elements(m.transpose()), (std::array<float, 9>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
}

TEST(Matrix3, InverseOfWellConditionedMatrices)
{
    struct Case
    {
        const char* name;
        Matrix3 m;
        Matrix3 expected;
    };
    const Case cases[] = {
        {"identity", Matrix3::identity(), Matrix3::identity()},
        {"diagonal", diagonal(2, 4, 8), diagonal(0.5f, 0.25f, 0.125f)},
        {"negative determinant", diagonal(-2, 1, 1), diagonal(-0.5f, 1, 1)},
        // Not symmetric, determinant 1: a transposed adjugate or a wrong
        // cofactor sign shows in the integers.
        {"general", {{1, 2, 3, 0, 1, 4, 5, 6, 0}}, {{-24, 18, 5, 20, -15, -4, -5, 4, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Float equality takes -0 for 0, so the sign that a negative determinant may leave on a
        // zero does not matter.
        EXPECT_EQ(elements(c.m.inverse()), elements(c.expected));
    }
}

// The bound applies to the determinant's magnitude after rounding to float, and a value equal to
// it still inverts. A comparison in double would turn the last case into the identity.
TEST(Matrix3, InverseFallsBackToIdentityBelowTheDeterminantThreshold)
{
    // The cases lie within one float step of this value, so it has to equal the bound that
    // inverse() uses.
    const float threshold = 1e-6f;
    struct Case
    {
        const char* name;
        Matrix3 m;
        bool invertible;
    };
    const Case cases[] = {
        {"determinant 5e-7", diagonal(0.01f, 0.01f, 0.005f), false},
        {"determinant one step below the threshold", diagonal(std::nextafter(threshold, 0.0f), 1, 1), false},
        {"determinant exactly at the threshold", diagonal(threshold, 1, 1), true},
        {"negative determinant at the threshold", diagonal(-threshold, 1, 1), true},
        // The determinant is 1e-6f·(1 − 2^-26) in double and rounds to 1e-6f.
        {"determinant that reaches the threshold once rounded to float",
         {{threshold, 0, 0, 0, 1, 0x1p-13f, 0, 0x1p-13f, 1}},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Matrix3 inverse = c.m.inverse();
        // A fallback identity cannot pass as an inverse: for diagonal(threshold, 1, 1) the product
        // would keep 1e-6f at [0][0], where 1 is expected.
        if (c.invertible)
            EXPECT_THAT(elements(product(c.m, inverse)), elementsNear(elements(Matrix3::identity())));
        else
            EXPECT_EQ(elements(inverse), elements(Matrix3::identity()));
    }
}
}  // namespace
