#pragma once

#include "math/Matrix3.h"
#include "math/Matrix4.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <cstring>

// Elements in memory order, so that gmock compares and prints whole matrices.
inline std::array<float, 16> elements(const Matrix4& matrix)
{
    std::array<float, 16> values;
    std::memcpy(values.data(), matrix.m, sizeof matrix.m);
    return values;
}

inline std::array<float, 9> elements(const Matrix3& matrix)
{
    std::array<float, 9> values;
    std::memcpy(values.data(), matrix.m, sizeof matrix.m);
    return values;
}

// A matrix whose every element is a value no operation writes, to show
// that an operation overwrites all of it.
inline Matrix4 stale()
{
    Matrix4 matrix;
    for (float& element : matrix.m)
        element = 7.0f;
    return matrix;
}

inline Matrix3 upperLeft(const Matrix4& matrix)
{
    Matrix3 result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.at(row, column) = matrix.at(row, column);
    return result;
}

// The row vector v·M, summed in double: an independent reference.
inline std::array<float, 4> transform(const std::array<float, 4>& v, const Matrix4& matrix)
{
    std::array<float, 4> result;
    for (int column = 0; column < 4; ++column)
    {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += double(v[k]) * matrix.at(k, column);
        result[column] = static_cast<float>(sum);
    }
    return result;
}

inline std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Element-wise closeness for results that carry the rounding of sin, cos or tan.
template <typename Array>
auto elementsNear(const Array& expected, float tolerance = 1e-6f)
{
    return ::testing::Pointwise(::testing::FloatNear(tolerance), expected);
}
