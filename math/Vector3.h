#pragma once

// A single-precision 3-vector, used as a row vector (v' = v * M).
struct Vector3
{
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector3& operator+=(const Vector3& other);
    Vector3& operator*=(float factor);

    // The Euclidean length, its squares summed in double, so that it stays
    // finite where the squares leave the float range.
    float length() const;

    // Scales the vector in place to unit length; a zero vector becomes non-finite.
    void normalize();
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float factor);
Vector3 operator*(float factor, const Vector3& v);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
