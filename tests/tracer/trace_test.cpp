// Nearest hits over the Bound tree, the recursive trace and its depth limit,
// refraction, and the camera ray.
#include <cmath>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/plane.h"
#include "scene/sphere.h"
#include "test_scene.h"
#include "tracer/camera.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

namespace {

void expectNear(const Vector3& got, const Vector3& want, double tolerance, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

} // namespace

TEST(NearestHit, NearestObjectOverNodesAndChildren)
{
    TestScene scene;
    Sphere& far = scene.add<Sphere>(Vector3{1.0, 0.0, 10.0}, 1.0, bytes(255, 0, 0));
    Bound& group = scene.child(scene.root());
    Sphere& near = scene.add<Sphere>(group, Vector3{0.0, 0.0, 5.0}, 0.5, bytes(0, 255, 0));
    Bound& after = scene.sibling(scene.root());
    scene.add<Sphere>(after, Vector3{0.0, 0.0, 7.0}, 0.5, bytes(0, 0, 255));

    Vector3 point;
    Vector3 normal;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), &near);
    expectNear(point, {0.0, 0.0, 4.5}, 1e-12, "hit point");
    expectNear(normal, {0.0, 0.0, -1.0}, 1e-12, "normal");
    // Off to the side only the far sphere lies on the ray
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0.12, 0, 1}), point, normal), &far);
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 1, 0}), point, normal), nullptr);
}

TEST(NearestHit, EqualDistancesKeepTheObjectMetFirst)
{
    TestScene scene;
    Sphere& first = scene.add<Sphere>(Vector3{0.0, 0.0, 5.0}, 1.0, bytes(255, 0, 0));
    scene.add<Sphere>(Vector3{0.0, 0.0, 5.0}, 1.0, bytes(0, 255, 0));
    Bound& group = scene.child(scene.root());
    scene.add<Sphere>(group, Vector3{0.0, 0.0, 5.0}, 1.0, bytes(0, 0, 255));
    Vector3 point;
    Vector3 normal;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), &first);
}

TEST(NearestHit, MissedBoundingObjectPrunesTheSubtree)
{
    TestScene scene;
    Bound& group = scene.child(scene.root());
    scene.bound<Sphere>(group, Vector3{0.0, 5.0, 5.0}, 0.5, bytes(0, 0, 0));
    scene.add<Sphere>(group, Vector3{0.0, 0.0, 5.0}, 1.0, bytes(255, 0, 0));
    Bound& inner = scene.child(group);
    scene.add<Sphere>(inner, Vector3{0.0, 0.0, 3.0}, 1.0, bytes(255, 0, 0));
    Vector3 point;
    Vector3 normal;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), nullptr);
    // A bounding object that is met lets the node through; its own distance
    // does not hide what is nearer
    group.boundingObject->position = {0.0, 0.0, 50.0};
    EXPECT_NE(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), nullptr);
    EXPECT_NEAR(point.z, 2.0, 1e-12);
}

TEST(NearestHit, ExitHitsCountOnlyFromInside)
{
    TestScene scene;
    Sphere& ball = scene.add<Sphere>(Vector3{0.0, 0.0, 0.0}, 2.0, bytes(255, 255, 255));
    Plane& floor = scene.add<Plane>(Vector3{0.0, 1.0, 0.0}, -5.0); // y = -5, facing up
    Vector3 point;
    Vector3 normal;

    struct Case {
        const char* what;
        Ray ray;
        PrimitiveBase* want;
    } cases[] = {
        {"inside a closed solid, outside every glass", rayFrom({0, 0, 0}, {0, 0, 1}), nullptr},
        {"inside a glass", rayFrom({0, 0, 0}, {0, 0, 1}, 1), &ball},
        {"plane from its front", rayFrom({0, 0, 9}, {0, -1, 0}), &floor},
        {"plane from its back", rayFrom({0, -9, 9}, {0, 1, 0}), nullptr},
        {"plane from its back inside a glass", rayFrom({0, -9, 9}, {0, 1, 0}, 1), &floor},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findNearestHit(c.ray, point, normal), c.want) << c.what;
        if (c.want == &ball) {
            // The outward normal, as intersect gives it
            expectNear(normal, {0.0, 0.0, 1.0}, 1e-12, c.what);
        }
    }
}

TEST(NearestHit, NothingBeyondTheSearchDistanceAndNoTreeMeansNoHit)
{
    TestScene scene;
    scene.add<Sphere>(Vector3{0.0, 0.0, 2e6}, 1.0, bytes(255, 255, 255));
    Vector3 point;
    Vector3 normal;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), nullptr);
    expectNear(point, {0.0, 0.0, 1e6}, 0.0, "miss point");
    sceneRoot = nullptr;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), nullptr);
}

TEST(TraceRay, TwoFacingMirrorsStopAtTheDepthLimit)
{
    TestScene scene;
    // Two white mirrors facing each other across the eye; no lights, so each
    // of the eight surfaces on the path adds the ambient term 0.25
    Plane& ahead = scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -1.0); // z = 1, facing -z
    Plane& behind = scene.add<Plane>(Vector3{0.0, 0.0, 1.0}, -1.0); // z = -1, facing +z
    ahead.reflection = 255;
    behind.reflection = 255;

    struct Case {
        int16_t depth;
        double want;
    } cases[] = {{1, 2.0}, {2, 1.75}, {8, 0.25}, {9, 0.0}, {12, 0.0}};
    for (const Case& c : cases) {
        Ray ray = rayFrom({0, 0, 0}, {0, 0, 1});
        traceRay(ray, c.depth);
        EXPECT_EQ(ray.colour.x, c.want) << "depth " << c.depth;
        EXPECT_EQ(ray.colour.y, c.want) << "depth " << c.depth;
        EXPECT_EQ(ray.colour.z, c.want) << "depth " << c.depth;
    }
    // Depth above the limit leaves the colour the ray had
    Ray ray = rayFrom({0, 0, 0}, {0, 0, 1});
    ray.colour = {3.0, 3.0, 3.0};
    traceRay(ray, 9);
    EXPECT_EQ(ray.colour.x, 3.0);
}

TEST(TraceRay, MetallicMirrorsTintWhatTheyReflect)
{
    TestScene scene;
    Plane& ahead = scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -1.0);
    ahead.setColour(bytes(255, 0, 0));
    ahead.reflection = 255;
    Plane& behind = scene.add<Plane>(Vector3{0.0, 0.0, 1.0}, -1.0);
    behind.setColour(bytes(255, 255, 255));
    // Reflected light: behind's ambient 0.25 in every channel; a metallic
    // mirror keeps only its own red of it
    for (bool metallic : {false, true}) {
        ahead.flags = metallic ? FLAG_METALLIC : 0;
        Ray ray = rayFrom({0, 0, 0}, {0, 0, 1});
        traceRay(ray, 1);
        EXPECT_EQ(ray.colour.x, 0.25 + 0.25) << metallic;
        EXPECT_EQ(ray.colour.y, metallic ? 0.0 : 0.25) << metallic;
    }
}

TEST(TraceRay, GlassTintsOnEnteringAndScalesOnBothSurfaces)
{
    TestScene scene;
    ambientLevel = 1.0;
    // A bright white wall behind a glass slab that does not bend the light
    Plane& wall = scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -10.0);
    wall.setColour(bytes(255, 255, 255));
    Box& glass = scene.add<Box>(Vector3{0.0, 0.0, 5.0}, 4.0, 4.0, 2.0, bytes(255, 51, 0));
    glass.transparency = 128;
    glass.diffuse = 0;
    glass.refrIndex = 1.0f;

    Ray ray = rayFrom({0, 0, 0}, {0, 0, 1});
    traceRay(ray, 1);
    // The wall's 1.0, through the far face (scaled by t), through the near
    // face (tinted and scaled by t)
    const double t = 128 / 255.0;
    EXPECT_NEAR(ray.colour.x, 1.0 * t * t, 1e-12);
    EXPECT_NEAR(ray.colour.y, 0.2 * t * t, 1e-12);
    EXPECT_NEAR(ray.colour.z, 0.0, 1e-12);
}

TEST(Refraction, SnellAndTheInsideCount)
{
    const Vector3 intoSurface = {0.0, 0.0, -1.0}; // outward normal of a face the ray enters
    const double sin30 = 0.5;
    const double cos30 = std::sqrt(3.0) / 2.0;
    const Vector3 p = {1.0, 2.0, 3.0};

    // Straight on: unbent, now inside with the solid's index
    Ray out = refractRay(rayFrom({0, 0, 0}, {0, 0, 1}), 1.5, intoSurface, p);
    expectNear(out.direction, {0.0, 0.0, 1.0}, 1e-15, "straight on");
    EXPECT_EQ(out.insideCount, 1);
    EXPECT_EQ(out.refrIndex, 1.5f);
    expectNear(out.origin, p, 0.0, "origin");
    expectNear(out.colour, {0.0, 0.0, 0.0}, 0.0, "colour");

    // 30 degrees into glass of 1.5: sin of the refracted angle is 1/3
    out = refractRay(rayFrom({0, 0, 0}, {sin30, 0, cos30}), 1.5, intoSurface, p);
    expectNear(out.direction, {1.0 / 3.0, 0.0, std::sqrt(8.0) / 3.0}, 1e-12, "entering at 30");

    // Leaving glass of 1.5 at 20 degrees: sin out = 1.5 sin 20
    const double a = 20.0 * M_PI / 180.0;
    out = refractRay(rayFrom({0, 0, 0}, {std::sin(a), 0, std::cos(a)}, 1, 1.5f), 1.5,
                     {0.0, 0.0, 1.0}, p);
    const double s = 1.5 * std::sin(a);
    expectNear(out.direction, {s, 0.0, std::sqrt(1.0 - s * s)}, 1e-12, "leaving at 20");
    EXPECT_EQ(out.insideCount, 0);
    EXPECT_EQ(out.refrIndex, 1.0f);

    // Leaving at 60 degrees: (1.5 sin 60)² > 1, mirrored, still inside
    out = refractRay(rayFrom({0, 0, 0}, {cos30, 0, sin30}, 1, 1.5f), 1.5, {0.0, 0.0, 1.0}, p);
    expectNear(out.direction, {cos30, 0.0, -sin30}, 1e-12, "total internal reflection");
    EXPECT_EQ(out.insideCount, 1);
    EXPECT_EQ(out.refrIndex, 1.5f);

    // An index below 1 can mirror on entering
    out = refractRay(rayFrom({0, 0, 0}, {cos30, 0, sin30}), 0.5, intoSurface, p);
    expectNear(out.direction, {cos30, 0.0, -sin30}, 1e-12, "mirrored on entering");
    EXPECT_EQ(out.insideCount, 0);
}

TEST(Refraction, NestedSolidsBendOnlyAtTheOutermostBoundary)
{
    const Vector3 p = {0.0, 0.0, 0.0};
    const Ray in = rayFrom(p, {0.3, 0.0, 1.0}, 1, 1.5f);
    const Vector3 d = in.direction;
    // Entering a second glass while inside the first: straight on, count 2
    Ray out = refractRay(in, 1.3, {0.0, 0.0, -1.0}, p);
    expectNear(out.direction, d, 0.0, "entering the inner solid");
    EXPECT_EQ(out.insideCount, 2);
    EXPECT_EQ(out.refrIndex, 1.5f);
    // Leaving the inner one: straight on, count 1, index 1.0
    out = refractRay(out, 1.3, {0.0, 0.0, 1.0}, p);
    expectNear(out.direction, d, 1e-15, "leaving the inner solid");
    EXPECT_EQ(out.insideCount, 1);
    EXPECT_EQ(out.refrIndex, 1.0f);
    // A leave that was never counted takes the count below 0
    out = refractRay(rayFrom(p, {1.0, 0.0, 0.0}), 1.5, {0.0, 0.0, 1.0}, p);
    EXPECT_EQ(out.insideCount, -1);
}

TEST(Camera, RaysThroughTheImagePlane)
{
    TestScene scene;
    // The centre, halves truncated, looks exactly along cameraForward
    Ray ray = makePrimaryRay(50, 50, 101, 101);
    expectNear(ray.direction, {0.0, 0.0, 1.0}, 0.0, "centre");
    EXPECT_EQ(ray.insideCount, 0);
    EXPECT_EQ(ray.refrIndex, 1.0f);

    // The top-left corner of a 100 x 100 picture: 50 pixels left and up at a
    // focal length of 480 pixels
    ray = makePrimaryRay(0, 0, 100, 100);
    const Vector3 want = unit({-50.0 / 480.0, 50.0 / 480.0, 1.0});
    expectNear(ray.direction, want, 1e-15, "corner");

    // A turned camera: right = z, up = y, forward = -x; scale 2 doubles the
    // focal length
    cameraPosition = {1.0, 2.0, 3.0};
    cameraRight = {0.0, 0.0, 1.0};
    cameraForward = {-1.0, 0.0, 0.0};
    renderScale = 2;
    ray = makePrimaryRay(300, 100, 200, 200);
    expectNear(ray.origin, {1.0, 2.0, 3.0}, 0.0, "origin");
    expectNear(ray.direction, unit({-1.0, 0.0, 200.0 / 960.0}), 1e-15, "turned");
    initCameraBasis();
    expectNear(cameraForward, {0.0, 0.0, 1.0}, 0.0, "basis");
}
