#pragma once
// Integer geometry of the wire-frame preview: points in preview units
// (LongVector) and 2.14 fixed-point vectors and matrices, so that a redraw
// needs no floating point. Products are formed in 64 bits and saturated where
// they are stored in 16 or 32 bits, so a far point pins at the edge of the
// range instead of wrapping round to the other side.

#include <cstdint>
#include <limits>

#include "scene/vector3.h"

constexpr int32_t UNITS_PER_WORLD_UNIT = 50000; // preview units per world unit
constexpr int16_t FIXED_ONE = 16384;            // 1.0 in 2.14 fixed point

struct LongVector {
    int32_t x;
    int32_t y;
    int32_t z;
};

struct FixedVector {
    int16_t x;
    int16_t y;
    int16_t z;
};

// Three rows of three 2.14 values; each row is an axis.
struct FixedMatrix {
    int16_t m[3][3];
};

// v pinned to the range of the integer type T.
template <typename T> T saturate(int64_t v)
{
    if (v > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    if (v < std::numeric_limits<T>::min())
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}
inline int16_t saturate16(int64_t v)
{
    return saturate<int16_t>(v);
}
inline int32_t saturate32(int64_t v)
{
    return saturate<int32_t>(v);
}

// A double truncated toward zero to 32 bits, saturated; NaN becomes 0.
int32_t truncate32(double v);
// A world coordinate in preview units: times 50000, truncated toward zero.
int32_t toPreviewUnits(double worldUnits);
LongVector toPreviewPoint(const Vector3& world);
// A value in 2.14 fixed point: times 16384, truncated toward zero, saturated.
int16_t toFixed(double v);
// The matrix whose rows are the three rows given, in 2.14 fixed point.
FixedMatrix toFixedMatrix(const Vector3 rows[3]);

LongVector operator+(const LongVector& a, const LongVector& b);
LongVector operator-(const LongVector& a, const LongVector& b);

int16_t dotProduct(const FixedVector& a, const FixedVector& b);
FixedVector crossProduct(const FixedVector& a, const FixedVector& b);
FixedVector multiplyComponents(const FixedVector& a, const FixedVector& b);
FixedVector divideComponents(const FixedVector& a, const FixedVector& b);
void multiplyComponentsInPlace(FixedVector& a, const FixedVector& b);
void divideComponentsInPlace(FixedVector& a, const FixedVector& b);
FixedVector scaleVector(const FixedVector& v, int16_t s);
FixedVector divideVector(const FixedVector& v, int16_t s);
// m · v: component k is the sum over j of term(v_j, m[k][j]).
LongVector transformVector(const FixedMatrix& m, const LongVector& v);
// v.x · row0 + v.y · row1 + v.z · row2: component c is the sum over i of
// term(v_i, m[i][c]).
LongVector transformTransposed(const LongVector& v, const FixedMatrix& m);
