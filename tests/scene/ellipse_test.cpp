/*
 * Checks the ellipsoid against a sphere, by hand-worked rays, and through scaling, turning and its
 * preview net. With equal semi-axes it must give the sphere's flags, distances and normals, which
 * covers many random rays without listing answers. The other tests use unequal semi-axes so that a
 * mixed-up axis shows. As with the other solids, the first hit is the farther one.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/ellipse.h"
#include "scene/sphere.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

TEST(Ellipse, EqualSemiAxesAnswerAsTheUnitSphere)
{
    Ellipse ellipse({0, 0, 0}, 1, 1, 1, WHITE);
    Sphere sphere({0, 0, 0}, 1, WHITE);
    // The fixed seed makes every run use the same rays, and the braces below draw the point before
    // the direction.
    std::mt19937 rng(31);
    for (int i = 0; i < 300; ++i) {
        ShadowRay ray = {randomPoint(rng, 3.0), randomUnit(rng)};
        // Starting from NAN makes a hit that is flagged but never stored fail, since no comparison
        // with NAN holds.
        double et1 = NAN, et2 = NAN, st1 = NAN, st2 = NAN;
        Vector3 en1, en2, sn1, sn2;
        int16_t flags = ellipse.intersect(ray, et1, et2, en1, en2);
        ASSERT_EQ(flags, sphere.intersect(ray, st1, st2, sn1, sn2)) << i;
        if (flags & HIT_FIRST) {
            EXPECT_NEAR(et1, st1, 1e-12) << i;
            EXPECT_TRUE(near(en1, sn1, 1e-12)) << i;
        }
        if (flags & HIT_SECOND) {
            EXPECT_NEAR(et2, st2, 1e-12) << i;
            EXPECT_TRUE(near(en2, sn2, 1e-12)) << i;
        }
    }
}

TEST(Ellipse, LongAxisAlongXAndTurnedOntoY)
{
    Ellipse ellipse({0, 0, 0}, 2, 1, 1, WHITE);
    expectHit(ellipse,
              {"along the long axis", {-5, 0, 0}, {1, 0, 0}, 7, 7, {1, 0, 0}, 3, {-1, 0, 0}});

    ellipse.rotateZ(std::numbers::pi / 2);
    // A positive quarter turn about Z takes local X to -Y and local Y to +X. The long axis then
    // lies along Y, so the ray from y = -5 hits at 3 and 7.
    EXPECT_TRUE(near(ellipse.rows[0], {0, -1, 0}, 1e-15));
    EXPECT_TRUE(near(ellipse.rows[1], {1, 0, 0}, 1e-15));
    double t1, t2;
    Vector3 n1, n2;
    ShadowRay ray = {{0, -5, 0}, {0, 1, 0}};
    EXPECT_EQ(ellipse.intersect(ray, t1, t2, n1, n2), 7);
    EXPECT_NEAR(t1, 7, 1e-12);
    EXPECT_NEAR(t2, 3, 1e-12);
    EXPECT_TRUE(near(n1, {0, 1, 0}, 1e-12));
    EXPECT_TRUE(near(n2, {0, -1, 0}, 1e-12));
}

TEST(Ellipse, MissesAndRaysFromInside)
{
    Ellipse ellipse({1, 0, 0}, 2, 1, 0.5, WHITE);
    const Vector3 none = {0, 0, 0};
    // Distances are world lengths: along (0, 3, 0) the surface is at 1, not at the ray parameter
    // 1/3. The grazing ray reports both hits at 5 with the same normal.
    const RayCase cases[] = {
        {"passing beside", {1, 0, -5}, {1, 0, 0}, 0, 0, none, 0, none},
        {"moving away", {1, 0, 5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"from the centre along Z", {1, 0, 0}, {0, 0, 1}, 5, 0.5, {0, 0, 1}, 0, none},
        {"from the centre along Y, direction not unit",
         {1, 0, 0},
         {0, 3, 0},
         5,
         1,
         {0, 1, 0},
         0,
         none},
        {"grazing the top", {1, 1, -5}, {0, 0, 1}, 11, 5, {0, 1, 0}, 5, {0, 1, 0}},
    };
    for (const RayCase& c : cases)
        expectHit(ellipse, c);
}

TEST(Ellipse, ScaleMultipliesTheSemiAxesAndKeepsThemPositive)
{
    Ellipse ellipse({2, 0, 0}, 1, 2, 3, WHITE);
    ellipse.scale(0.5);
    EXPECT_EQ(ellipse.semiAxes[0], 0.5);
    EXPECT_EQ(ellipse.semiAxes[1], 1);
    EXPECT_EQ(ellipse.semiAxes[2], 1.5);
    EXPECT_TRUE(near(ellipse.position, {1, 0, 0}));

    // Mirrored through the reference point, normals still outward
    ellipse.scale(-2);
    EXPECT_TRUE(near(ellipse.position, {-2, 0, 0}));
    EXPECT_EQ(ellipse.semiAxes[2], 3);
    // The semi-axis along Z is 1.5 * 2 = 3, so the hits lie at 5 - 3 = 2 and 5 + 3 = 8.
    expectHit(
        ellipse,
        {"through the mirrored centre", {-2, 0, -5}, {0, 0, 1}, 7, 8, {0, 0, 1}, 2, {0, 0, -1}});
}

TEST(Ellipse, PreviewIsTheSphereNetStretchedAndTurned)
{
    Ellipse ellipse({0, 0, 0}, 0.5, 1, 1.5, WHITE);
    ASSERT_EQ(ellipse.vertexCount(2), 4);
    ASSERT_EQ(ellipse.polygonCount(2), 4);
    TestChunk t(4, 4);
    ellipse.addPolygons(*t.chunk, 2);
    EXPECT_EQ(t.chunk->verticesAdded, 4);
    EXPECT_EQ(t.chunk->polygonsAdded, 4);
    const LongVector& pole = t.chunk->vertices[0];
    EXPECT_EQ(pole.x, 0);
    EXPECT_EQ(pole.y, 50000);
    EXPECT_EQ(pole.z, 0);
    // The first ring vertex comes out 8 units short of 1.5 world units
    const LongVector& ring = t.chunk->vertices[1];
    EXPECT_EQ(ring.x, 0);
    EXPECT_EQ(ring.y, 0);
    EXPECT_EQ(ring.z, 16 * (75000 / 16));
    EXPECT_EQ(ring.z, 74992);

    // Turned a quarter about Z, local Y lies along world X, and the upper
    // pole with it
    Ellipse turned({1, 0, 0}, 0.5, 1, 1.5, WHITE);
    // Turning about its own centre keeps the ellipse in place; about the origin the centre would
    // swing to (0, -1, 0).
    turned.referencePoint = {1, 0, 0};
    turned.rotateZ(std::numbers::pi / 2);
    TestChunk u(4, 4);
    turned.addPolygons(*u.chunk, 2);
    const LongVector& top = u.chunk->vertices[0];
    // The centre adds 50000 and the turned semi-axis of 1 another 50000. The tolerance of 16
    // allows for the step lost when the transform cuts its result.
    EXPECT_NEAR(top.x, 50000 + 50000, 16);
    EXPECT_NEAR(top.y, 0, 16);
}

} // namespace
