#pragma once

#include "math/Matrix3.h"
#include "math/Vector3.h"

// A 4x4 single-precision matrix stored row by row for row vectors: element
// [r][c] is m[4 * r + c], a translation lies in row 3, and in A * B the
// transform A acts first. Its memory image is what OpenGL expects for column
// vectors, so it is uploaded as it lies with transpose false.
struct Matrix4
{
    float m[16];

    float& at(int row, int column) { return m[4 * row + column]; }
    float at(int row, int column) const { return m[4 * row + column]; }

    static Matrix4 identity();

    Matrix4& operator*=(const Matrix4& other);

    // Each of these overwrites all sixteen elements. Angles are in degrees.
    // The view looks along -z; both projections take znear and zfar as
    // distances in front of it and map them to OpenGL's clip-space depth
    // -1 and +1.
    void lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    // fovx is the horizontal field of view, aspect the width over the height.
    void perspective(float fovx, float aspect, float znear, float zfar);
    // The box from (left, bottom, -znear) to (right, top, -zfar) onto the
    // cube from (-1, -1, -1) to (1, 1, 1), without foreshortening.
    void orthographic(float left, float right, float bottom, float top, float znear, float zfar);
    void rotate(const Vector3& axis, float degrees);
    // Moves points by offset; directions (w = 0) stay as they are.
    void translate(const Vector3& offset);
    // Multiplies the points' x, y and z by the factors' x, y and z.
    void scale(const Vector3& factors);
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// The inverse transpose of the upper-left 3x3 of model * view.
Matrix3 computeNormalMatrix(const Matrix4& model, const Matrix4& view);
