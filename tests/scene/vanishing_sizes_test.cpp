// Objects whose sizes are non-zero but vanish when squared, as the
// compile pass leaves them when one far object scales the rest of a scene
// down by 1e165: a ray through the point where such an object has no normal
// (a sphere's centre, a tube's axis, a cone's axis, a tube's centre circle)
// neither traps nor reports a hit without a normal.

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/ellipse.h"
#include "scene/sphere.h"
#include "scene/torus.h"
#include "test_support.h"
#include "tests/support/fault_free.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};
constexpr double TINY = 1e-170; // its square is 0 in doubles
constexpr double HUGE_SIZE = 1e200;

struct Case {
    const char* what;
    std::function<PrimitiveBase*()> make;
    ShadowRay ray;
};

TEST(VanishingSizes, RaysThroughThePointWithoutANormalMeetNothing)
{
    const Case cases[] = {
        {"sphere through its centre",
         [] {
             return new Sphere({0, 0, 0}, TINY, WHITE);
         },
         {{0, 0, -2}, {0, 0, 1}}},
        {"tube across its axis",
         [] {
             return new Cylinder(Vector3{0, 0, 0}, TINY, 1.0, WHITE);
         },
         {{-2, 0, 0}, {1, 0, 0}}},
        {"flattened tube along its flat axis",
         [] {
             return new Cylinder(Vector3{0, 0, 0}, 1e-10, 1e300, 1.0, WHITE);
         },
         {{0, 0, -2}, {0, 0, 1}}},
        {"slender cone across its axis",
         [] {
             return new Cone(Vector3{0, 1, 0}, TINY, 2.0, WHITE);
         },
         {{-2, 0, 0}, {1, 0, 0}}},
        {"torus of a vanishing tube, down onto its circle",
         [] {
             return new Torus({0, 0, 0}, 1.0, TINY, TINY, WHITE);
         },
         {{1, 5, 0}, {0, -1, 0}}},
        {"torus of a vanishing width, down onto its circle",
         [] {
             return new Torus({0, 0, 0}, 1.0, TINY, 0.5, WHITE);
         },
         {{1, 5, 0}, {0, -1, 0}}},
        {"torus of a vanishing width, along through its circle",
         [] {
             return new Torus({0, 0, 0}, 1.0, TINY, 1e-100, WHITE);
         },
         {{1, 0, -5}, {0, 0, 1}}},
        {"ellipsoid too large for its scaled direction",
         [] {
             return new Ellipse({0, 0, 0}, HUGE_SIZE, HUGE_SIZE, HUGE_SIZE, WHITE);
         },
         {{0, 0, -2}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(runsWithoutFault([&] {
            PrimitiveBase* object = c.make();
            double t1 = 0, t2 = 0;
            Vector3 n1 = {0, 0, 0}, n2 = {0, 0, 0};
            const int16_t flags = object->intersect(c.ray, t1, t2, n1, n2);
            // What is reported as met has an outward unit normal
            if ((flags & HIT_FIRST) && std::fabs(length(n1) - 1.0) > 1e-9)
                ::_exit(10);
            if ((flags & HIT_SECOND) && std::fabs(length(n2) - 1.0) > 1e-9)
                ::_exit(11);
            delete object;
        })) << c.what;
        PrimitiveBase* object = c.make();
        double t1 = 0, t2 = 0;
        Vector3 n1 = {0, 0, 0}, n2 = {0, 0, 0};
        EXPECT_EQ(object->intersect(c.ray, t1, t2, n1, n2) & (HIT_FIRST | HIT_SECOND), 0) << c.what;
        delete object;
    }
}

TEST(VanishingSizes, TheSameObjectsAreMetAwayFromThatPoint)
{
    // A tiny sphere is not met off its centre; a thin tube and cone still
    // are, by rays that cross their surfaces away from the axis point
    double t1 = 0, t2 = 0;
    Vector3 n1, n2;
    Cylinder tube(Vector3{0, 0, 0}, 1e-3, 1.0, WHITE);
    EXPECT_EQ(tube.intersect({{-2, 0, 0}, {1, 0, 0}}, t1, t2, n1, n2),
              HIT_FIRST | HIT_SECOND | HIT_FIRST_EXIT);
    EXPECT_TRUE(near(n2, {-1, 0, 0}));
    Sphere ball({0, 0, 0}, 1.0, WHITE);
    EXPECT_EQ(ball.intersect({{0, 0, -2}, {0, 0, 1}}, t1, t2, n1, n2),
              HIT_FIRST | HIT_SECOND | HIT_FIRST_EXIT);

    Sphere tiny({0, 0, 0}, TINY, WHITE);
    EXPECT_EQ(tiny.intersect({{0, 1e-3, -2}, {0, 0, 1}}, t1, t2, n1, n2) & (HIT_FIRST | HIT_SECOND),
              0);
    EXPECT_EQ(
        tiny.intersect({{0, 1e-200, -2}, {0, 0, 1}}, t1, t2, n1, n2) & (HIT_FIRST | HIT_SECOND), 0);

    // At the height of the ray the cone's radius is half its base's.
    Cone cone(Vector3{0, 1, 0}, 1e-3, 2.0, WHITE);
    const int16_t flags = cone.intersect({{-2, 0, 0}, {1, 0, 0}}, t1, t2, n1, n2);
    EXPECT_EQ(flags, HIT_FIRST | HIT_SECOND | HIT_FIRST_EXIT);
    EXPECT_NEAR(t1, 2 + 5e-4, 1e-9) << "the hit where the ray leaves";
    EXPECT_NEAR(t2, 2 - 5e-4, 1e-9) << "the hit where it comes in";
    EXPECT_NEAR(length(n1), 1.0, 1e-9);
    EXPECT_NEAR(length(n2), 1.0, 1e-9);
    EXPECT_LT(n2.x, 0) << "the normal where the ray comes in faces it";
}

} // namespace
