/*
 * Checks the integer arithmetic behind the preview drawing: 16-bit fractions where 16384 means
 * one, and 32-bit positions at 50000 per world unit. The operations round differently, so the
 * tests use negative values to tell them apart. Results too large for their type stop at its limit
 * instead of wrapping.
 */
#include "scene/fixed_point.h"

#include <gtest/gtest.h>

namespace {

FixedMatrix identity()
{
    return {{{FIXED_ONE, 0, 0}, {0, FIXED_ONE, 0}, {0, 0, FIXED_ONE}}};
}

bool same(const LongVector& a, const LongVector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const FixedVector& a, const FixedVector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(FixedPoint, IdentityTransformCutsToMultiplesOfSixteen)
{
    // Cutting goes toward zero: -100 becomes -96, where rounding down would give -112.
    LongVector r = transformVector(identity(), {100, -100, 35});
    EXPECT_TRUE(same(r, {96, -96, 32})) << r.x << " " << r.y << " " << r.z;
}

TEST(FixedPoint, TransposedTransformTurnsByTheRows)
{
    FixedMatrix m = {{{0, FIXED_ONE, 0}, {-FIXED_ONE, 0, 0}, {0, 0, FIXED_ONE}}};
    // The transposed form adds up the rows weighted by the vector, so X alone returns row0 times
    // 1600. It takes the vector first, while transformVector takes the matrix first.
    EXPECT_TRUE(same(transformTransposed({1600, 0, 0}, m), {0, 1600, 0}));
    EXPECT_TRUE(same(transformTransposed({0, 1600, 0}, m), {-1600, 0, 0}));
    // And the plain product turns the other way
    EXPECT_TRUE(same(transformVector(m, {0, 1600, 0}), {1600, 0, 0}));
}

TEST(FixedPoint, ScaleVectorShiftRoundsTowardMinusInfinity)
{
    EXPECT_TRUE(same(scaleVector({16384, -16384, 8192}, 8192), {8192, -8192, 4096}));
    // The product is shifted right by 14 bits, so 1 becomes 0 but -1 stays -1.
    EXPECT_TRUE(same(scaleVector({1, -1, 0}, 1), {0, -1, 0}));
}

TEST(FixedPoint, FarPointsSaturateInsteadOfWrapping)
{
    // Beyond about 42 world units the 32-bit product of the preview drawing
    // would wrap; here it stays on its side of the range.
    LongVector far = {2'000'000'000, -2'000'000'000, 3'000'000};
    LongVector r = transformVector(identity(), far);
    EXPECT_TRUE(same(r, {2'000'000'000, -2'000'000'000, 3'000'000}));
    // 32767 is just under two, so 2'000'000'000 becomes nearly 4'000'000'000, past the 32-bit
    // limit.
    FixedMatrix doubled = {{{32767, 0, 0}, {0, 32767, 0}, {0, 0, 32767}}};
    r = transformVector(doubled, far);
    EXPECT_EQ(r.x, INT32_MAX);
    EXPECT_EQ(r.y, INT32_MIN);
    LongVector sum = LongVector{INT32_MAX, INT32_MIN, 5} + LongVector{10, -10, 5};
    EXPECT_TRUE(same(sum, {INT32_MAX, INT32_MIN, 10}));
}

TEST(FixedPoint, ConversionsTruncateTowardZeroAndSaturate)
{
    struct Case {
        double world;
        int32_t preview;
    } cases[] = {{1.0, 50000},       {-1.0, -50000},   {0.123456, 6172},
                 {-0.123456, -6172}, {1e9, INT32_MAX}, {-1e9, INT32_MIN}};
    // 0.123456 * 50000 = 6172.8 becomes 6172, and the negative value mirrors it as -6172, not
    // -6173.
    for (const Case& c : cases)
        EXPECT_EQ(toPreviewUnits(c.world), c.preview) << c.world;
    EXPECT_EQ(toFixed(1.0), 16384);
    EXPECT_EQ(toFixed(-0.70710678), -11585);
    EXPECT_EQ(toFixed(3.0), INT16_MAX);
    EXPECT_EQ(toFixed(-3.0), INT16_MIN);
}

TEST(FixedPoint, ComponentProductsAndQuotients)
{
    FixedVector half = {8192, 8192, 8192};
    FixedVector v = {16384, -8192, 4096};
    EXPECT_TRUE(same(multiplyComponents(v, half), {8192, -4096, 2048}));
    EXPECT_TRUE(same(divideComponents(multiplyComponents(v, half), half), v));
    FixedVector w = v;
    multiplyComponentsInPlace(w, half);
    divideComponentsInPlace(w, half);
    EXPECT_TRUE(same(w, v));
    EXPECT_TRUE(same(divideVector({8192, -4096, 0}, 16384), {8192, -4096, 0}));
    // Division by zero gives the limit with the sign of the numerator, and zero over zero gives 0.
    EXPECT_TRUE(same(divideVector({1, -1, 0}, 0), {INT16_MAX, INT16_MIN, 0}));
    EXPECT_EQ(dotProduct({16384, 0, 0}, {8192, 100, 100}), 8192);
    EXPECT_TRUE(same(crossProduct({16384, 0, 0}, {0, 16384, 0}), {0, 0, 16384}));
}

} // namespace
