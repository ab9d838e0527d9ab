// Every primitive turned by an angle and back returns to itself, and its
// frame turns by the conventions.

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/disk.h"
#include "scene/light_source.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/sphere.h"
#include "test_support.h"

namespace {

// Checks the rotations of the scene primitives in two ways. The first test builds each object anew
// for every axis and angle, records what a fixed bundle of rays meets, turns the object there and
// back, and compares position and recorded numbers with those from before. The second test pins
// the sign of a positive angle, which a round trip can't show, since a rotation with the wrong
// sign also undoes itself. It compares single rows of turned boxes and the hit on a tipped disk
// with the cosine and sine of the angle.
constexpr Colour WHITE = {255, 255, 255};

struct Maker {
    const char* name;
    std::function<std::unique_ptr<PrimitiveBase>()> make;
};

std::vector<Maker> makers()
{
    // Static storage lets the polygon lambda below use the array without a capture, and keeps it
    // alive after this function has returned.
    static const Vector3 triangle[3] = {{0.2, 0.1, 0.3}, {1.1, 0.4, -0.2}, {0.3, 1.2, 0.5}};
    return {
        {"light",
         [] {
             return std::make_unique<LightSource>(Vector3{0.3, -0.4, 1.2}, WHITE);
         }},
        {"sphere",
         [] {
             return std::make_unique<Sphere>(Vector3{0.3, -0.4, 1.2}, 0.7, WHITE);
         }},
        {"plane",
         [] {
             return std::make_unique<Plane>(Vector3{0.3, 1, -0.2}, 0.8);
         }},
        {"disk",
         [] {
             return std::make_unique<Disk>(Vector3{0.3, 1, -0.2}, Vector3{0.5, 0.1, -0.3}, 0.6);
         }},
        {"elliptic disk",
         [] {
             return std::make_unique<Disk>(Vector3{0.5, 0.1, -0.3}, 0.6, 0.4);
         }},
        {"box",
         [] {
             return std::make_unique<Box>(Vector3{0.3, -0.4, 1.2}, 0.5, 1.0, 1.5, WHITE);
         }},
        {"polygon", [] { return std::make_unique<Polygon>(3, triangle, WHITE); }},
    };
}

// The answers of an object to a fixed bundle of rays.
std::vector<double> answers(PrimitiveBase& object)
{
    // The generator is seeded afresh on each call, so two calls shoot the same rays and their
    // results can be compared index by index.
    std::mt19937 rng(99);
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
        ShadowRay ray = {randomPoint(rng, 3.0), randomUnit(rng)};
        // Replaces the direction just drawn: the ray now aims at a second random point, drawn with
        // 0.5 instead of 3.0.
        ray.direction = unit(randomPoint(rng, 0.5) - ray.origin);
        double t1 = 0, t2 = 0;
        Vector3 n1 = {0, 0, 0}, n2 = {0, 0, 0};
        int16_t flags = object.intersect(ray, t1, t2, n1, n2);
        out.push_back(flags);
        // A distance or normal counts only when its flag is set; otherwise zeros go in. Each ray
        // thus adds nine numbers, 1800 in all, whether it hits or not.
        out.push_back(flags & HIT_FIRST ? t1 : 0);
        out.push_back(flags & HIT_SECOND ? t2 : 0);
        for (const Vector3& n : {flags & HIT_FIRST ? n1 : Vector3{0, 0, 0},
                                 flags & HIT_SECOND ? n2 : Vector3{0, 0, 0}}) {
            out.push_back(n.x);
            out.push_back(n.y);
            out.push_back(n.z);
        }
    }
    return out;
}

void turn(PrimitiveBase& object, int axis, double angle)
{
    switch (axis) {
    case 0:
        object.rotateX(angle);
        break;
    case 1:
        object.rotateY(angle);
        break;
    default:
        object.rotateZ(angle);
        break;
    }
}

TEST(Transforms, TurningThereAndBackReturnsTheObject)
{
    for (const Maker& maker : makers()) {
        for (int axis = 0; axis < 3; ++axis) {
            for (double a : {0.3, -1.7, 2.9}) {
                std::unique_ptr<PrimitiveBase> object = maker.make();
                object->referencePoint = {1, -2, 0.5};
                std::vector<double> before = answers(*object);
                Vector3 position = object->position;
                turn(*object, axis, a);
                turn(*object, axis, -a);
                EXPECT_TRUE(near(object->position, position, 1e-13))
                    << maker.name << " axis " << axis;
                std::vector<double> after = answers(*object);
                // Ends the test on a mismatch, because the loop below indexes both vectors by the
                // size of one.
                ASSERT_EQ(after.size(), before.size());
                int differing = 0;
                // The tolerance is absolute up to magnitude 1 and relative above it: 0.2 may move
                // by 1e-9, 50 by 5e-8. A changed flag differs by at least 1 and so is counted.
                for (size_t i = 0; i < after.size(); ++i)
                    differing += std::fabs(after[i] - before[i]) >
                                 1e-9 * std::max(1.0, std::fabs(before[i]));
                EXPECT_EQ(differing, 0) << maker.name << " axis " << axis << " angle " << a;
            }
        }
    }
}

TEST(Transforms, FramesTurnByTheConventions)
{
    const double a = 0.6, c = std::cos(a), s = std::sin(a);
    Box x({0, 0, 0}, 1, 1, 1, WHITE);
    x.rotateX(a);
    EXPECT_TRUE(near(x.rows[1], {0, c, -s}, 1e-15));
    Box y({0, 0, 0}, 1, 1, 1, WHITE);
    y.rotateY(a);
    EXPECT_TRUE(near(y.rows[0], {c, 0, s}, 1e-15));
    Box z({0, 0, 0}, 1, 1, 1, WHITE);
    z.rotateZ(a);
    EXPECT_TRUE(near(z.rows[0], {c, -s, 0}, 1e-15));

    // A disk facing +Y tipped about X faces (0, cos a, -sin a) and is hit there
    Disk disk({0, 0, 0}, 1.0, 1.0);
    disk.rotateX(a);
    double t1, t2;
    Vector3 n1, n2;
    Vector3 facing = {0, c, -s};
    // The ray starts two units out along the expected normal and runs back through the disk's
    // centre, hence the distance of 2 below.
    EXPECT_EQ(disk.intersect(ShadowRay{2.0 * facing, -facing}, t1, t2, n1, n2), HIT_FIRST);
    EXPECT_TRUE(near(n1, facing, 1e-15));
    EXPECT_NEAR(t1, 2, 1e-15);
}

} // namespace
