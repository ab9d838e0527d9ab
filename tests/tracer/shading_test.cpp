// Local shading against colours worked out by hand for one surface point:
// P = (0, 0, 0) facing -z, seen along +z, a light at distance 5 in the
// direction (0, 0.6, -0.8) (front) or (0, 0.6, 0.8) (behind). Then
// nl = 0.8 and the half vector gives (normal · H)² = 0.9 exactly enough that
// the highlight of exponent 2 is 0.9.
#include <gtest/gtest.h>

#include "scene/sphere.h"
#include "test_scene.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

namespace {

const Vector3 P = {0.0, 0.0, 0.0};
const Vector3 N = {0.0, 0.0, -1.0};
const Vector3 FRONT_LIGHT = {0.0, 3.0, -4.0};
const Vector3 BACK_LIGHT = {0.0, 3.0, 4.0};
const Vector3 OBJECT = {1.0, 0.5, 0.25};
constexpr double DIFFUSE = 0.5;
// Light bytes whose products with 0.9 lie well inside a whole step.
const Colour LIGHT = {201, 111, 31};

Ray viewRay()
{
    Ray ray;
    ray.origin = {0.0, 0.0, -2.0};
    ray.direction = {0.0, 0.0, 1.0};
    ray.colour = {7.0, 7.0, 7.0};
    ray.insideCount = 0;
    ray.refrIndex = 1.0f;
    return ray;
}

Vector3 ambient()
{
    return {0.25 * DIFFUSE * 1.0, 0.25 * DIFFUSE * 0.5, 0.25 * DIFFUSE * 0.25};
}

Vector3 shade(double highlight, double signedTransparency, double translucency, Ray ray = viewRay())
{
    shadeLocal(ray, N, P, OBJECT, DIFFUSE, highlight, signedTransparency, translucency, 2, 2);
    return ray.colour;
}

void expectColour(const Vector3& got, const Vector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

} // namespace

TEST(Shading, NoLightsLeaveOnlyTheAmbientTerm)
{
    TestScene scene;
    expectColour(shade(1.0, 0.0, 0.0), ambient(), "no lights");
    // ambientLevel is read at every call
    ambientLevel = 0.5;
    expectColour(shade(1.0, 0.0, 0.0), ambient() * 2.0, "ambient 0.5");
}

TEST(Shading, HighlightsByMaterial)
{
    TestScene scene;
    scene.light(FRONT_LIGHT, LIGHT);
    const Vector3 lc = {201 / 255.0, 111 / 255.0, 31 / 255.0};
    // Diffuse part colour · LC · diffuse · nl
    const Vector3 diffusePart = {1.0 * lc.x * 0.4, 0.5 * lc.y * 0.4, 0.25 * lc.z * 0.4};
    // Light-coloured highlight in whole byte steps: trunc(201 · 0.9) = 180 ...
    const Vector3 lightHighlight = {180 / 255.0, 99 / 255.0, 27 / 255.0};
    // Object-coloured highlight: colour · LC · s
    const Vector3 tintedHighlight = {1.0 * lc.x * 0.9, 0.5 * lc.y * 0.9, 0.25 * lc.z * 0.9};

    struct Case {
        const char* what;
        double signedTransparency;
        Vector3 highlight;
    } cases[] = {
        {"opaque, not metallic", -0.0, lightHighlight},
        {"opaque, metallic", 0.0, lightHighlight},
        {"transparent, metallic", 0.5, lightHighlight},
        {"transparent, not metallic", -0.5, tintedHighlight},
    };
    for (const Case& c : cases)
        expectColour(shade(1.0, c.signedTransparency, 0.0), diffusePart + c.highlight + ambient(),
                     c.what);
}

TEST(Shading, BrightHighlightIsNotWrapped)
{
    TestScene scene;
    scene.light(FRONT_LIGHT, LIGHT);
    // highlight 2 (SPECBRIGHTNESS 128 on a full reflection): s = 1.8 and
    // trunc(201 · 1.8) = 361, above a byte
    const Vector3 got = shade(2.0, 0.0, 0.0);
    EXPECT_NEAR(got.x, 1.0 * (201 / 255.0) * 0.4 + 361 / 255.0 + 0.125, 1e-12);
    EXPECT_NEAR(got.y, 0.5 * (111 / 255.0) * 0.4 + 199 / 255.0 + 0.0625, 1e-12);
    EXPECT_NEAR(got.z, 0.25 * (31 / 255.0) * 0.4 + 55 / 255.0 + 0.03125, 1e-12);
}

TEST(Shading, BackLightGivesOnlyTheTransmittedTerms)
{
    TestScene scene;
    scene.light(BACK_LIGHT, LIGHT);
    const Vector3 lc = {201 / 255.0, 111 / 255.0, 31 / 255.0};
    // pow(-(normal · H), 2) · t + (-nl) · translucency = 0.9 · 0.5 + 0.8 · 0.25
    const double through = 0.65;
    expectColour(shade(1.0, -0.5, 0.25),
                 Vector3{lc.x * through, 0.5 * lc.y * through, 0.25 * lc.z * through} + ambient(),
                 "glass lit from behind");
    expectColour(shade(1.0, 0.0, 0.0), ambient(), "opaque lit from behind");
}

TEST(Shading, InsideASolidTheRayKeepsItsColour)
{
    TestScene scene;
    scene.light(FRONT_LIGHT, LIGHT);
    Ray ray = viewRay();
    ray.insideCount = 1;
    expectColour(shade(1.0, 0.0, 0.0, ray), {7.0, 7.0, 7.0}, "inside");
}

TEST(Shading, BlockersFilterTheLight)
{
    const Vector3 lc = {201 / 255.0, 111 / 255.0, 31 / 255.0};
    const Vector3 lit = Vector3{1.0 * lc.x * 0.4, 0.5 * lc.y * 0.4, 0.25 * lc.z * 0.4} +
                        Vector3{180 / 255.0, 99 / 255.0, 27 / 255.0};
    // A small sphere halfway to the light
    const Vector3 between = {0.0, 1.5, -2.0};

    {
        TestScene scene;
        scene.light(FRONT_LIGHT, LIGHT);
        scene.add<Sphere>(between, 0.5, bytes(255, 255, 255));
        expectColour(shade(1.0, 0.0, 0.0), ambient(), "opaque blocker");
    }
    {
        TestScene scene;
        scene.light(FRONT_LIGHT, LIGHT);
        Sphere& glass = scene.add<Sphere>(between, 0.5, bytes(255, 102, 51));
        glass.transparency = 102; // 0.4
        glass.translucency = 51;  // 0.2, of which half passes
        const double pass = 102 / 255.0 + (51 / 255.0) / 2.0;
        const Vector3 f = {pass * 1.0, pass * (102 / 255.0), pass * (51 / 255.0)};
        expectColour(shade(1.0, 0.0, 0.0), mul(lit, f) + ambient(), "transparent blocker");
        // The same blocker behind the light does nothing
        glass.position = {0.0, 6.0, -8.0};
        expectColour(shade(1.0, 0.0, 0.0), lit + ambient(), "blocker beyond the light");
    }
    {
        // A black glass filters everything away
        TestScene scene;
        scene.light(FRONT_LIGHT, LIGHT);
        Sphere& glass = scene.add<Sphere>(between, 0.5, bytes(0, 0, 0));
        glass.transparency = 255;
        expectColour(shade(1.0, 0.0, 0.0), ambient(), "black glass");
    }
}

TEST(ShadowFilter, MissedBoundsAreSkippedAndSiblingsMultiply)
{
    TestScene scene;
    const Vector3 between = {0.0, 1.5, -2.0};
    // A node whose bounding sphere the shadow ray misses hides an opaque
    // blocker that lies right on the ray
    Bound& hidden = scene.child(scene.root());
    scene.bound<Sphere>(hidden, Vector3{5.0, 5.0, 5.0}, 0.1, bytes(255, 255, 255));
    scene.add<Sphere>(hidden, between, 0.5, bytes(255, 255, 255));
    // Two glass spheres in sibling nodes filter one after the other
    Bound& first = scene.sibling(hidden);
    scene.add<Sphere>(first, Vector3{0.0, 0.9, -1.2}, 0.2, bytes(255, 255, 255)).transparency = 128;
    Bound& second = scene.sibling(hidden);
    scene.add<Sphere>(second, Vector3{0.0, 2.1, -2.8}, 0.2, bytes(255, 255, 255)).transparency = 64;

    const Vector3 f = shadowFilter(P, Vector3{0.0, 0.6, -0.8}, FRONT_LIGHT);
    const double want = (128 / 255.0) * (64 / 255.0);
    EXPECT_NEAR(f.x, want, 1e-15);
    EXPECT_NEAR(f.y, want, 1e-15);
    EXPECT_NEAR(f.z, want, 1e-15);
}

TEST(ShadowFilter, LeavingASolidDoesNotShadow)
{
    TestScene scene;
    // The point lies inside an opaque sphere: the shadow ray only leaves it
    scene.add<Sphere>(Vector3{0.0, 0.0, 0.0}, 2.0, bytes(255, 255, 255));
    const Vector3 f = shadowFilter(P, Vector3{0.0, 0.6, -0.8}, FRONT_LIGHT);
    EXPECT_EQ(f.x, 1.0);
    EXPECT_EQ(f.y, 1.0);
    EXPECT_EQ(f.z, 1.0);
}

TEST(ShadowFilter, WithoutASceneTreeLightsAreUnfiltered)
{
    TestScene scene;
    sceneRoot = nullptr;
    const Vector3 f = shadowFilter(P, Vector3{0.0, 0.6, -0.8}, FRONT_LIGHT);
    EXPECT_EQ(f.x + f.y + f.z, 3.0);
}
