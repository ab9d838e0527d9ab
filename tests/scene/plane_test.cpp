/*
 * Checks the infinite plane: its constructors, which rays hit it, and how moves, scales and turns
 * keep its parts in step. Row2 is the unit normal, and planeOffset is the distance from the origin
 * along it, so position and offset must change together. Unlike row2, rows 0 and 1 need not have
 * length 1.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "scene/plane.h"
#include "test_support.h"

namespace {

TEST(Plane, Constructors)
{
    struct Case {
        const char* name;
        Plane plane;
        Vector3 normal;
        double offset;
        Vector3 position;
    } cases[] = {
        {"normal and point", Plane({0, 1, 0}, Vector3{0, 5, 0}), {0, 1, 0}, 5, {0, 5, 0}},
        {"normal and offset", Plane({0, 1, 0}, 5.0), {0, 1, 0}, 5, {0, 5, 0}},
        {"long normal and offset", Plane({0, 2, 0}, 1.0), {0, 1, 0}, 1, {0, 1, 0}},
        {"three points", Plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), {0, -1, 0}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(c.plane.rows[2], c.normal)) << c.name;
        EXPECT_NEAR(c.plane.planeOffset, c.offset, 1e-15) << c.name;
        EXPECT_TRUE(near(c.plane.position, c.position)) << c.name;
        EXPECT_EQ(c.plane.rgb.red, 255) << c.name;
    }
    Plane three({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    // Here row1 follows the points, first minus second. The rule used for a bare normal would give
    // (0, 0, -1) for this one.
    EXPECT_TRUE(near(three.rows[1], {-1, 0, 0}));
    EXPECT_TRUE(near(three.rows[0], {0, 0, -1}));
    Plane fromNormal({0, 2, 0}, 0.0);
    EXPECT_TRUE(near(fromNormal.rows[1], {0, 0, -1}));
    EXPECT_TRUE(near(fromNormal.rows[0], {-1, 0, 0}));
}

TEST(Plane, EdgeCases)
{
    Plane plane({0, 1, 0}, 5.0);
    const Vector3 none = {0, 0, 0};
    // "Almost parallel" would meet the plane at 5 / 5e-13 = 1e13 and is refused as parallel. A ray
    // starting on the plane has distance 0 and does not hit it.
    const RayCase cases[] = {
        {"front", {0, 10, 0}, {0, -1, 0}, 1, 5, {0, 1, 0}, 0, none},
        {"back", {0, 0, 0}, {0, 1, 0}, 5, 5, {0, 1, 0}, 0, none},
        {"parallel", {0, 0, 0}, {1, 0, 0}, 0, 0, none, 0, none},
        {"almost parallel", {0, 0, 0}, {1, 5e-13, 0}, 0, 0, none, 0, none},
        {"behind", {0, 10, 0}, {0, 1, 0}, 0, 0, none, 0, none},
        {"through the origin", {0, 5, 0}, {0, 1, 0}, 0, 0, none, 0, none},
    };
    for (const RayCase& c : cases)
        expectHit(plane, c);
    // A refused hit still stores its distance
    double t1 = 0, t2 = 0;
    Vector3 n1, n2;
    // The flags must be tested before t1 is used.
    EXPECT_EQ(plane.intersect(ShadowRay{{0, 10, 0}, {0, 1, 0}}, t1, t2, n1, n2), 0);
    EXPECT_EQ(t1, -5.0);
}

TEST(Plane, NormalAlongTheDiagonalStillMakesAFrame)
{
    // (1, 1, 1) and its opposite are where the usual helper vector lies along
    // the normal; the plane must still turn without a zero-length row.
    for (Vector3 normal : {Vector3{1, 1, 1}, Vector3{-2, -2, -2}}) {
        Plane plane(normal, 1.0);
        EXPECT_GT(length(plane.rows[0]), 0.5) << normal;
        EXPECT_GT(length(plane.rows[1]), 0.5) << normal;
        EXPECT_NEAR(dot(plane.rows[1], plane.rows[2]), 0, 1e-15) << normal;
        plane.rotateX(0.7);
        plane.rotateX(-0.7);
        EXPECT_TRUE(near(plane.rows[2], unit(normal), 1e-14)) << normal;
        EXPECT_NEAR(length(plane.rows[0]), 1.0, 1e-14) << normal;
        double t1, t2;
        Vector3 n1, n2;
        EXPECT_EQ(plane.intersect(ShadowRay{{0, 0, 0}, unit(normal)}, t1, t2, n1, n2),
                  HIT_FIRST | HIT_FIRST_EXIT);
        EXPECT_NEAR(t1, 1.0, 1e-14);
    }
    // Other normals keep their rows as they come: unnormalised
    Plane tilted({1, 0, 0}, 0.0);
    EXPECT_TRUE(near(tilted.rows[1], {0, -1, 0}));
    Plane oblique({1, 1, 0}, 0.0);
    // The unit normal (1, 1, 0) / √2 crossed with (1, 0, 1) / √2 is (1, -1, -1) / 2, whose length
    // is about 0.866.
    EXPECT_LT(length(oblique.rows[1]), 1.0 - 1e-3);
}

TEST(Plane, MovesScalesAndTurns)
{
    Plane plane({0, 1, 0}, 5.0);
    plane.translate({0, 3, 0});
    EXPECT_NEAR(plane.planeOffset, 8, 1e-15);
    EXPECT_TRUE(near(plane.referencePoint, {0, 3, 0}));
    // The move carried the reference point to y = 3. Without this reset, scaling by 0.5 would give
    // 3 + 0.5 * 5 = 5.5 instead of 4.
    plane.referencePoint = {0, 0, 0};
    plane.scale(0.5);
    EXPECT_NEAR(plane.planeOffset, 4, 1e-15);

    Plane turned({0, 1, 0}, 1.0);
    turned.rotateZ(std::numbers::pi / 2);
    EXPECT_TRUE(near(turned.rows[2], {1, 0, 0}, 1e-15));
    EXPECT_TRUE(near(turned.position, {1, 0, 0}, 1e-15));
    EXPECT_NEAR(turned.planeOffset, 1, 1e-15);

    Plane aboutY({0, 1, 0}, 1.0);
    // Turning about its own normal leaves the plane as it was, so only rows 0 and 1 may change.
    aboutY.rotateY(std::numbers::pi / 2);
    EXPECT_TRUE(near(aboutY.rows[2], {0, 1, 0}, 1e-15));
    EXPECT_TRUE(near(aboutY.position, {0, 1, 0}, 1e-15));
    EXPECT_NEAR(aboutY.planeOffset, 1, 1e-15);
}

} // namespace
