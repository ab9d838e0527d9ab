/*
 * Checks what scene objects have in common, using a light source as the concrete object: its
 * defaults, its colour, and how it moves, turns and scales about its reference point. The turning
 * frame is tested beside it, since its rows must follow the same sign conventions as the objects'
 * positions. Results of floating-point turns are compared within small tolerances, while defaults
 * and untouched values are compared exactly.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "scene/axis.h"
#include "scene/bound.h"
#include "scene/light_source.h"
#include "scene/primitive_base.h"
#include "test_support.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr Colour WHITE = {255, 255, 255};

TEST(Light, IsNeverHitAndWritesNothing)
{
    // The first ray starts at the light and the third points straight through it, so even a direct
    // line must count as no hit. The distances and the first normal keep their marker values.
    LightSource light({1, 2, 3}, WHITE);
    double t1 = 42, t2 = 43;
    Vector3 n1 = {7, 7, 7}, n2 = {8, 8, 8};
    for (Vector3 origin : {Vector3{1, 2, 3}, Vector3{0, 0, 0}, Vector3{1, 2, -5}}) {
        ShadowRay ray = {origin, {0, 0, 1}};
        EXPECT_EQ(light.intersect(ray, t1, t2, n1, n2), 0) << origin;
    }
    EXPECT_EQ(t1, 42);
    EXPECT_EQ(t2, 43);
    EXPECT_TRUE(near(n1, {7, 7, 7}));
}

TEST(Light, DefaultsOfEveryObject)
{
    LightSource light({1, 2, 3}, {10, 20, 30});
    // The reference point starts at the origin, not at the light's position, so a turn carries a
    // new light around the origin.
    EXPECT_TRUE(near(light.referencePoint, {0, 0, 0}));
    EXPECT_EQ(light.diffuse, 255);
    EXPECT_EQ(light.reflection, 0);
    EXPECT_EQ(light.transparency, 0);
    EXPECT_EQ(light.translucency, 0);
    EXPECT_EQ(light.specBrightness, 255);
    EXPECT_EQ(light.refrIndex, 1.0f);
    EXPECT_EQ(light.specularExponent, 1);
    EXPECT_EQ(light.transmitExponent, 1);
    EXPECT_EQ(light.flags, 0);
    EXPECT_EQ(light.texture, nullptr);
    EXPECT_EQ(light.nextLight, nullptr);
}

TEST(Rotation, TurnsAboutTheReferencePointThatMovesAlong)
{
    LightSource light({0, 1, 0}, WHITE);
    light.rotateX(PI / 2);
    // A quarter turn takes +y to -z. The tolerance is needed because PI / 2 is rounded and its
    // cosine is not quite zero.
    EXPECT_TRUE(near(light.position, {0, 0, -1}, 1e-15));

    LightSource moved({0, 1, 0}, WHITE);
    // Moves position and reference point together, to (1, 1, 0) and (1, 0, 0). The offset (0, 1,
    // 0) then turns to (0, 0, -1), which gives (1, 0, -1).
    moved.translate({1, 0, 0});
    EXPECT_TRUE(near(moved.referencePoint, {1, 0, 0}));
    moved.rotateX(PI / 2);
    EXPECT_TRUE(near(moved.position, {1, 0, -1}, 1e-15));
}

TEST(Rotation, PositiveAnglesFollowTheConventions)
{
    // An angle that is no multiple of a right angle leaves both sine and cosine nonzero, so a
    // wrong sign or a swapped term shows in the result.
    const double a = 0.3;
    struct Case {
        const char* name;
        void (PrimitiveBase::*rotate)(double);
        Vector3 from, to;
    } cases[] = {
        {"X", &PrimitiveBase::rotateX, {0, 1, 0}, {0, std::cos(a), -std::sin(a)}},
        {"Y", &PrimitiveBase::rotateY, {1, 0, 0}, {std::cos(a), 0, std::sin(a)}},
        {"Z", &PrimitiveBase::rotateZ, {1, 0, 0}, {std::cos(a), -std::sin(a), 0}},
    };
    for (const Case& c : cases) {
        LightSource light(c.from, WHITE);
        (light.*c.rotate)(a);
        EXPECT_TRUE(near(light.position, c.to, 1e-15)) << c.name;
    }
    // The frame rows turn the same way
    Axis frame;
    frame.rotateFrameX(a);
    EXPECT_TRUE(near(frame.rows[1], {0, std::cos(a), -std::sin(a)}, 1e-15));
    Axis frameY;
    frameY.rotateFrameY(a);
    EXPECT_TRUE(near(frameY.rows[0], {std::cos(a), 0, std::sin(a)}, 1e-15));
    Axis frameZ;
    frameZ.rotateFrameZ(a);
    EXPECT_TRUE(near(frameZ.rows[0], {std::cos(a), -std::sin(a), 0}, 1e-15));
}

TEST(Scale, AboutTheReferencePoint)
{
    LightSource light({2, 0, 0}, WHITE);
    light.referencePoint = {1, 0, 0};
    // Only the offset from the reference point is scaled: 2 - 1 = 1 becomes 2, which puts the
    // light at 3. The factor -1 then mirrors that offset to -2, at -1.
    light.scale(2);
    EXPECT_TRUE(near(light.position, {3, 0, 0}));
    EXPECT_TRUE(near(light.referencePoint, {1, 0, 0}));
    light.scale(-1);
    EXPECT_TRUE(near(light.position, {-1, 0, 0}));
}

TEST(Frame, RowsStayUnitAndTurnBack)
{
    // The fixed seed makes every run use the same angles, so a failing trial can be repeated.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> angle(-7, 7);
    for (int trial = 0; trial < 50; ++trial) {
        Axis frame;
        void (Axis::*turns[3])(double) = {&Axis::rotateFrameX, &Axis::rotateFrameY,
                                          &Axis::rotateFrameZ};
        for (int step = 0; step < 10; ++step)
            (frame.*turns[step % 3])(angle(rng));
        Axis before = frame;
        for (int axis = 0; axis < 3; ++axis) {
            // Each turn is undone before the next axis is tried, because turns about different
            // axes do not commute. The frame must come back to its rows from before, still of unit
            // length after all the turns.
            double a = angle(rng);
            (frame.*turns[axis])(a);
            (frame.*turns[axis])(-a);
        }
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(length(frame.rows[r]), 1.0, 1e-14) << trial;
            EXPECT_TRUE(near(frame.rows[r], before.rows[r], 1e-13)) << trial << " row " << r;
        }
    }
}

TEST(Frame, LocalAndWorldCoordinatesAreInverse)
{
    Axis frame;
    frame.rotateFrameX(0.4);
    frame.rotateFrameY(-1.1);
    frame.rotateFrameZ(2.5);
    Vector3 v = {0.3, -2, 5};
    EXPECT_TRUE(near(frame.toWorld(frame.toLocal(v)), v, 1e-13));
    // A row of the frame is one of its own axes in world coordinates, so row 1 must come out as
    // the local y axis.
    EXPECT_TRUE(near(frame.toLocal(frame.rows[1]), {0, 1, 0}, 1e-13));
}

TEST(Colour, PointsAtTheObjectsOwnBytes)
{
    LightSource light({0, 0, 0}, {1, 2, 3});
    // Taken before the colour is set: the pointer must show the new values, so setColour has to
    // write into the object's own field.
    Colour* c = light.colour();
    light.setColour({40, 50, 60});
    EXPECT_EQ(c, &light.rgb);
    EXPECT_EQ(c->red, 40);
    EXPECT_EQ(c->green, 50);
    EXPECT_EQ(c->blue, 60);
}

// A new node must hold null links, so that code walking the tree can tell where it ends.
TEST(BoundNode, StartsEmpty)
{
    Bound node;
    EXPECT_EQ(node.boundingObject, nullptr);
    EXPECT_EQ(node.objects, nullptr);
    EXPECT_EQ(node.nextSibling, nullptr);
    EXPECT_EQ(node.firstChild, nullptr);
}

} // namespace
