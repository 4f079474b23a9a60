#pragma once

// A single-precision 3-vector, used as a row vector (v' = v * M).
struct Vector3
{
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    // Scales the vector in place to unit length; a zero vector becomes non-finite.
    void normalize();
};

Vector3 operator-(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
