#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/cone.h"
#include "test_support.h"
#include "tests/support/fault_free.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};
const Vector3 NONE = {0, 0, 0};
const double ROOT5 = std::sqrt(5.0);

TEST(Cone, EdgeCases)
{
    // Apex (0, 2, 0), radius 1, height 2: the base centre at the origin
    Cone cone({0, 2, 0}, 1, 2, WHITE);
    EXPECT_TRUE(near(cone.position, {0, 0, 0}));
    EXPECT_EQ(cone.cut, 0);
    const RayCase cases[] = {
        {"across at half height",
         {0, 1, -5},
         {0, 0, 1},
         7,
         5.5,
         Vector3{0, 1, 2} / ROOT5,
         4.5,
         Vector3{0, 1, -2} / ROOT5},
        {"above the apex", {0, 3, -5}, {0, 0, 1}, 4, 0, NONE, 0, NONE},
        {"below the base", {0, -1, -5}, {0, 0, 1}, 4, 0, NONE, 0, NONE},
        {"from inside", {0, 1, 0}, {0, 0, 1}, 5, 0.5, Vector3{0, 1, 2} / ROOT5, 0, NONE},
        {"through the apex", {0, 2, -5}, {0, 0, 1}, 8, 0, NONE, 0, NONE},
        {"moving away", {0, 1, 5}, {0, 0, 1}, 0, 0, NONE, 0, NONE},
        {"passing beside", {3, 1, -5}, {0, 0, 1}, 0, 0, NONE, 0, NONE},
    };
    for (const RayCase& c : cases)
        expectHit(cone, c);

    // A tangent ray: t1 = t2, and the order bit of the second
    double t1, t2;
    Vector3 n1, n2;
    int16_t flags = cone.intersect({{0.5, 1, -5}, {0, 0, 1}}, t1, t2, n1, n2);
    EXPECT_EQ(flags, HIT_FIRST | HIT_SECOND | HIT_SECOND_EXIT);
    EXPECT_EQ(t1, t2);
    EXPECT_NEAR(t1, 5, 1e-12);
}

TEST(Cone, SteepRaysLeaveWhereTheNormalSaysSo)
{
    // A ray steeper than the surface lines crosses both halves of the double
    // cone and is inside it before the first crossing: that one is the exit
    Cone cone({0, 2, 0}, 1, 2, WHITE);
    Vector3 d = unit({0, 1, 0.2});
    double t1 = NAN, t2 = NAN;
    Vector3 n1, n2;
    int16_t flags = cone.intersect({{0, 0.5, -0.5}, d}, t1, t2, n1, n2);
    ASSERT_EQ(flags, HIT_FIRST | HIT_FIRST_EXIT);
    EXPECT_LT(t1, t2);
    EXPECT_GT(dot(d, n1), 0);
    Vector3 p = Vector3{0, 0.5, -0.5} + t1 * d;
    EXPECT_NEAR(p.x * p.x + p.z * p.z, 0.25 * (p.y - 2) * (p.y - 2), 1e-12);
}

TEST(Cone, RaysParallelToASurfaceLine)
{
    // Directions (±1, ±2, 0)/√5 run along the surface lines of this cone
    Cone cone({0, 2, 0}, 1, 2, WHITE);
    Vector3 down = Vector3{1, -2, 0} / ROOT5;
    double t1 = NAN, t2 = NAN;
    Vector3 n1, n2;
    struct Case {
        const char* name;
        ShadowRay ray;
    } misses[] = {
        {"the root behind the origin", {{1, 3, 0}, down}},
        {"crossing above the apex", {{0, 6, 0}, down}},
        {"along a surface line through the apex", {{-0.5, 3, 0}, down}},
        {"crossing below the base", {{-3, 0.5, 0}, down}},
    };
    EXPECT_TRUE(runsWithoutFault([&] {
        for (const Case& c : misses)
            cone.intersect(c.ray, t1, t2, n1, n2);
        cone.intersect({{-1, 1, 0}, down}, t1, t2, n1, n2);
    }));

    // Entering: one root, on the surface, normal against the ray
    int16_t flags = cone.intersect({{-1, 1, 0}, down}, t1, t2, n1, n2);
    ASSERT_EQ(flags, HIT_FIRST);
    EXPECT_NEAR(t1, ROOT5 / 4, 1e-12);
    EXPECT_TRUE(near(n1, Vector3{-2, 1, 0} / ROOT5, 1e-12));

    // Leaving along the reverse of that ray
    Vector3 hit = Vector3{-1, 1, 0} + t1 * down;
    flags = cone.intersect({hit + down, -down}, t1, t2, n1, n2);
    ASSERT_EQ(flags, HIT_FIRST | HIT_FIRST_EXIT);
    EXPECT_NEAR(t1, 1, 1e-12);
    EXPECT_TRUE(near(n1, Vector3{-2, 1, 0} / ROOT5, 1e-12));

    for (const Case& c : misses)
        EXPECT_EQ(cone.intersect(c.ray, t1, t2, n1, n2), 0) << c.name;
}

TEST(Cone, Constructors)
{
    // Equal radii: in effect a tube of radius 1 from y = 0 to y = 2
    Cone tube({0, 0, 0}, 1, 1, 2, WHITE);
    EXPECT_EQ(tube.radius, 1);
    EXPECT_EQ(tube.height, 2 * 1e10);
    EXPECT_EQ(tube.cut, tube.height - 2);
    double t1, t2;
    Vector3 n1, n2;
    EXPECT_EQ(tube.intersect({{0, 1, -5}, {0, 0, 1}}, t1, t2, n1, n2), 7);
    EXPECT_NEAR(t1, 6, 1e-6);
    EXPECT_EQ(tube.intersect({{0, 2.1, -5}, {0, 0, 1}}, t1, t2, n1, n2), 4);

    // Two radii: the larger at the base, whichever comes first
    Cone narrowing({0, 0, 0}, 2, 1, 3, WHITE);
    Cone widening({0, 0, 0}, 1, 2, 3, WHITE);
    for (Cone* c : {&narrowing, &widening}) {
        EXPECT_EQ(c->radius, 2);
        EXPECT_EQ(c->height, 6);
        EXPECT_EQ(c->cut, 3);
    }

    // End points: radius 2 at (0, 0, 0), radius 1 at (0, 0, 1)
    Cone ends({0, 0, 0}, {0, 0, 1}, 1, 2, WHITE);
    EXPECT_TRUE(near(ends.rows[1], {0, 0, 1}, 1e-15));
    EXPECT_TRUE(near(ends.rows[0], {0, 1, 0}, 1e-15));
    EXPECT_TRUE(near(ends.rows[2], {-1, 0, 0}, 1e-15));
    EXPECT_EQ(ends.radius, 2);
    EXPECT_EQ(ends.height, 2);
    EXPECT_EQ(ends.cut, 1);
    EXPECT_TRUE(near(ends.position, {0, 0, 0}));
    // Half way along, the radius is 1.5
    EXPECT_EQ(ends.intersect({{-5, 0, 0.5}, {1, 0, 0}}, t1, t2, n1, n2), 7);
    EXPECT_NEAR(t1, 6.5, 1e-12);
    EXPECT_NEAR(t2, 3.5, 1e-12);

    // An axis along (1, 1, 1) still gets a frame
    EXPECT_TRUE(runsWithoutFault([] { Cone cone({0, 0, 0}, {1, 1, 1}, 1, 2, WHITE); }));
    Cone diagonal({0, 0, 0}, {1, 1, 1}, 1, 2, WHITE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(length(diagonal.rows[i]), 1, 1e-12) << i;
        EXPECT_NEAR(dot(diagonal.rows[i], diagonal.rows[(i + 1) % 3]), 0, 1e-12) << i;
    }
}

TEST(Cone, Scale)
{
    Cone cone({0, 0, 0}, 2, 1, 3, WHITE);
    cone.translate({1, 0, 0});
    cone.referencePoint = {0, 0, 0};
    cone.scale(2);
    EXPECT_EQ(cone.radius, 4);
    EXPECT_EQ(cone.height, 12);
    EXPECT_EQ(cone.cut, 6);
    EXPECT_TRUE(near(cone.position, {2, 0, 0}));

    // Mirrored through the reference point: the apex points down
    Cone pointed({0, 2, 0}, 1, 2, WHITE);
    pointed.scale(-1);
    EXPECT_EQ(pointed.height, 2);
    EXPECT_TRUE(near(pointed.position, {0, 0, 0}));
    expectHit(pointed, {"across the mirrored cone",
                        {0, -1, -5},
                        {0, 0, 1},
                        7,
                        5.5,
                        Vector3{0, -1, 2} / ROOT5,
                        4.5,
                        Vector3{0, -1, -2} / ROOT5});
    double t1, t2;
    Vector3 n1, n2;
    EXPECT_EQ(pointed.intersect({{0, 1, -5}, {0, 0, 1}}, t1, t2, n1, n2) & 3, 0);
}

TEST(Cone, Preview)
{
    Cone cone({0, 0, 0}, 2, 1, 3, WHITE);
    EXPECT_EQ(cone.vertexCount(0), 0);
    EXPECT_EQ(cone.polygonCount(0), 0);
    ASSERT_EQ(cone.vertexCount(1), 2);
    ASSERT_EQ(cone.polygonCount(1), 1);
    TestChunk t(2, 1);
    t.chunk->verticesAdded = 0;
    cone.addPolygons(*t.chunk, 1);
    ASSERT_EQ(t.chunk->verticesAdded, 2);
    EXPECT_EQ(t.polygon(0), (std::vector<int16_t>{0, 0, 1, 1}));
    // The base vertex, then the top one: radius 1 at height 3
    EXPECT_EQ(t.chunk->vertices[0].z, 100000);
    EXPECT_EQ(t.chunk->vertices[1].y, 150000);
    EXPECT_EQ(t.chunk->vertices[1].z, 50000);

    TestChunk empty(0, 0);
    cone.addPolygons(*empty.chunk, 0);
    EXPECT_EQ(empty.chunk->verticesAdded, 0);
    EXPECT_EQ(empty.chunk->polygonsAdded, 0);
}

} // namespace
