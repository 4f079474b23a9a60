#pragma once

// A 3x3 single-precision matrix stored row by row: element [r][c] is m[3 * r + c].
struct Matrix3
{
    float m[9];

    float& at(int row, int column) { return m[3 * row + column]; }
    float at(int row, int column) const { return m[3 * row + column]; }

    static Matrix3 identity();

    Matrix3 transpose() const;
    // The inverse, or the identity when |determinant| < 1e-6.
    Matrix3 inverse() const;
};
