/*
 * Computes the identity, transpose and inverse of a 3x3 matrix as new values, leaving the source
 * unchanged. inverse() forms the adjugate in double precision, derives the determinant from it and
 * scales by the reciprocal, or returns identity() when the determinant is near zero.
 */
#include "math/Matrix3.h"

#include <cmath>

Matrix3 Matrix3::identity()
{
    // clang-format off
    return Matrix3{{1.0f, 0.0f, 0.0f,
                    0.0f, 1.0f, 0.0f,
                    0.0f, 0.0f, 1.0f}};
    // clang-format on
}

Matrix3 Matrix3::transpose() const
{
    Matrix3 result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.at(row, column) = at(column, row);
    return result;
}

namespace
{
// a·d − b·c, in double precision.
double crossDifference(float a, float d, float b, float c)
{
    // The product of two floats is exact in double, so only the subtraction rounds.
    return double(a) * d - double(b) * c;
}
}  // namespace

Matrix3 Matrix3::inverse() const
{
    // The entries are already transposed cofactors, with the sign folded into the order of the
    // factors: entry 1 is minus the minor of element (1, 0).
    const double adjugate[9] = {crossDifference(at(1, 1), at(2, 2), at(1, 2), at(2, 1)),
                                crossDifference(at(0, 2), at(2, 1), at(0, 1), at(2, 2)),
                                crossDifference(at(0, 1), at(1, 2), at(0, 2), at(1, 1)),
                                crossDifference(at(1, 2), at(2, 0), at(1, 0), at(2, 2)),
                                crossDifference(at(0, 0), at(2, 2), at(0, 2), at(2, 0)),
                                crossDifference(at(0, 2), at(1, 0), at(0, 0), at(1, 2)),
                                crossDifference(at(1, 0), at(2, 1), at(1, 1), at(2, 0)),
                                crossDifference(at(0, 1), at(2, 0), at(0, 0), at(2, 1)),
                                crossDifference(at(0, 0), at(1, 1), at(0, 1), at(1, 0))};

    // Expansion along row 0; the column-0 cofactors are adjugate[0], [3], [6].
    const float det = static_cast<float>(double(at(0, 0)) * adjugate[0] + double(at(0, 1)) * adjugate[3] +
                                         double(at(0, 2)) * adjugate[6]);
    // Too close to singular to invert in single precision.
    if (std::fabs(det) < 1e-6f)
        return identity();

    // For the diagonal matrix (2, 4, 5) the determinant is 40 and adjugate[0] is 20, giving 20 /
    // 40 = 0.5.
    const float inverseDet = static_cast<float>(1.0 / det);
    Matrix3 result;
    for (int i = 0; i < 9; ++i)
        result.m[i] = static_cast<float>(double(inverseDet) * adjugate[i]);
    return result;
}
