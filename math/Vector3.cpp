/*
 * Vector arithmetic that works in double and rounds the results to float. The compound operators
 * and the factor-first product go through the binary operators, and normalize() through dot() and
 * operator*=, so a change of rounding there reaches them too.
 */
#include "math/Vector3.h"

#include <cmath>

Vector3& Vector3::operator+=(const Vector3& other)
{
    *this = *this + other;
    return *this;
}

Vector3& Vector3::operator*=(float factor)
{
    *this = *this * factor;
    return *this;
}

float Vector3::length() const
{
    return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
}

void Vector3::normalize()
{
    // The squared length has to fit a float here, which length() does not require. For (3, 0, 4)
    // it is 25, so the factor is 0.2 and the result (0.6, 0, 0.8).
    const float lengthSquared = dot(*this, *this);
    // Unlike length(), the root of the square rounded to float.
    const float magnitude = static_cast<float>(std::sqrt(double(lengthSquared)));
    *this *= static_cast<float>(1.0 / magnitude);
}

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return Vector3(static_cast<float>(double(a.x) + b.x), static_cast<float>(double(a.y) + b.y),
                   static_cast<float>(double(a.z) + b.z));
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return Vector3(static_cast<float>(double(a.x) - b.x), static_cast<float>(double(a.y) - b.y),
                   static_cast<float>(double(a.z) - b.z));
}

Vector3 operator*(const Vector3& v, float factor)
{
    return Vector3(static_cast<float>(double(v.x) * factor), static_cast<float>(double(v.y) * factor),
                   static_cast<float>(double(v.z) * factor));
}

Vector3 operator*(float factor, const Vector3& v)
{
    return v * factor;
}

float dot(const Vector3& a, const Vector3& b)
{
    return static_cast<float>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    // Right-handed: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1). Swapping the arguments flips the
    // sign, and parallel vectors give zero.
    return Vector3(static_cast<float>(double(a.y) * b.z - double(a.z) * b.y),
                   static_cast<float>(double(a.z) * b.x - double(a.x) * b.z),
                   static_cast<float>(double(a.x) * b.y - double(a.y) * b.x));
}
