/*
 * Builds polygons from corner lists small enough to work out by hand and compares the derived
 * centroid, frame, in-plane coordinates and doubled area with those figures. The same objects are
 * then shot at with single rays, scaled, copied and turned, because each of these depends on the
 * derived values staying in step with one another. The last tests append a polygon to a preview
 * chunk and compare its integer vertices with the world-space corners. Each test builds its own
 * object, so no state passes between them.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/polygon.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

// A right triangle with legs of length 1 in the plane z = 0. Its corners run counter-clockwise
// seen from +Z, which is why the tests expect the normal (0, 0, 1).
Polygon triangle()
{
    Vector3 v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return Polygon(3, v, WHITE);
}

TEST(Polygon, TriangleFrame)
{
    Polygon p = triangle();
    const double r2 = std::sqrt(2.0);
    EXPECT_TRUE(near(p.position, {1.0 / 3, 1.0 / 3, 0}, 1e-15));
    EXPECT_TRUE(near(p.rows[2], {0, 0, 1}));
    // rows[1] is the unit vector from the centroid to vertex 0: (-1/3, -1/3, 0) divided by its
    // length sqrt(2)/3. rows[0] is then rows[2] x rows[1], so swapping the operands would flip the
    // sign of every localX.
    EXPECT_TRUE(near(p.rows[1], {-1 / r2, -1 / r2, 0}, 1e-15));
    EXPECT_TRUE(near(p.rows[0], {1 / r2, -1 / r2, 0}, 1e-15));
    EXPECT_NEAR(p.planeOffset, 0, 1e-15);
    // Each corner minus the centroid, projected on rows[0] and rows[1]. Vertex 1 gives (2/3, -1/3,
    // 0), hence x = (2/3 + 1/3)/sqrt(2) = 1/sqrt(2) and y = (-2/3 + 1/3)/sqrt(2) = -sqrt(2)/6.
    double x[3] = {0, 1 / r2, -1 / r2};
    double y[3] = {r2 / 3, -r2 / 6, -r2 / 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p.localX[i], x[i], 1e-15) << i;
        EXPECT_NEAR(p.localY[i], y[i], 1e-15) << i;
    }
    EXPECT_NEAR(p.doubleArea, 1, 1e-15);
}

TEST(Polygon, TriangleEdgeCases)
{
    Polygon p = triangle();
    const Vector3 none = {0, 0, 0};
    // The reported normal stays +Z from both sides; a ray travelling along it gets flags 5 instead
    // of 1. Points on the outline count as hits, while (0.6, 0.6) misses because 0.6 + 0.6 exceeds
    // 1.
    const RayCase cases[] = {
        {"front", {0.25, 0.25, 5}, {0, 0, -1}, 1, 5, {0, 0, 1}, 0, none},
        {"back", {0.25, 0.25, -5}, {0, 0, 1}, 5, 5, {0, 0, 1}, 0, none},
        {"on an edge", {0.5, 0, 5}, {0, 0, -1}, 1, 5, {0, 0, 1}, 0, none},
        {"on the slanted edge", {0.5, 0.5, 5}, {0, 0, -1}, 1, 5, {0, 0, 1}, 0, none},
        {"outside", {0.6, 0.6, 5}, {0, 0, -1}, 0, 0, none, 0, none},
        {"parallel", {0.25, 0.25, 5}, {1, 0, 0}, 0, 0, none, 0, none},
        // Closer than the curved solids' epsilon, although a plane would take it
        {"too close", {0.25, 0.25, 5e-12}, {0, 0, -1}, 0, 0, none, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(p, c);
}

TEST(Polygon, NormalFromTheFirstEdgeNotParallelToTheClosingOne)
{
    // The closing edge runs from (-1, 0, 0) to the origin, parallel to the first edge, so their
    // cross product is zero. The next edge, (0, 1, 0), is the first that yields a normal.
    Vector3 v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}};
    Polygon p(4, v, WHITE);
    EXPECT_TRUE(near(p.rows[2], {0, 0, 1}));
}

TEST(Polygon, ConcaveQuadrilateral)
{
    // Vertex 1 is the reflex corner. The cross products of successive corners are 0, -2, 6 and 0,
    // which sum to the doubled area of 4.
    Vector3 v[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 3, 0}};
    Polygon p(4, v, WHITE);
    EXPECT_TRUE(near(p.rows[2], {0, 0, 1}));
    EXPECT_NEAR(p.doubleArea, 4, 1e-14);
    const Vector3 none = {0, 0, 0};
    const RayCase cases[] = {
        {"inside", {1, 2, 5}, {0, 0, -1}, 1, 5, {0, 0, 1}, 0, none},
        {"beyond the line of an inner edge", {0.3, 0.5, 5}, {0, 0, -1}, 0, 0, none, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(p, c);
}

TEST(Polygon, LargePolygonsAreHitInside)
{
    // A square of side 2·10^4: the edge triangles sum to its area only up to
    // rounding that grows with its size, far beyond an absolute 5e-12.
    const double s = 1e4;
    Vector3 v[4] = {{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}};
    Polygon p(4, v, WHITE);
    std::mt19937 rng(3);
    // The factor 0.999 keeps the targets at least 10 units inside the edges, so rounding at the
    // border cannot decide a hit.
    std::uniform_real_distribution<double> u(-s * 0.999, s * 0.999);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        double t1, t2;
        Vector3 n1, n2;
        hits +=
            p.intersect(ShadowRay{{u(rng), u(rng), 10}, {0, 0, -1}}, t1, t2, n1, n2) == HIT_FIRST;
    }
    EXPECT_EQ(hits, 200);
    double t1, t2;
    Vector3 n1, n2;
    EXPECT_EQ(p.intersect(ShadowRay{{s * 1.001, 0, 10}, {0, 0, -1}}, t1, t2, n1, n2), 0);
}

TEST(Polygon, VertexZeroAtTheCentroid)
{
    // Vertex 0 is the mean of the five: the in-plane frame takes vertex 1
    Vector3 v[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    Polygon p(5, v, WHITE);
    EXPECT_TRUE(near(p.position, {0, 0, 0}));
    // Vertex 0 minus the centroid is the zero vector and has no direction to normalise; vertex 1
    // lies at distance 1 along X.
    EXPECT_TRUE(near(p.rows[1], {1, 0, 0}));
    EXPECT_NEAR(length(p.rows[0]), 1, 1e-15);
    EXPECT_NEAR(p.localX[0], 0, 1e-15);
    EXPECT_NEAR(p.localY[0], 0, 1e-15);
    EXPECT_GT(p.doubleArea, 0);
}

TEST(Polygon, ScaleAndCopy)
{
    Polygon p = triangle();
    p.scale(2);
    EXPECT_TRUE(near(p.position, {2.0 / 3, 2.0 / 3, 0}, 1e-15));
    // Areas grow with the square of the factor, 1 * 2 * 2 = 4, while the in-plane coordinates
    // below grow linearly.
    EXPECT_NEAR(p.doubleArea, 4, 1e-14);
    EXPECT_NEAR(p.localY[0], 2 * std::sqrt(2.0) / 3, 1e-15);

    p.specBrightness = 7;
    p.flags = FLAG_METALLIC;
    p.reflection = 9;
    Polygon copy(p);
    // Compares addresses, not values: the copy must have its own coordinate array holding equal
    // numbers.
    EXPECT_NE(copy.localX, p.localX);
    EXPECT_EQ(copy.localY[0], p.localY[0]);
    // The copy does not take over every field: brightness and flags come out as 255 and 0 despite
    // the 7 and FLAG_METALLIC set above, while reflection is carried across.
    EXPECT_EQ(copy.specBrightness, 255);
    EXPECT_EQ(copy.flags, 0);
    EXPECT_EQ(copy.reflection, 9);
    EXPECT_EQ(copy.doubleArea, p.doubleArea);
}

TEST(Polygon, TurnedAboutAFarReferenceIsHitWhereItsPreviewIs)
{
    Polygon p = triangle();
    p.referencePoint = {3, -2, 1};
    p.rotateX(0.8);
    p.rotateY(-0.3);
    // Turning about a distant point moves the centroid as well as the normal, so the plane offset
    // has to be recomputed from both.
    EXPECT_NEAR(p.planeOffset, dot(p.rows[2], p.position), 1e-15);
    TestChunk t(3, 1);
    p.addPolygons(*t.chunk, 6);
    // A ray aimed at the preview's centroid, from the front, hits
    Vector3 centroid = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const LongVector& v = t.chunk->vertices[i];
        centroid = centroid +
                   Vector3{double(v.x), double(v.y), double(v.z)} / (3.0 * UNITS_PER_WORLD_UNIT);
    }
    EXPECT_TRUE(near(centroid, p.position, 1e-3));
    double t1, t2;
    Vector3 n1, n2;
    // The ray starts 2 units in front of the centroid and flies against the normal, so the
    // distance must be 2 up to the rounding of the integer preview vertices.
    EXPECT_EQ(p.intersect(ShadowRay{centroid + p.rows[2] * 2.0, -p.rows[2]}, t1, t2, n1, n2),
              HIT_FIRST);
    EXPECT_NEAR(t1, 2, 1e-3);
}

TEST(Polygon, PreviewInStatementOrder)
{
    Vector3 v[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1.5, 0}, {0, 1, 0}};
    Polygon p(5, v, WHITE);
    for (int16_t n : {-1, 0, 6}) {
        EXPECT_EQ(p.vertexCount(n), 5);
        EXPECT_EQ(p.polygonCount(n), 1);
        TestChunk t(7, 2);
        t.chunk->addVertex({0, 0, 0}); // an earlier object's vertices
        t.chunk->addVertex({0, 0, 0});
        p.addPolygons(*t.chunk, n);
        EXPECT_EQ(t.chunk->verticesAdded, 7);
        // Indices count from the start of the chunk, not of the object, so two earlier vertices
        // shift 0..4 to 2..6.
        EXPECT_EQ(t.polygon(0), (std::vector<int16_t>{2, 3, 4, 5, 6}));
        for (int i = 0; i < 5; ++i) {
            const LongVector& w = t.chunk->vertices[2 + i];
            EXPECT_NEAR(w.x, v[i].x * UNITS_PER_WORLD_UNIT, 40) << i;
            EXPECT_NEAR(w.y, v[i].y * UNITS_PER_WORLD_UNIT, 40) << i;
            EXPECT_NEAR(w.z, 0, 40) << i;
        }
    }
}

} // namespace
