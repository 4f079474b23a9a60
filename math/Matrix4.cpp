/*
 * Builds view, projection and model transforms for row vectors and multiplies them together. The
 * builders replace the whole matrix, so transforms are combined by multiplying separate matrices,
 * not by calling several builders on one. Sums and quotients are computed in double and rounded to
 * float when stored.
 */
#include "math/Matrix4.h"

#include "math/MathUtils.h"

#include <cmath>

Matrix4 Matrix4::identity()
{
    // clang-format off
    return Matrix4{{1.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, 1.0f, 0.0f, 0.0f,
                    0.0f, 0.0f, 1.0f, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f}};
    // clang-format on
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.at(row, k)) * b.at(k, column);
            product.at(row, column) = static_cast<float>(sum);
        }
    }
    return product;
}

Matrix4& Matrix4::operator*=(const Matrix4& other)
{
    // The product is complete before it is written back, so other may be *this.
    *this = *this * other;
    return *this;
}

// The camera's axes fill the columns, which inverts its rotation, and row 3 takes eye to the
// origin. With eye (0, 0, 4), target at the origin and up (0, 1, 0), row 3 is (0, 0, -4, 1).
void Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // Points backwards, from target to eye. If the two coincide, or up is parallel to this axis,
    // normalize() gets a zero vector.
    Vector3 zAxis = eye - target;
    zAxis.normalize();
    Vector3 xAxis = cross(up, zAxis);
    xAxis.normalize();
    // Rebuilt from the other two axes, so up need not be perpendicular to the view direction.
    Vector3 yAxis = cross(zAxis, xAxis);
    yAxis.normalize();

    // clang-format off
    *this = Matrix4{{xAxis.x, yAxis.x, zAxis.x, 0.0f,
                     xAxis.y, yAxis.y, zAxis.y, 0.0f,
                     xAxis.z, yAxis.z, zAxis.z, 0.0f,
                     -dot(xAxis, eye), -dot(yAxis, eye), -dot(zAxis, eye), 1.0f}};
    // clang-format on
}

void Matrix4::perspective(float fovx, float aspect, float znear, float zfar)
{
    const float xScale = static_cast<float>(1.0 / std::tan(double(degreesToRadians(fovx)) * 0.5));
    const float yScale = static_cast<float>(double(xScale) * aspect);
    // Negative for zfar > znear; equal planes would divide by zero. With planes 1 and 3 the
    // elements below are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    const double depth = double(znear) - zfar;

    *this = Matrix4{};
    at(0, 0) = xScale;
    at(1, 1) = yScale;
    at(2, 2) = static_cast<float>((double(zfar) + znear) / depth);
    // Makes w equal to -z, the distance in front of the eye that the perspective divide uses.
    at(2, 3) = -1.0f;
    at(3, 2) = static_cast<float>(2.0 * zfar * znear / depth);
}

void Matrix4::orthographic(float left, float right, float bottom, float top, float znear, float zfar)
{
    const double width = double(right) - left;
    const double height = double(top) - bottom;
    const double depth = double(znear) - zfar;

    *this = Matrix4{};
    // For left 0 and right 800 the scale is 0.0025 and the offset in row 3 is -1, so x = 0 lands
    // on -1 and x = 800 on +1.
    at(0, 0) = static_cast<float>(2.0 / width);
    at(1, 1) = static_cast<float>(2.0 / height);
    at(2, 2) = static_cast<float>(2.0 / depth);
    at(3, 0) = static_cast<float>(-(double(right) + left) / width);
    at(3, 1) = static_cast<float>(-(double(top) + bottom) / height);
    at(3, 2) = static_cast<float>((double(zfar) + znear) / depth);
    at(3, 3) = 1.0f;
}

void Matrix4::rotate(const Vector3& axis, float degrees)
{
    // The axis must have unit length, as it is not normalized here. A turn of 90 degrees about (0,
    // 0, 1) takes (1, 0, 0) to (0, 1, 0).
    const double radians = degreesToRadians(degrees);
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const float t = static_cast<float>(1.0 - c);
    const double x = axis.x, y = axis.y, z = axis.z;

    // clang-format off
    *this = Matrix4{{
        static_cast<float>(t * x * x + c),
        static_cast<float>(t * x * y + s * z),
        static_cast<float>(t * x * z - s * y),
        0.0f,
        static_cast<float>(t * x * y - s * z),
        static_cast<float>(t * y * y + c),
        static_cast<float>(t * y * z + s * x),
        0.0f,
        static_cast<float>(t * x * z + s * y),
        static_cast<float>(t * y * z - s * x),
        static_cast<float>(t * z * z + c),
        0.0f,
        0.0f, 0.0f, 0.0f, 1.0f}};
    // clang-format on
}

void Matrix4::translate(const Vector3& offset)
{
    *this = identity();
    at(3, 0) = offset.x;
    at(3, 1) = offset.y;
    at(3, 2) = offset.z;
}

void Matrix4::scale(const Vector3& factors)
{
    *this = identity();
    at(0, 0) = factors.x;
    at(1, 1) = factors.y;
    at(2, 2) = factors.z;
}

Matrix3 computeNormalMatrix(const Matrix4& model, const Matrix4& view)
{
    const Matrix4 modelView = model * view;
    Matrix3 upperLeft;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            upperLeft.at(row, column) = modelView.at(row, column);
    // Keeps normals perpendicular to surfaces under uneven scaling: a scale of (2, 1, 1) gives the
    // diagonal (0.5, 1, 1).
    return upperLeft.inverse().transpose();
}
