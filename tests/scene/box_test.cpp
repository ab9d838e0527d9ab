/*
 * Checks the box against hand-computed answers. Ray cases go to expectHit as origin, direction,
 * flags and then distance and normal for each of the two crossings. The other tests change a box
 * and read back its stored state, its hits or its preview mesh. Most of the boxes are 2 on a side,
 * so from a centre at the origin the faces lie at -1 and 1 and the distances can be worked out by
 * eye.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

TEST(Box, EdgeCases)
{
    Box box({0, 0, 0}, 2, 2, 2, WHITE);
    const double r2 = std::sqrt(2.0);
    // Scaled to unit length so that distances are world units. From (-3, 0, -2) the ray enters
    // slab X at 2√2 and slab Z at √2, and the later entry counts; it leaves them at 4√2 and 3√2,
    // and the earlier exit counts.
    const Vector3 diagonal = Vector3{1, 0, 1} / r2;
    const Vector3 none = {0, 0, 0};
    const RayCase cases[] = {
        {"along Z", {0, 0, -5}, {0, 0, 1}, 11, 4, {0, 0, -1}, 6, {0, 0, 1}},
        {"from the centre", {0, 0, 0}, {0, 0, 1}, 10, 0, none, 1, {0, 0, 1}},
        {"behind", {0, 0, 5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"diagonal through a corner region",
         {-3, 0, -2},
         diagonal,
         11,
         2 * r2,
         {-1, 0, 0},
         3 * r2,
         {0, 0, 1}},
        {"slabs apart", {0, 0, -5}, diagonal, 0, 0, none, 0, none},
        // A ray parallel to a pair of faces but outside them misses
        {"parallel outside", {0, 3, -5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"parallel outside, other side", {-3, 0, -5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"parallel inside", {0.5, -0.5, -5}, {0, 0, 1}, 11, 4, {0, 0, -1}, 6, {0, 0, 1}},
        {"parallel on a face", {0, 1, -5}, {0, 0, 1}, 11, 4, {0, 0, -1}, 6, {0, 0, 1}},
        // A direction that meets no slab at all
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 0, 0, none, 0, none},
        {"zero direction outside", {0, 0, 5}, {0, 0, 0}, 0, 0, none, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(box, c);
}

// Rays through the line of an edge, beyond the box: one slab's interval
// ends exactly where another's begins. Whatever the box reports must lie on
// the box (at most the edge point the ray touches), never far along the
// line of the edge.
TEST(Box, RaysThroughTheLineOfAnEdge)
{
    Box box({0, 0, 0}, 2, 2, 2, WHITE);
    const double r3 = std::sqrt(3.0);
    struct EdgeCase {
        const char* name;
        Vector3 origin, direction;
    };
    // The s in these cases counts steps of the undivided direction, so t = s·√3. In the first one
    // s = 3 leads from (-2, 4, -3) to (1, 1, 0), a point on an edge.
    const EdgeCase cases[] = {
        // x enters at s = 1 and leaves at 3, y enters at 3: they touch at 3
        {"slab Y begins where slab X ends", {-2, 4, -3}, Vector3{1, -1, 1} / r3},
        // y is [1, 3], x ends at s = 1 where y begins
        {"slab Y ends where slab X begins", {4, -2, -3}, Vector3{-1, 1, 1} / r3},
        {"the same with Z", {-2, -3, 4}, Vector3{1, 1, -1} / r3},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        double t1 = 0, t2 = 0;
        Vector3 n1{}, n2{};
        const ShadowRay ray = {c.origin, c.direction};
        const int16_t flags = box.intersect(ray, t1, t2, n1, n2);
        // Accepts the closed cube grown by 1e-9, so that rounding at an edge point does not fail
        // the test.
        auto onBox = [&](double t) {
            const Vector3 p = c.origin + c.direction * t;
            return std::fabs(p.x) <= 1 + 1e-9 && std::fabs(p.y) <= 1 + 1e-9 &&
                   std::fabs(p.z) <= 1 + 1e-9;
        };
        // Hit or miss are both accepted here; a distance is checked only when its flag says it was
        // reported.
        if (flags & HIT_FIRST) {
            EXPECT_TRUE(onBox(t1)) << "t1 " << t1;
        }
        if (flags & HIT_SECOND) {
            EXPECT_TRUE(onBox(t2)) << "t2 " << t2;
        }
    }
}

TEST(Box, MovesAndTurns)
{
    Box box({0, 0, 0}, 2, 2, 2, WHITE);
    box.translate({1, 2, 3});
    EXPECT_EQ(box.slabCentre[0], 1);
    EXPECT_EQ(box.slabCentre[1], 2);
    EXPECT_EQ(box.slabCentre[2], 3);
    EXPECT_TRUE(near(box.referencePoint, {1, 2, 3}));

    // The quarter turn about the origin takes (x, y) to (y, -x), so (1, 2, 3) becomes (2, -1, 3).
    Box turned({1, 2, 3}, 2, 2, 2, WHITE);
    turned.rotateZ(std::numbers::pi / 2);
    EXPECT_TRUE(near(turned.position, {2, -1, 3}, 1e-15));
    EXPECT_TRUE(near(turned.rows[0], {0, -1, 0}, 1e-15));
    EXPECT_TRUE(near(turned.rows[1], {1, 0, 0}, 1e-15));
    // slabCentre is the position measured along the box's own axes: (2, -1, 3) on row (0, -1, 0)
    // gives 1. Turning position and rows together therefore leaves it as it was.
    EXPECT_NEAR(turned.slabCentre[0], 1, 1e-15);
    EXPECT_NEAR(turned.slabCentre[1], 2, 1e-15);
    EXPECT_NEAR(turned.slabCentre[2], 3, 1e-15);
}

TEST(Box, NegativeScaleKeepsNormalsOutward)
{
    Box box({1, 0, 0}, 2, 4, 6, WHITE);
    // The sign mirrors the position, 1 to -0.5, while the half sizes stay positive: 1, 2, 3 become
    // 0.5, 1, 1.5.
    box.scale(-0.5);
    EXPECT_TRUE(near(box.position, {-0.5, 0, 0}));
    EXPECT_EQ(box.halfSize[0], 0.5);
    EXPECT_EQ(box.halfSize[1], 1);
    EXPECT_EQ(box.halfSize[2], 1.5);
    double t1, t2;
    Vector3 n1, n2;
    EXPECT_EQ(box.intersect(ShadowRay{{-0.5, 0, -5}, {0, 0, 1}}, t1, t2, n1, n2), 11);
    EXPECT_NEAR(t1, 3.5, 1e-15);
    EXPECT_TRUE(near(n1, {0, 0, -1}));
    EXPECT_TRUE(near(n2, {0, 0, 1}));
}

TEST(Box, Preview)
{
    Box box({0, 0, 0}, 2, 2, 2, WHITE);
    // The mesh of a box does not depend on the requested fineness, not even for zero or negative
    // values: four vertices for each of six faces.
    for (int16_t n : {-2, 0, 1, 6, 100}) {
        EXPECT_EQ(box.vertexCount(n), 24);
        EXPECT_EQ(box.polygonCount(n), 6);
    }
    TestChunk t(24, 6);
    box.addPolygons(*t.chunk, 6);
    EXPECT_EQ(t.chunk->verticesAdded, 24);
    EXPECT_EQ(t.chunk->polygonsAdded, 6);
    const LongVector& first = t.chunk->vertices[0];
    // One world unit is 50000 preview units, so the corner at -1 is stored as -50000.
    EXPECT_EQ(first.x, -50000);
    EXPECT_EQ(first.y, -50000);
    EXPECT_EQ(first.z, -50000);
    for (int i = 0; i < 24; ++i) {
        const LongVector& v = t.chunk->vertices[i];
        EXPECT_EQ(std::abs(v.x), 50000) << i;
        EXPECT_EQ(std::abs(v.y), 50000) << i;
        EXPECT_EQ(std::abs(v.z), 50000) << i;
    }
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(t.chunk->polygonSizes[p], 4);
        // Faces share no vertices: face p owns 4p to 4p + 3, so face 2 uses 8, 9, 10 and 11.
        std::vector<int16_t> face = t.polygon(p);
        EXPECT_EQ(face, (std::vector<int16_t>{int16_t(4 * p), int16_t(4 * p + 1),
                                              int16_t(4 * p + 2), int16_t(4 * p + 3)}));
    }
}

} // namespace
