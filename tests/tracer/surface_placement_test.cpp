// Scenes whose lights and eyes lie on the surfaces they light and look at,
// rendered by every renderer with the floating-point traps of LUMO on: a
// light at zero distance from a point gives it nothing, and nothing in the
// tracer divides by a vector that such a scene makes zero.

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/ellipse.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/sphere.h"
#include "scene/torus.h"
#include "test_scene.h"
#include "tests/support/fault_free.h"
#include "tracer/camera.h"
#include "tracer/render_work.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

namespace {

// Runs body in a child with LUMO's fatal handlers (traps on); the child's
// messages come back in the result's output.
template <typename Body> ChildResult inLumoChild(Body body)
{
    return runInChild([&] {
        installFatalHandlers();
        body();
        ::_exit(0);
    });
}

std::string describe(const ChildResult& child)
{
    return "status " + std::to_string(child.exitCode) + ", signal " + std::to_string(child.signal) +
           ": " + child.output;
}

// The scene of the report: a light on a plane facing the eye, seen from the
// start view of the modeller. The ray through the picture's centre meets the
// plane exactly at the light.
void buildLightOnPlane(TestScene& scene)
{
    scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, Vector3{0.0, 0.0, 0.0});
    scene.light({0.0, 0.0, 0.0}, bytes(255, 255, 255));
    cameraPosition = {0.0, 0.0, -100960 / 50000.0};
}

TEST(SurfacePlacement, ALightOnAPlaneGivesThePointUnderItNothing)
{
    TestScene scene;
    buildLightOnPlane(scene);
    // The centre ray meets the plane at the light itself
    Vector3 point;
    Vector3 normal;
    ASSERT_NE(findNearestHit(makePrimaryRay(50, 50, 100, 100), point, normal), nullptr);
    ASSERT_TRUE(point.x == 0.0 && point.y == 0.0 && point.z == 0.0);

    for (RendererKind kind : ALL_KINDS) {
        const ChildResult child = inLumoChild([&] {
            ScreenHost host;
            const RenderResult r = renderPicture(kind, 100, 100, host);
            // The light lies in the plane: it lights no point of it, the one
            // under it included, and the picture is the ambient light alone
            const uint16_t ambient = toSample(0.25);
            int wrong = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    for (int c = 0; c < 3; ++c)
                        wrong += sampleAt(r.bytes, 100, x, y, c) != ambient;
            if (r.bytes.size() != 4 + 6 * 100 * 100 || wrong != 0)
                writeOutput(std::to_string(wrong) + " samples are not the ambient level");
        });
        EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty())
            << kindName(kind) << ": " << describe(child);
    }
}

TEST(SurfacePlacement, ALightAtTheHitPointStillLightsFromElsewhere)
{
    TestScene scene;
    buildLightOnPlane(scene);
    // A second light in front of the plane lights the point as if the first
    // were not there
    scene.light({0.0, 0.0, -1.0}, bytes(255, 255, 255));
    Ray both = makePrimaryRay(50, 50, 100, 100);
    Vector3 point;
    Vector3 normal;
    PrimitiveBase* plane = findNearestHit(both, point, normal);
    ASSERT_NE(plane, nullptr);
    const ChildResult child = inLumoChild([&] {
        shadeLocal(both, normal, point, shadingOf(*plane, point));
        // Lit head on by the light in front (diffuse 1, highlight 0) plus
        // the ambient level
        if (both.colour.x != 1.0 + 0.25 || both.colour.y != 1.25 || both.colour.z != 1.25)
            writeOutput("colour " + std::to_string(both.colour.x));
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty()) << describe(child);
}

// The half vectors of the highlights when the light lies straight on along
// the ray, or along its mirror direction: no direction, so no highlight,
// while the diffuse light stays.
TEST(ZeroDirections, ALightAlongTheRayOrItsMirrorGivesNoHighlight)
{
    TestScene scene;
    const Vector3 up = {0.0, 1.0, 0.0};
    const Vector3 origin = {0.0, 0.0, 0.0};
    const Vector3 grey = {0.5, 0.5, 0.5};
    struct Case {
        const char* what;
        Vector3 direction; // of the ray that meets the point
        Vector3 light;
        double expected; // each channel
    } cases[] = {
        // Seen from below, lit from above straight along the ray: the
        // diffuse light of nl = 0.8, the ambient level, no highlight
        {"front", {0.6, 0.8, 0.0}, {3.0, 4.0, 0.0}, 0.5 * 0.8 + 0.25 * 0.5},
        // Lit from below along the mirror of the ray: the diffuse
        // transmission 0.8 · 0.5, no transmitted highlight
        {"back", {0.6, 0.8, 0.0}, {3.0, -4.0, 0.0}, 0.5 * (0.8 * 0.5) + 0.25 * 0.5},
    };
    for (const Case& c : cases) {
        lightList = nullptr;
        scene.light(c.light, bytes(255, 255, 255));
        const ChildResult child = inLumoChild([&] {
            Ray ray = rayFrom({-3.0, -4.0, 0.0}, c.direction);
            ray.direction = c.direction;
            shadeLocal(ray, up, origin, grey, 1.0, 1.0, 0.5, 0.5, 1, 1);
            if (std::fabs(ray.colour.x - c.expected) > 1e-12 || ray.colour.x != ray.colour.y)
                writeOutput("colour " + std::to_string(ray.colour.x));
        });
        EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty())
            << c.what << ": " << describe(child);
    }
}

TEST(ZeroDirections, RefractionIntoASolidOfIndexZeroReflects)
{
    const Vector3 into = {0.0, 0.0, -1.0};
    const Vector3 p = {0.0, 0.0, 1.0};
    const double s = std::sqrt(0.5);
    const ChildResult child = inLumoChild([&] {
        const Ray out = refractRay(rayFrom({0, 0, 0}, {s, 0.0, s}), 0.0, into, p);
        if (!(std::fabs(out.direction.x - s) < 1e-15 && std::fabs(out.direction.z + s) < 1e-15 &&
              out.insideCount == 0 && out.refrIndex == 1.0f))
            writeOutput("not a mirror ray");
        // Square on, too
        const Ray back = refractRay(rayFrom({0, 0, 0}, {0.0, 0.0, 1.0}), 0.0, into, p);
        if (!(back.direction.z == -1.0 && back.insideCount == 0))
            writeOutput("not straight back");
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty()) << describe(child);
}

TEST(ZeroDirections, ARaySquareOnGoesStraightOnWhateverTheRatioOfIndices)
{
    // Entering a solid of a tiny index, and leaving one of a huge index:
    // the bent direction's two parts cancel exactly
    const Vector3 into = {0.0, 0.0, -1.0};
    const Vector3 p = {0.0, 0.0, 1.0};
    const ChildResult child = inLumoChild([&] {
        const Ray in = refractRay(rayFrom({0, 0, 0}, {0.0, 0.0, 1.0}), 1e-20, into, p);
        if (!(in.direction.z == 1.0 && in.insideCount == 1 && in.refrIndex == 1e-20f))
            writeOutput("entering: " + std::to_string(in.direction.z));
        const Ray out =
            refractRay(rayFrom({0, 0, 0}, {0.0, 0.0, 1.0}, 1, 3e30f), 3e30f, {0.0, 0.0, 1.0}, p);
        if (!(out.direction.z == 1.0 && out.insideCount == 0 && out.refrIndex == 1.0f))
            writeOutput("leaving: " + std::to_string(out.direction.z));
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty()) << describe(child);
}

// A random placement of one scene: objects of one kind in random poses,
// materials that reflect and refract, the eye outside, on a surface or
// inside, and lights at the points the rays of the picture meet.
class PlacementCase {
public:
    enum class Kind { Sphere, Ellipse, Torus, Cone, Cylinder, Disk, Box, Plane, Polygon };
    static constexpr Kind KINDS[] = {Kind::Sphere, Kind::Ellipse,  Kind::Torus,
                                     Kind::Cone,   Kind::Cylinder, Kind::Disk,
                                     Kind::Box,    Kind::Plane,    Kind::Polygon};
    static const char* name(Kind kind)
    {
        static const char* const names[] = {"sphere", "ellipsoid", "torus", "cone",   "cylinder",
                                            "disk",   "box",       "plane", "polygon"};
        return names[static_cast<int>(kind)];
    }

    PlacementCase(Kind kind, unsigned seed) : kind(kind), rng(seed) {}

    // Builds the scene and places the eye and the lights.
    void build(TestScene& scene)
    {
        PrimitiveBase& main = addObject(scene, kind);
        addObject(scene, KINDS[pick(9)]);
        if (pick(2) == 0)
            dress(scene.add<Plane>(Vector3{0.0, 1.0, 0.0}, -1.5));
        placeEye(main);
        placeLights(scene, main);
    }

    static constexpr int16_t SIZE = 9;

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double grid(double step, int half) { return step * (pick(2 * half + 1) - half); }
    Vector3 gridPoint() { return {grid(0.25, 2), grid(0.25, 2), grid(0.25, 2)}; }
    double size() { return 0.25 * (1 + pick(4)); }

    // Axis-aligned poses meet rays square on; others at any angle.
    void pose(PrimitiveBase& object)
    {
        static const double angles[] = {0.0, std::numbers::pi / 2, 0.3, 1.1, std::numbers::pi};
        object.referencePoint = object.position;
        object.rotateX(angles[pick(5)]);
        object.rotateY(angles[pick(5)]);
        object.rotateZ(angles[pick(5)]);
        object.referencePoint = {0.0, 0.0, 0.0};
    }

    void dress(PrimitiveBase& object)
    {
        static const uint8_t levels[] = {0, 128, 255};
        static const float indices[] = {1.0f, 1.5f, 0.5f, 0.0f, 1e-20f, 3e30f, -1.5f};
        static const int16_t exponents[] = {0, 1, 2, 7, 40};
        object.reflection = levels[pick(3)];
        object.diffuse = levels[pick(3)];
        object.transparency = levels[pick(3)];
        object.translucency = levels[pick(3)];
        object.refrIndex = indices[pick(7)];
        object.specularExponent = exponents[pick(5)];
        object.transmitExponent = exponents[pick(5)];
        if (pick(3) == 0)
            object.flags |= FLAG_METALLIC;
        if (Colour* c = object.colour())
            *c = {static_cast<uint8_t>(pick(256)), static_cast<uint8_t>(pick(256)),
                  static_cast<uint8_t>(pick(256))};
    }

    PrimitiveBase& addObject(TestScene& scene, Kind k)
    {
        const Colour white = {255, 255, 255};
        const Vector3 c = gridPoint();
        PrimitiveBase* object = nullptr;
        switch (k) {
        case Kind::Sphere:
            object = &scene.add<Sphere>(c, size(), white);
            break;
        case Kind::Ellipse:
            object = &scene.add<Ellipse>(c, size(), size(), size(), white);
            break;
        case Kind::Torus:
            object = &scene.add<Torus>(c, 2 * size(), size() / 2, size() / 2, white);
            break;
        case Kind::Cone:
            if (pick(2) == 0)
                object = &scene.add<Cone>(c, size(), size(), white);
            else
                object = &scene.add<Cone>(c, size(), size() / 2, size(), white);
            break;
        case Kind::Cylinder:
            object = &scene.add<Cylinder>(c, size(), 2 * size(), white);
            break;
        case Kind::Disk:
            object = &scene.add<Disk>(Vector3{grid(1, 1), grid(1, 1), 1.0}, c, size());
            break;
        case Kind::Box:
            object = &scene.add<Box>(c, 2 * size(), 2 * size(), 2 * size(), white);
            break;
        case Kind::Plane:
            object = &scene.add<Plane>(Vector3{grid(1, 1), 1.0, grid(1, 1)}, c);
            break;
        case Kind::Polygon: {
            const Vector3 v[4] = {c, c + Vector3{size(), 0.0, 0.0},
                                  c + Vector3{size(), size(), 0.0}, c + Vector3{0.0, size(), 0.0}};
            object = &scene.add<Polygon>(static_cast<int16_t>(3 + pick(2)), v, white);
            break;
        }
        }
        pose(*object);
        dress(*object);
        return *object;
    }

    // A frame of the camera with `forward` as its viewing direction.
    static void aim(const Vector3& forward)
    {
        const Vector3 f = unit(forward);
        const Vector3 helper =
            std::fabs(f.y) < 0.9 ? Vector3{0.0, 1.0, 0.0} : Vector3{1.0, 0.0, 0.0};
        cameraForward = f;
        cameraRight = unit(cross(helper, f));
        cameraUp = cross(f, cameraRight);
    }

    void placeEye(PrimitiveBase& main)
    {
        // The eye back from the object, looking at its position
        const Vector3 axes[] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0.6, 0.0, -0.8}};
        const Vector3 from = main.position + 3.0 * axes[pick(4)];
        cameraPosition = from;
        aim(main.position - from);
        switch (pick(3)) {
        case 0:
            return;
        case 1: {
            // On the surface where a ray from there meets it, looking into
            // it, out of it or along it
            Vector3 point;
            Vector3 normal;
            if (findNearestHit(makePrimaryRay(SIZE / 2, SIZE / 2, SIZE, SIZE), point, normal) ==
                nullptr)
                return;
            cameraPosition = point;
            const Vector3 looks[] = {-normal, normal, cross(normal, cameraRight)};
            aim(looks[pick(3)]);
            return;
        }
        default:
            // Inside, at the object's own position
            cameraPosition = main.position;
            return;
        }
    }

    // Lights where the rays of the picture meet the scene: at the first
    // surface of some camera rays, at what their mirror and transmitted
    // rays meet, at the eye and inside the object.
    void placeLights(TestScene& scene, PrimitiveBase& main)
    {
        const Colour white = {255, 255, 255};
        const int at[][2] = {{SIZE / 2, SIZE / 2}, {0, 0}, {SIZE - 1, SIZE - 1}, {4, 0}};
        for (const auto& pixel : at) {
            Ray ray = makePrimaryRay(pixel[0], pixel[1], SIZE, SIZE);
            for (int depth = 0; depth < 3; ++depth) {
                Vector3 point;
                Vector3 normal;
                PrimitiveBase* object = findNearestHit(ray, point, normal);
                if (object == nullptr)
                    break;
                scene.light(point, white);
                // On along the way the tracer would go: the mirror ray
                // when there is one, else the transmitted ray
                const Vector3 d = ray.direction;
                if (dot(d, normal) < 0.0 && pick(2) == 0) {
                    Ray child;
                    child.origin = point;
                    child.direction = unit(d - 2.0 * dot(d, normal) * normal);
                    child.colour = {0.0, 0.0, 0.0};
                    child.insideCount = 0;
                    child.refrIndex = 1.0f;
                    ray = child;
                } else if (object->refrIndex != 0.0f) {
                    ray = refractRay(ray, object->refrIndex, normal, point);
                } else {
                    break;
                }
            }
        }
        if (pick(2) == 0)
            scene.light(cameraPosition, white);
        if (pick(2) == 0)
            scene.light(main.position, white);
    }

    Kind kind;
    std::mt19937 rng;
};

TEST(SurfacePlacement, RandomScenesRenderWithEveryRendererWithoutATrapOnAnyThread)
{
    for (PlacementCase::Kind kind : PlacementCase::KINDS) {
        for (unsigned seed = 0; seed < 12; ++seed) {
            const ChildResult child = inLumoChild([&] {
                TestScene scene;
                // A wide view for a small picture
                screenHeight = PlacementCase::SIZE;
                PlacementCase(kind, seed).build(scene);
                // On one thread and on three, with the same picture
                for (RendererKind renderer : ALL_KINDS) {
                    ScreenHost one;
                    ScreenHost three;
                    const RenderResult a =
                        renderPicture(renderer, PlacementCase::SIZE, PlacementCase::SIZE, one);
                    const RenderResult b = renderPicture(renderer, PlacementCase::SIZE,
                                                         PlacementCase::SIZE, three, true, 3);
                    if (a.bytes != b.bytes || one.pixels != three.pixels)
                        writeOutput(std::string(kindName(renderer)) + " differs on threads");
                }
                // No pixel colour is left undefined
                for (int y = 0; y < PlacementCase::SIZE; ++y) {
                    for (int x = 0; x < PlacementCase::SIZE; ++x) {
                        const Vector3 v =
                            superSamplePixel(x, y, PlacementCase::SIZE, PlacementCase::SIZE);
                        const Vector3 w =
                            firstHitPixel(x, y, PlacementCase::SIZE, PlacementCase::SIZE);
                        if (!std::isfinite(v.x + v.y + v.z) || !std::isfinite(w.x + w.y + w.z))
                            writeOutput("pixel " + std::to_string(x) + "," + std::to_string(y));
                    }
                }
            });
            EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty())
                << PlacementCase::name(kind) << ", seed " << seed << ": " << describe(child);
        }
    }
}

} // namespace
