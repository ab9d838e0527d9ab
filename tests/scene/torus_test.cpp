#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ray_model.h"
#include "scene/torus.h"
#include "test_support.h"
#include "tests/support/fault_free.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

struct Hit {
    int16_t flags;
    double t1, t2;
    Vector3 n1, n2;
};

Hit shoot(PrimitiveBase& object, const ShadowRay& ray)
{
    Hit h = {0, NAN, NAN, {NAN, NAN, NAN}, {NAN, NAN, NAN}};
    h.flags = object.intersect(ray, h.t1, h.t2, h.n1, h.n2);
    return h;
}

// Two roots come in the solver's order; this puts the nearer first and
// checks that the farther carries the exit bit.
Hit nearestFirst(Hit h)
{
    EXPECT_EQ(h.flags & (HIT_FIRST | HIT_SECOND), HIT_FIRST | HIT_SECOND);
    EXPECT_EQ(h.flags & (HIT_FIRST_EXIT | HIT_SECOND_EXIT),
              h.t1 > h.t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT);
    if (h.t1 > h.t2) {
        std::swap(h.t1, h.t2);
        std::swap(h.n1, h.n2);
    }
    return h;
}

TEST(Torus, EdgeCases)
{
    Torus torus({0, 0, 0}, 1, 0.25, 0.25, WHITE);

    // Four roots, the nearest two reported, the farther of them leaving
    Hit h = shoot(torus, {{-5, 0.3, 0}, {1, -0.05, 0}});
    EXPECT_EQ(h.flags, HIT_FIRST | HIT_SECOND | HIT_SECOND_EXIT);
    EXPECT_NEAR(h.t1, 3.7808, 1e-4);
    EXPECT_TRUE(near(h.n1, {-0.8956, 0.4448, 0}, 1e-4));
    EXPECT_NEAR(h.t2, 4.2392, 1e-4);
    EXPECT_TRUE(near(h.n2, {0.9355, 0.3532, 0}, 1e-4));

    // Down the axis through the hole; and a ray that crosses the bounding
    // sphere wholly above the tube
    EXPECT_EQ(shoot(torus, {{0, 5, 0}, {0, -1, 0}}).flags, 0);
    EXPECT_EQ(shoot(torus, {{5, 0.5, 0}, {-1, 0, 0}}).flags, 0);

    // From inside the tube: the one root ahead is where the ray leaves, so
    // it carries the exit bit (5, where a plain first hit would say 1)
    h = shoot(torus, {{1, 0, 0}, {0.6, 0.1, 0.8}});
    EXPECT_EQ(h.flags, HIT_FIRST | HIT_FIRST_EXIT);
    EXPECT_NEAR(h.t1, 0.3589, 1e-4);
    EXPECT_TRUE(near(h.n1, {0.9634, 0.1429, 0.2267}, 1e-4));
}

TEST(Torus, SymmetricCrossingsAreHits)
{
    // Rays parallel to the ring plane, along the axis through the tube, or
    // square across a line of the ring plane through the centre: the
    // crossings come from the tube's own equation
    Torus torus({0, 0, 0}, 1, 0.25, 0.25, WHITE);
    const double w = std::sqrt(0.0625 - 0.01);
    struct Case {
        const char* name;
        ShadowRay ray;
        double t1, t2;
        Vector3 n1, n2;
    } cases[] = {
        {"parallel to the ring plane",
         {{-5, 0.1, 0}, {1, 0, 0}},
         5 - 1 - w,
         5 - 1 + w,
         Vector3{-w, 0.1, 0} / 0.25,
         Vector3{w, 0.1, 0} / 0.25},
        {"in the ring plane", {{-5, 0, 0}, {1, 0, 0}}, 3.75, 4.25, {-1, 0, 0}, {1, 0, 0}},
        {"along the axis through the tube",
         {{1, 5, 0}, {0, -1, 0}},
         4.75,
         5.25,
         {0, 1, 0},
         {0, -1, 0}},
        {"along the axis off the tube's middle",
         {{1.1, 5, 0}, {0, -1, 0}},
         5 - 0.2291287847,
         5 + 0.2291287847,
         Vector3{0.1, 0.2291287847, 0} / 0.25,
         Vector3{0.1, -0.2291287847, 0} / 0.25},
        {"square across the X axis",
         {{1, 0, -5}, {0, 0, 1}},
         4.25,
         5.75,
         unit({1, 0, -0.75}) * 1.25 - unit({1, 0, -0.75}) * 1.0,
         unit({1, 0, 0.75}) * 1.25 - unit({1, 0, 0.75}) * 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hit h = nearestFirst(shoot(torus, c.ray));
        EXPECT_NEAR(h.t1, c.t1, 1e-7) << c.name;
        EXPECT_NEAR(h.t2, c.t2, 1e-7) << c.name;
        EXPECT_TRUE(near(h.n1, unit(c.n1), 1e-6)) << c.name;
        EXPECT_TRUE(near(h.n2, unit(c.n2), 1e-6)) << c.name;
    }
    EXPECT_TRUE(runsWithoutFault([&] {
        for (const Case& c : cases)
            shoot(torus, c.ray);
    }));
}

TEST(Torus, EllipticTubeAndItsNormal)
{
    // Tube half as high (0.1) as it is wide (0.2)
    Torus torus({0, 0, 0}, 1, 0.2, 0.1, WHITE);
    Hit h = nearestFirst(shoot(torus, {{1, 5, 0}, {0, -1, 0}}));
    EXPECT_NEAR(h.t1, 4.9, 1e-9);
    EXPECT_NEAR(h.t2, 5.1, 1e-9);
    EXPECT_TRUE(near(h.n1, {0, 1, 0}, 1e-9));
    h = nearestFirst(shoot(torus, {{-5, 0, 0}, {1, 0, 0}}));
    EXPECT_NEAR(h.t1, 3.8, 1e-9);
    EXPECT_NEAR(h.t2, 4.2, 1e-9);
    // The normal is the circle's, its height stretched by b / c
    h = nearestFirst(shoot(torus, {{1.1, 5, 0}, {0, -1, 0}}));
    double y = 0.1 * std::sqrt(1 - 0.25);
    EXPECT_NEAR(h.t1, 5 - y, 1e-9);
    EXPECT_TRUE(near(h.n1, unit({0.1, y * 2, 0}), 1e-9));
}

TEST(Torus, TubeWiderThanTheRing)
{
    // Down the axis of a torus whose tube is wider than its ring: the hits
    // lie on the axis itself, where the normal runs along the axis
    Torus torus({0, 0, 0}, 0.25, 0.26, 0.26, WHITE);
    const ShadowRay down = {{0, 5, 0}, {0, -1, 0}};
    EXPECT_TRUE(runsWithoutFault([&] { shoot(torus, down); }));
    Hit h = shoot(torus, down);
    ASSERT_TRUE(h.flags & HIT_FIRST);
    EXPECT_NEAR(h.t1, 5 - std::sqrt(0.26 * 0.26 - 0.25 * 0.25), 1e-4);
    EXPECT_TRUE(near(h.n1, {0, 1, 0}, 1e-12));
}

TEST(Torus, TurnedRaysGiveTurnedAnswers)
{
    std::mt19937 rng(51);
    Torus plain({0, 0, 0}, 1, 0.3, 0.2, WHITE);
    for (int trial = 0; trial < 10; ++trial) {
        Torus turned = plain;
        Pose pose = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1};
        std::uniform_real_distribution<double> angle(-3.2, 3.2);
        for (double& a : pose.angles)
            a = angle(rng);
        pose.apply(turned);
        for (int i = 0; i < 50; ++i) {
            ShadowRay local = {randomPoint(rng, 2.0), randomUnit(rng)};
            if (i % 2 == 0)
                local.direction = unit(randomPoint(rng, 1.0) - local.origin);
            ShadowRay world = {pose.point(local.origin), pose.direction(local.direction)};
            Hit a = shoot(plain, local), b = shoot(turned, world);
            ASSERT_EQ(a.flags, b.flags) << trial << " " << i;
            if (a.flags & HIT_FIRST) {
                EXPECT_NEAR(a.t1, b.t1, 1e-7) << trial << " " << i;
                EXPECT_TRUE(near(pose.direction(a.n1), b.n1, 1e-7)) << trial << " " << i;
            }
            if (a.flags & HIT_SECOND) {
                EXPECT_NEAR(a.t2, b.t2, 1e-7) << trial << " " << i;
                EXPECT_TRUE(near(pose.direction(a.n2), b.n2, 1e-7)) << trial << " " << i;
            }
        }
    }
}

TEST(Torus, ScaleKeepsTheShape)
{
    Torus torus({1, 0, 0}, 1, 0.25, 0.2, WHITE);
    torus.scale(2);
    EXPECT_EQ(torus.majorRadius, 2);
    EXPECT_EQ(torus.tubeRadius, 0.5);
    EXPECT_EQ(torus.tubeHalfHeight, 0.4);
    EXPECT_TRUE(near(torus.position, {2, 0, 0}));
    torus.scale(-0.5);
    EXPECT_EQ(torus.majorRadius, 1);
    EXPECT_EQ(torus.tubeHalfHeight, 0.2);
    EXPECT_TRUE(near(torus.position, {-1, 0, 0}));
    Hit h = nearestFirst(shoot(torus, {{0, 5, 0}, {0, -1, 0}}));
    EXPECT_NEAR(h.t1, 4.8, 1e-9);
}

TEST(Torus, BoundingSphere)
{
    double tNear, tFar;
    EXPECT_EQ(Torus::intersectBoundingSphere({{0, 0, -5}, {0, 0, 1}}, 2, tNear, tFar), 1);
    EXPECT_EQ(tNear, 3);
    EXPECT_EQ(tFar, 7);
    // The line, not the half-line
    EXPECT_EQ(Torus::intersectBoundingSphere({{0, 0, 5}, {0, 0, 1}}, 2, tNear, tFar), 1);
    EXPECT_EQ(tNear, -7);
    EXPECT_EQ(Torus::intersectBoundingSphere({{0, 3, 5}, {0, 0, 1}}, 2, tNear, tFar), 0);
}

TEST(Torus, Preview)
{
    Torus torus({0, 0, 0}, 1, 0.25, 0.25, WHITE);
    EXPECT_EQ(torus.vertexCount(6), 36);
    EXPECT_EQ(torus.polygonCount(6), 36);
    EXPECT_EQ(torus.vertexCount(0), 0);
    EXPECT_EQ(torus.polygonCount(0), 0);
    EXPECT_EQ(torus.vertexCount(-3), 0);

    TestChunk t(37, 36);
    t.chunk->addVertex({0, 0, 0}); // an earlier object's vertex
    torus.addPolygons(*t.chunk, 6);
    ASSERT_EQ(t.chunk->verticesAdded, 37);
    ASSERT_EQ(t.chunk->polygonsAdded, 36);
    // The first circle of the tube lies in the local YZ plane (phi = 0), its
    // first vertex on the outer rim
    const LongVector& v = t.chunk->vertices[1];
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 16 * (62500 / 16));
    EXPECT_EQ(t.polygon(0), (std::vector<int16_t>{1, 2, 8, 7}));
    EXPECT_EQ(t.polygon(35), (std::vector<int16_t>{36, 31, 1, 6}));
    // Every vertex near the surface, within the preview's truncation
    for (int i = 1; i < 37; ++i) {
        const LongVector& p = t.chunk->vertices[i];
        double x = p.x / 50000.0, y = p.y / 50000.0, z = p.z / 50000.0;
        double rho = std::sqrt(x * x + z * z);
        EXPECT_NEAR(std::hypot(rho - 1, y), 0.25, 1e-3) << i;
    }

    TestChunk empty(0, 0);
    torus.addPolygons(*empty.chunk, 0);
    EXPECT_EQ(empty.chunk->verticesAdded, 0);
    EXPECT_EQ(empty.chunk->polygonsAdded, 0);
}

} // namespace
