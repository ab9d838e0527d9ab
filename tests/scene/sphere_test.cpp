/*
 * Checks the sphere's ray hits, its behaviour under scaling and turning, and the mesh made for the
 * preview. Ray cases are table rows handed to expectHit, which compares a distance and normal only
 * where the flags mark them valid. The mesh tests compare the announced counts with what is really
 * added to a chunk, then look at single vertices and polygons.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "scene/sphere.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

TEST(Sphere, EdgeCases)
{
    Sphere sphere({0, 0, 0}, 1.0, WHITE);
    const Vector3 none = {0, 0, 0};
    // The far root comes first: from z = -5 the ray meets the sphere at 4 and 6, so t1 is 6 and
    // has the exit bit, 7 = 1 + 2 + 4. At a tangent both are 5 and the second has it, 11 = 1 + 2 +
    // 8. The direction of length 2 still expects 1, not 0.5, so t is a true distance.
    const RayCase cases[] = {
        {"through the centre", {0, 0, -5}, {0, 0, 1}, 7, 6, {0, 0, 1}, 4, {0, 0, -1}},
        {"from the centre", {0, 0, 0}, {1, 0, 0}, 5, 1, {1, 0, 0}, 0, none},
        {"direction not unit", {0, 0, 0}, {2, 0, 0}, 5, 1, {1, 0, 0}, 0, none},
        {"tangent", {0, 1, -5}, {0, 0, 1}, 11, 5, {0, 1, 0}, 5, {0, 1, 0}},
        {"moving away", {0, 0, 5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"missing", {0, 2, -5}, {0, 0, 1}, 0, 0, none, 0, none},
        {"from the surface inwards", {0, 0, -1}, {0, 0, 1}, 5, 2, {0, 0, 1}, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(sphere, c);

    // The root behind the origin is stored although not valid
    double t1, t2;
    Vector3 n1, n2;
    sphere.intersect(ShadowRay{{0, 0, 0}, {1, 0, 0}}, t1, t2, n1, n2);
    EXPECT_EQ(t2, -1.0);
}

TEST(Sphere, ScalesAboutTheReferencePoint)
{
    Sphere sphere({0.5, 0, 0}, 0.2, WHITE);
    sphere.scale(2);
    EXPECT_TRUE(near(sphere.position, {1, 0, 0}));
    EXPECT_NEAR(sphere.radius, 0.4, 1e-15);
    // A mirroring scale keeps the radius positive
    sphere.scale(-0.5);
    EXPECT_TRUE(near(sphere.position, {-0.5, 0, 0}));
    EXPECT_NEAR(sphere.radius, 0.2, 1e-15);
}

TEST(Sphere, RotationMovesOnlyTheCentre)
{
    Sphere sphere({0, 2, 0}, 0.5, WHITE);
    // A positive quarter turn about Z takes +Y to +X.
    sphere.rotateZ(std::numbers::pi / 2);
    EXPECT_TRUE(near(sphere.position, {2, 0, 0}, 1e-15));
    EXPECT_EQ(sphere.radius, 0.5);
}

TEST(Sphere, PreviewCounts)
{
    struct Case {
        // For n of 2 or more there are n(n - 1) + 2 vertices and n² polygons, 2n of them triangles
        // at the poles: 6 gives 32, 36 and 12. Below 2 the two poles remain, without polygons.
        int16_t n, vertices, polygons, triangles;
    } cases[] = {{6, 32, 36, 12}, {2, 4, 4, 4},  {0, 2, 0, 0},
                 {1, 2, 0, 0},    {-4, 2, 0, 0}, {3, 8, 9, 6}};
    for (const Case& c : cases) {
        Sphere sphere({0, 0, 0}, 1.0, WHITE);
        EXPECT_EQ(sphere.vertexCount(c.n), c.vertices) << c.n;
        EXPECT_EQ(sphere.polygonCount(c.n), c.polygons) << c.n;
        // The chunk has room for exactly the announced counts.
        TestChunk t(c.vertices, c.polygons);
        sphere.addPolygons(*t.chunk, c.n);
        EXPECT_EQ(t.chunk->verticesAdded, c.vertices) << c.n;
        EXPECT_EQ(t.chunk->polygonsAdded, c.polygons) << c.n;
        int triangles = 0;
        for (int p = 0; p < t.chunk->storedPolygons; ++p)
            triangles += t.chunk->polygonSizes[p] == 3;
        EXPECT_EQ(triangles, c.triangles) << c.n;
    }
}

TEST(Sphere, PreviewVertices)
{
    Sphere sphere({0, 0, 0}, 1.0, WHITE);
    TestChunk t(14, 16);
    sphere.addPolygons(*t.chunk, 4);
    const LongVector* v = t.chunk->vertices;
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[0].y, 50000);
    EXPECT_EQ(v[0].z, 0);
    // One unit is 50000 steps. The first of three rings lies 45° from the pole, and 25000·√2 =
    // 35355.3 is cut to 35355.
    int32_t diagonal = static_cast<int32_t>(25000 * std::sqrt(2.0));
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(v[1].y, diagonal);
    EXPECT_EQ(v[1].z, diagonal);
    EXPECT_EQ(v[13].y, -50000);
    // The first triangle joins the upper pole to the first ring
    EXPECT_EQ(t.polygon(0), (std::vector<int16_t>{0, 1, 2}));
    // The second joins the lower pole to the last ring, walking backwards
    EXPECT_EQ(t.polygon(1), (std::vector<int16_t>{13, 12, 11}));
}

} // namespace
