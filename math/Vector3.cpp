#include "math/Vector3.h"

#include <cmath>

void Vector3::normalize()
{
    const float lengthSquared = dot(*this, *this);
    const float length = static_cast<float>(std::sqrt(double(lengthSquared)));
    const float inverseLength = static_cast<float>(1.0 / length);
    x = static_cast<float>(double(x) * inverseLength);
    y = static_cast<float>(double(y) * inverseLength);
    z = static_cast<float>(double(z) * inverseLength);
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return Vector3(static_cast<float>(double(a.x) - b.x), static_cast<float>(double(a.y) - b.y),
                   static_cast<float>(double(a.z) - b.z));
}

float dot(const Vector3& a, const Vector3& b)
{
    return static_cast<float>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3(static_cast<float>(double(a.y) * b.z - double(a.z) * b.y),
                   static_cast<float>(double(a.z) * b.x - double(a.x) * b.z),
                   static_cast<float>(double(a.x) * b.y - double(a.y) * b.x));
}
