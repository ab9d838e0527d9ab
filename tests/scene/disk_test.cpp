/*
 * Checks a flat disk, round or elliptic: where rays hit it, how its frame follows from a normal,
 * how it moves and scales, and its one-polygon preview. Row2 of the frame is the normal, and rows
 * 0 and 1 span the disk. A ray running along the normal sets the exit bit, giving 5, and one
 * running against it gives 1. At most one hit is reported.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "scene/disk.h"
#include "test_support.h"

namespace {

TEST(Disk, EllipticEdgeCases)
{
    Disk disk({0, 0, 0}, 1.0, 2.0); // facing +Y, semi-axes 1 along X and 2 along Z
    EXPECT_EQ(disk.axisRatio, 0.5);
    const Vector3 none = {0, 0, 0};
    // Both rims belong to the disk: z = 2 and x = 1 hit exactly at the edge. A ray lying in the
    // plane counts as parallel and misses, even from the centre.
    const RayCase cases[] = {
        {"front, inside", {0, 5, 1.5}, {0, -1, 0}, 1, 5, {0, 1, 0}, 0, none},
        {"back, inside", {0, -5, 1.5}, {0, 1, 0}, 5, 5, {0, 1, 0}, 0, none},
        {"outside the rim", {0, 5, 2.5}, {0, -1, 0}, 0, 0, none, 0, none},
        {"on the long rim", {0, 5, 2}, {0, -1, 0}, 1, 5, {0, 1, 0}, 0, none},
        {"on the short rim", {1, 5, 0}, {0, -1, 0}, 1, 5, {0, 1, 0}, 0, none},
        {"parallel", {0, 0, 0}, {1, 0, 0}, 0, 0, none, 0, none},
        {"behind", {0, 5, 0}, {0, 1, 0}, 0, 0, none, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(disk, c);
}

TEST(Disk, FramesFromNormals)
{
    Disk up({0, 1, 0}, {0, 0, 0}, 1.0);
    EXPECT_TRUE(near(up.rows[1], {0, 0, -1}));
    EXPECT_TRUE(near(up.rows[0], {-1, 0, 0}));

    Disk tilted({1, 1, 0}, {0, 0, 0}, 1.0);
    EXPECT_TRUE(near(tilted.rows[2], Vector3{1, 1, 0} / std::sqrt(2.0), 1e-15));
    // This is the normal crossed with its own components moved round to (y, z, x): (1, 1, 0) x (1,
    // 0, 1) = (1, -1, -1). Row0 is then row2 x row1.
    EXPECT_TRUE(near(tilted.rows[1], Vector3{1, -1, -1} / std::sqrt(3.0), 1e-15));
    EXPECT_TRUE(near(tilted.rows[0], Vector3{-1, 1, -2} / std::sqrt(6.0), 1e-15));
    // A point at distance 1 along row0 lies on the rim
    Vector3 rim = tilted.rows[0];
    double t1, t2;
    Vector3 n1, n2;
    EXPECT_EQ(
        tilted.intersect(ShadowRay{rim + tilted.rows[2] * 2.0, -tilted.rows[2]}, t1, t2, n1, n2),
        HIT_FIRST);
    Vector3 beyond = tilted.rows[0] * 1.001;
    EXPECT_EQ(
        tilted.intersect(ShadowRay{beyond + tilted.rows[2] * 2.0, -tilted.rows[2]}, t1, t2, n1, n2),
        0);

    // Along the diagonal the frame still comes out orthonormal
    for (Vector3 normal : {Vector3{1, 1, 1}, Vector3{-1, -1, -1}}) {
        Disk diagonal(normal, {1, 2, 3}, 0.5);
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(length(diagonal.rows[r]), 1.0, 1e-15) << normal << " row " << r;
        EXPECT_NEAR(dot(diagonal.rows[0], diagonal.rows[1]), 0, 1e-15);
        EXPECT_NEAR(dot(diagonal.rows[1], diagonal.rows[2]), 0, 1e-15);
        EXPECT_EQ(diagonal.intersect(ShadowRay{Vector3{1, 2, 3} + unit(normal), -unit(normal)}, t1,
                                     t2, n1, n2),
                  HIT_FIRST)
            << normal;
    }
}

TEST(Disk, MoveThenScaleAboutTheCarriedReference)
{
    Disk disk({0, 1, 0}, {0, 0, 0}, 1.0);
    disk.translate({0, 5, 0});
    // The move took the reference point along to (0, 5, 0), so scaling leaves the centre there.
    // About the origin it would have gone to y = 10.
    disk.scale(2);
    EXPECT_TRUE(near(disk.position, {0, 5, 0}));
    EXPECT_NEAR(disk.planeOffset, 5, 1e-15);
    EXPECT_EQ(disk.radius, 2);
    EXPECT_EQ(disk.radiusSquared, 4);
    disk.scale(-1);
    EXPECT_EQ(disk.radius, 2);
    // radiusSquared is stored apart from radius, so each scaling must update both.
    EXPECT_EQ(disk.radiusSquared, 4);
}

TEST(Disk, Preview)
{
    Disk disk({0, 0, 0}, 1.0, 2.0);
    TestChunk t(4, 1);
    disk.addPolygons(*t.chunk, 4);
    // The rim starts at -Z and goes on through +X, at 50000 preview units per world unit, so the
    // semi-axis of 2 along Z gives 100000.
    struct Expected {
        int32_t x, y, z;
    } rim[] = {{0, 0, -100000}, {50000, 0, 0}, {0, 0, 100000}, {-50000, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const LongVector& v = t.chunk->vertices[i];
        EXPECT_EQ(v.x, rim[i].x) << i;
        EXPECT_EQ(v.y, rim[i].y) << i;
        EXPECT_EQ(v.z, rim[i].z) << i;
    }
    EXPECT_EQ(t.polygon(0), (std::vector<int16_t>{0, 1, 2, 3}));

    // Coarseness 0 and below: one polygon with no vertices
    for (int16_t n : {0, -5}) {
        TestChunk empty(0, 1);
        EXPECT_EQ(disk.vertexCount(n), 0);
        EXPECT_EQ(disk.polygonCount(n), 1);
        disk.addPolygons(*empty.chunk, n);
        EXPECT_EQ(empty.chunk->verticesAdded, 0);
        EXPECT_EQ(empty.chunk->polygonsAdded, 1);
        EXPECT_EQ(empty.chunk->polygonSizes[0], 0);
    }
}

} // namespace
