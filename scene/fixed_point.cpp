#include "scene/fixed_point.h"

#include <cmath>
#include <limits>

namespace {

// The 2.14 product: the full product shifted right by 14 with sign (rounding
// toward minus infinity).
int16_t fixedProduct(int16_t a, int16_t b)
{
    // 1.5 · 1.5 is 24576 · 24576 >> 14 = 36864, which pins at 32767, just under 2.0.
    return saturate16((int32_t{a} * b) >> 14);
}

// a · 16384 / b truncated toward zero; a zero divisor gives the largest value
// of the dividend's sign (0 for 0 / 0).
int16_t fixedQuotient(int16_t a, int16_t b)
{
    if (b == 0)
        return a > 0 ? INT16_MAX : (a < 0 ? INT16_MIN : 0);
    return saturate16(int64_t{a} * FIXED_ONE / b);
}

// One term of a matrix product: the preview coordinate is cut to a multiple
// of 16 first so that the product of a 32-bit coordinate and a 2.14 value
// fits where the preview drawing forms it.
int64_t term(int32_t v, int16_t m)
{
    // Dividing by 16 and then by 1024 takes out the 2.14 scale of 16384 in two steps. With m =
    // 16384 (1.0), v = 100 becomes 6 and then 98304 / 1024 = 96, so small coordinates lose up to
    // 15 units.
    return (int64_t{v / 16} * m) / 1024;
}

} // namespace

int32_t truncate32(double v)
{
    // Clamped before it is converted: a conversion out of range is an
    // invalid operation, and the optimiser may convert before it branches.
    // Plain compares, no library call: every picture sample passes here.
    if (std::isnan(v))
        return 0;
    const double clamped = v >= 2147483647.0    ? 2147483647.0
                           : v <= -2147483648.0 ? -2147483648.0
                                                : v;
    return static_cast<int32_t>(clamped);
}

int32_t toPreviewUnits(double worldUnits)
{
    // Pins beyond about 42949 world units either way.
    return truncate32(worldUnits * UNITS_PER_WORLD_UNIT);
}

LongVector toPreviewPoint(const Vector3& world)
{
    return {toPreviewUnits(world.x), toPreviewUnits(world.y), toPreviewUnits(world.z)};
}

int16_t toFixed(double v)
{
    return saturate16(truncate32(v * FIXED_ONE));
}

FixedMatrix toFixedMatrix(const Vector3 rows[3])
{
    FixedMatrix f;
    for (int i = 0; i < 3; ++i) {
        f.m[i][0] = toFixed(rows[i].x);
        f.m[i][1] = toFixed(rows[i].y);
        f.m[i][2] = toFixed(rows[i].z);
    }
    return f;
}

LongVector operator+(const LongVector& a, const LongVector& b)
{
    return {saturate32(int64_t{a.x} + b.x), saturate32(int64_t{a.y} + b.y),
            saturate32(int64_t{a.z} + b.z)};
}

LongVector operator-(const LongVector& a, const LongVector& b)
{
    return {saturate32(int64_t{a.x} - b.x), saturate32(int64_t{a.y} - b.y),
            saturate32(int64_t{a.z} - b.z)};
}

int16_t dotProduct(const FixedVector& a, const FixedVector& b)
{
    return saturate16(int64_t{fixedProduct(a.x, b.x)} + fixedProduct(a.y, b.y) +
                      fixedProduct(a.z, b.z));
}

FixedVector crossProduct(const FixedVector& a, const FixedVector& b)
{
    // Two 16-bit products can differ by up to 65535, so the difference is saturated again.
    return {saturate16(int32_t{fixedProduct(a.y, b.z)} - fixedProduct(a.z, b.y)),
            saturate16(int32_t{fixedProduct(a.z, b.x)} - fixedProduct(a.x, b.z)),
            saturate16(int32_t{fixedProduct(a.x, b.y)} - fixedProduct(a.y, b.x))};
}

FixedVector multiplyComponents(const FixedVector& a, const FixedVector& b)
{
    return {fixedProduct(a.x, b.x), fixedProduct(a.y, b.y), fixedProduct(a.z, b.z)};
}

FixedVector divideComponents(const FixedVector& a, const FixedVector& b)
{
    return {fixedQuotient(a.x, b.x), fixedQuotient(a.y, b.y), fixedQuotient(a.z, b.z)};
}

void multiplyComponentsInPlace(FixedVector& a, const FixedVector& b)
{
    // The result is complete before it is assigned, so a and b may be the same vector.
    a = multiplyComponents(a, b);
}

void divideComponentsInPlace(FixedVector& a, const FixedVector& b)
{
    a = divideComponents(a, b);
}

FixedVector scaleVector(const FixedVector& v, int16_t s)
{
    return {fixedProduct(s, v.x), fixedProduct(s, v.y), fixedProduct(s, v.z)};
}

FixedVector divideVector(const FixedVector& v, int16_t s)
{
    return {fixedQuotient(v.x, s), fixedQuotient(v.y, s), fixedQuotient(v.z, s)};
}

LongVector transformVector(const FixedMatrix& m, const LongVector& v)
{
    LongVector r;
    int32_t* out[3] = {&r.x, &r.y, &r.z};
    // A term can reach 2^32, so the sum stays in 64 bits and is saturated once; large terms of
    // opposite sign still cancel.
    for (int k = 0; k < 3; ++k)
        *out[k] = saturate32(term(v.x, m.m[k][0]) + term(v.y, m.m[k][1]) + term(v.z, m.m[k][2]));
    return r;
}

LongVector transformTransposed(const LongVector& v, const FixedMatrix& m)
{
    LongVector r;
    int32_t* out[3] = {&r.x, &r.y, &r.z};
    // Walks columns where transformVector walks rows; when the rows are orthonormal this undoes
    // that turn, apart from truncation.
    for (int c = 0; c < 3; ++c)
        *out[c] = saturate32(term(v.x, m.m[0][c]) + term(v.y, m.m[1][c]) + term(v.z, m.m[2][c]));
    return r;
}
