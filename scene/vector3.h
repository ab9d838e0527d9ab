#pragma once
// Vector3: a point, a direction, a unit normal or (inside the tracer) a colour,
// in doubles. The helpers keep the arithmetic in the order the geometry is
// written in; pictures depend on it bit for bit.

#include <optional>

#include "platform/core/checked_math.h"

struct Vector3 {
    double x;
    double y;
    double z;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 operator-(const Vector3& v)
{
    return {-v.x, -v.y, -v.z};
}

inline Vector3 operator*(const Vector3& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

inline Vector3 operator*(double s, const Vector3& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

inline Vector3 operator/(const Vector3& v, double s)
{
    return {v.x / s, v.y / s, v.z / s};
}

inline double dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// sqrt(x² + y² + z²) through the run-time library's checked square root.
inline double length(const Vector3& v)
{
    return runtime::checkedSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// v divided by its own length.
inline Vector3 unit(const Vector3& v)
{
    return v / length(v);
}

// v divided by its own length, or nothing when that length is 0: v is zero,
// or so short that its square vanishes. unit(v) would divide by zero there.
inline std::optional<Vector3> unitIfAny(const Vector3& v)
{
    const double len = length(v);
    if (len == 0.0)
        return std::nullopt;
    return v / len;
}

inline bool isZero(const Vector3& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// The turn of a vector about a world axis by the angle whose cosine is c and
// sine is s: a positive angle about X takes (0, 1, 0) to (0, c, -s), about Y
// takes (1, 0, 0) to (c, 0, s), about Z takes (1, 0, 0) to (c, -s, 0).
inline Vector3 turnX(const Vector3& v, double c, double s)
{
    return {v.x, v.y * c + v.z * s, v.z * c - v.y * s};
}

inline Vector3 turnY(const Vector3& v, double c, double s)
{
    return {v.x * c - v.z * s, v.y, v.z * c + v.x * s};
}

inline Vector3 turnZ(const Vector3& v, double c, double s)
{
    return {v.x * c + v.y * s, v.y * c - v.x * s, v.z};
}
