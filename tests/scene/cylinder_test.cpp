/*
 * Checks the tube's ray hits, its frame, its scaling and its preview net. Rays go through
 * expectHit where distances and normals matter and through hitFlags where the flags are enough. A
 * plain tube has only its curved wall, while one given FLAG_BOUNDING after construction also
 * answers for rays that pass through its open ends. The first hit is the farther one: a ray from z
 * = -5 through radius 1 gives t1 = 6 and t2 = 4.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/cylinder.h"
#include "test_support.h"
#include "tests/support/fault_free.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};
const Vector3 NONE = {0, 0, 0};

int16_t hitFlags(PrimitiveBase& object, const ShadowRay& ray)
{
    double t1, t2;
    Vector3 n1, n2;
    return object.intersect(ray, t1, t2, n1, n2);
}

TEST(Cylinder, EdgeCases)
{
    Cylinder tube({0, 0, 0}, 1, 2, WHITE);
    // "Beyond the end" passes at y = 1.5 where the half-length is 1. Both hits are refused, yet
    // bit 4 stays set, so a nonzero result alone does not mean a hit. At y = 1 the end itself
    // still counts.
    const RayCase cases[] = {
        {"across the middle", {0, 0, -5}, {0, 0, 1}, 7, 6, {0, 0, 1}, 4, {0, 0, -1}},
        {"grazing the end circles' height", {0, 1, -5}, {0, 0, 1}, 7, 6, {0, 0, 1}, 4, {0, 0, -1}},
        {"beyond the end", {0, 1.5, -5}, {0, 0, 1}, 4, 0, NONE, 0, NONE},
        {"from the centre", {0, 0, 0}, {0, 0, 1}, 5, 1, {0, 0, 1}, 0, NONE},
        {"tangent", {1, 0, -5}, {0, 0, 1}, 11, 5, {1, 0, 0}, 5, {1, 0, 0}},
        {"moving away", {0, 0, 5}, {0, 0, 1}, 0, 0, NONE, 0, NONE},
        {"passing beside", {2, 0, -5}, {0, 0, 1}, 0, 0, NONE, 0, NONE},
    };
    for (const RayCase& c : cases)
        expectHit(tube, c);
    // The root behind the origin is stored although not valid
    double t1, t2;
    Vector3 n1, n2;
    // The 0 listed for t2 in "from the centre" is not what gets stored, so t2 means nothing until
    // its hit bit has been tested.
    tube.intersect({{0, 0, 0}, {0, 0, 1}}, t1, t2, n1, n2);
    EXPECT_EQ(t2, -1);
}

TEST(Cylinder, EllipticTube)
{
    Cylinder tube({0, 0, 0}, 2, 1, 4, WHITE);
    EXPECT_EQ(tube.axisRatio, 2);
    const RayCase cases[] = {
        {"across the short semi-axis", {0, 0, -5}, {0, 0, 1}, 7, 6, {0, 0, 1}, 4, {0, 0, -1}},
        {"across the long semi-axis", {-5, 0, 0}, {1, 0, 0}, 7, 7, {1, 0, 0}, 3, {-1, 0, 0}},
    };
    for (const RayCase& c : cases)
        expectHit(tube, c);
}

TEST(Cylinder, RaysAlongTheAxis)
{
    // A plain tube is never hit by them; a bounding tube answers whether
    // the ray's line runs inside its radius
    Cylinder tube({0, 0, 0}, 1, 2, WHITE);
    Cylinder bound({0, 0, 0}, 1, 2, WHITE);
    bound.flags = FLAG_BOUNDING;
    Cylinder elliptic({0, 0, 0}, 2, 1, 2, WHITE);
    elliptic.flags = FLAG_BOUNDING;
    // The elliptic tube measures each offset against its own semi-axis: x = 1.5 gives (1.5 / 2)² =
    // 0.5625, inside, while the round tube gets 2.25, outside. A value of exactly 1 counts as
    // inside.
    struct Case {
        const char* name;
        ShadowRay ray;
        int16_t plain, bounding, ellipticBounding;
    } cases[] = {
        {"up the axis", {{0, -5, 0}, {0, 1, 0}}, 0, 1, 1},
        {"down, inside the radius", {{0.5, 5, 0.5}, {0, -1, 0}}, 0, 1, 1},
        {"on the surface", {{1, 5, 0}, {0, -1, 0}}, 0, 1, 1},
        {"outside the short semi-axis", {{0, 5, 1.5}, {0, -1, 0}}, 0, 0, 0},
        {"outside one radius, inside the long semi-axis", {{1.5, 5, 0}, {0, -1, 0}}, 0, 0, 1},
        {"beyond the end, moving away", {{0, 5, 0}, {0, 1, 0}}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitFlags(tube, c.ray), c.plain) << c.name;
        EXPECT_EQ(hitFlags(bound, c.ray), c.bounding) << c.name;
        EXPECT_EQ(hitFlags(elliptic, c.ray), c.ellipticBounding) << c.name;
    }
    // These directions have no part across the axis, so the leading coefficient of the wall's
    // quadratic is zero and dividing by it would fault. The flags were compared above and are
    // dropped here.
    EXPECT_TRUE(runsWithoutFault([&] {
        for (const Case& c : cases) {
            hitFlags(tube, c.ray);
            hitFlags(bound, c.ray);
            hitFlags(elliptic, c.ray);
        }
    }));
}

TEST(Cylinder, AsABoundingObject)
{
    Cylinder bound({0, 0, 0}, 1, 2, WHITE);
    bound.flags = FLAG_BOUNDING;
    // The end-face ray is at z = -0.1 when y = -1 and at z = 0.1 when y = 1, so it crosses the
    // whole tube inside the radius. It meets the wall's surface only near y = -9.95 and 9.95, far
    // past the ends, so testing wall hits alone would miss it.
    struct Case {
        const char* name;
        ShadowRay ray;
        int16_t flags;
    } cases[] = {
        {"across the middle", {{0, 0, -5}, {0, 0, 1}}, 1},
        {"grazing the end height", {{0, 1, -5}, {0, 0, 1}}, 1},
        {"in through one end face, out through the other", {{0.1, -5, -0.5}, unit({0, 10, 1})}, 1},
        {"beyond the end", {{0, 1.5, -5}, {0, 0, 1}}, 0},
        {"moving away", {{0, 0, 5}, {0, 0, 1}}, 0},
        {"missing the tube", {{3, 0, -5}, {0, 0, 1}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitFlags(bound, c.ray), c.flags) << c.name;
}

TEST(Cylinder, FramesFromEndPoints)
{
    struct Case {
        Vector3 end1, end2;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{1, 2, 3}, {-1, 0.5, 4}}, {{0, 0, 0}, {1, 1, 1}},
        {{2, 2, 2}, {-1, -1, -1}}, {{0, 0, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        Cylinder tube(c.end1, c.end2, 0.5, WHITE);
        SCOPED_TRACE(::testing::Message() << c.end1 << " to " << c.end2);
        Vector3 axis = c.end2 - c.end1;
        EXPECT_TRUE(near(tube.position, (c.end1 + c.end2) / 2.0, 1e-15));
        EXPECT_NEAR(tube.length, length(axis), 1e-15);
        EXPECT_TRUE(near(tube.rows[1], unit(axis), 1e-15));
        // An orthonormal frame with row2 = row1 x row0
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(length(tube.rows[i]), 1, 1e-12);
            EXPECT_NEAR(dot(tube.rows[i], tube.rows[(i + 1) % 3]), 0, 1e-12);
        }
        // The loop above would pass for a frame of either handedness; the operand order here fixes
        // which one.
        EXPECT_TRUE(near(cross(tube.rows[1], tube.rows[0]), tube.rows[2], 1e-12));
        // The end points are the ends of the tube: a ray along the surface
        // line from end1 hits at the far end's height
        Vector3 across = tube.rows[0];
        // The start is 2 from the axis, so radius 0.5 gives hits at 1.5 and 2.5. The step of 1e-3
        // back from end2 keeps rounding from putting the ray past the end.
        expectHit(tube,
                  {"a ray across the tube at end2", c.end2 - 2.0 * across + 1e-3 * -unit(axis),
                   across, 7, 2.5, across, 1.5, -across});
    }
    EXPECT_TRUE(runsWithoutFault([] { Cylinder tube({0, 0, 0}, {1, 1, 1}, 0.5, WHITE); }));
}

TEST(Cylinder, ScaleKeepsTheRatioAndTheShape)
{
    Cylinder tube({1, 0, 0}, 2, 1, 4, WHITE);
    tube.scale(2);
    EXPECT_EQ(tube.radius, 4);
    EXPECT_EQ(tube.length, 8);
    EXPECT_EQ(tube.axisRatio, 2);
    EXPECT_TRUE(near(tube.position, {2, 0, 0}));
    // A negative factor mirrors the position, 2 * -0.5 = -1, but radius and length take its
    // absolute value and stay positive.
    tube.scale(-0.5);
    EXPECT_EQ(tube.radius, 2);
    EXPECT_EQ(tube.length, 4);
    EXPECT_TRUE(near(tube.position, {-1, 0, 0}));
    expectHit(tube,
              {"across the mirrored tube", {-1, 0, -5}, {0, 0, 1}, 7, 6, {0, 0, 1}, 4, {0, 0, -1}});
}

TEST(Cylinder, Preview)
{
    Cylinder tube({0, 0, 0}, 2, 1, 4, WHITE);
    ASSERT_EQ(tube.vertexCount(4), 8);
    ASSERT_EQ(tube.polygonCount(4), 4);
    TestChunk t(8, 4);
    tube.addPolygons(*t.chunk, 4);
    ASSERT_EQ(t.chunk->verticesAdded, 8);
    ASSERT_EQ(t.chunk->polygonsAdded, 4);
    const LongVector& top = t.chunk->vertices[0];
    const LongVector& bottom = t.chunk->vertices[1];
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 100000);
    EXPECT_EQ(top.z, 50000);
    EXPECT_EQ(bottom.x, 0);
    EXPECT_EQ(bottom.y, -100000);
    EXPECT_EQ(bottom.z, 50000);
    // Vertices come in pairs, even on top and odd below, so quad p is 2p, 2p + 2, 2p + 3, 2p + 1.
    // The last quad wraps round to vertices 0 and 1 to close the tube.
    const std::vector<int16_t> quads[] = {{0, 2, 3, 1}, {2, 4, 5, 3}, {4, 6, 7, 5}, {6, 0, 1, 7}};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(t.polygon(p), quads[p]) << p;
}

} // namespace
