// What the tracer does with the classes that behave differently: the open
// tube and cone show and shadow with their inside, and a textured object
// shows its texture's colour but shadows with its own.
#include <gtest/gtest.h>

#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/noise.h"
#include "scene/solid_texture.h"
#include "scene/sphere.h"
#include "test_scene.h"
#include "tests/support/expanded_memory.h"
#include "tracer/render_work.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

TEST(OpenSurfaces, TheInsideOfATubeIsSeenWithTheNormalFacingTheRay)
{
    TestScene scene;
    // A tube along Y of radius 1 about the origin; the eye inside it
    Cylinder& tube = scene.add<Cylinder>(Vector3{0.0, 0.0, 0.0}, 1.0, 4.0, bytes(255, 255, 255));
    Vector3 point;
    Vector3 normal;
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, 0}, {0, 0, 1}), point, normal), &tube);
    EXPECT_NEAR(point.z, 1.0, 1e-12);
    EXPECT_NEAR(normal.z, -1.0, 1e-12); // turned towards the eye
    // From outside, the near wall is met first with its outward normal
    EXPECT_EQ(findNearestHit(rayFrom({0, 0, -5}, {0, 0, 1}), point, normal), &tube);
    EXPECT_NEAR(point.z, -1.0, 1e-12);
    EXPECT_NEAR(normal.z, -1.0, 1e-12);
    // Inside a glass the outward normal stays
    Ray inside = rayFrom({0, 0, 0}, {0, 0, 1});
    inside.insideCount = 1;
    findNearestHit(inside, point, normal);
    EXPECT_NEAR(normal.z, 1.0, 1e-12);
}

TEST(OpenSurfaces, TubesAndConesShadowWithTheirInside)
{
    TestScene scene;
    scene.add<Cylinder>(Vector3{0.0, 0.0, 0.0}, 1.0, 4.0, bytes(255, 255, 255));
    // From the axis to a light outside: the only hit leaves the tube
    const Vector3 f = shadowFilter({0, 0, 0}, {0, 0, 1}, {0, 0, 5});
    EXPECT_EQ(f.x + f.y + f.z, 0.0);

    TestScene coneScene;
    // A cone with its apex at y = 1 and its base circle at y = -1
    coneScene.add<Cone>(Vector3{0.0, 1.0, 0.0}, 1.0, 2.0, bytes(255, 255, 255));
    const Vector3 g = shadowFilter({0, -0.5, 0}, {0, 0, 1}, {0, -0.5, 5});
    EXPECT_EQ(g.x + g.y + g.z, 0.0);
    // A closed sphere around the point does not shadow it
    TestScene ballScene;
    ballScene.add<Sphere>(Vector3{0.0, 0.0, 0.0}, 1.0, bytes(255, 255, 255));
    const Vector3 h = shadowFilter({0, 0, 0}, {0, 0, 1}, {0, 0, 5});
    EXPECT_EQ(h.x + h.y + h.z, 3.0);
}

TEST(Textures, TheTextureColoursTheSurfaceAndTheOwnColourTheShadow)
{
    RenderLattice lattice;

    TestScene scene;
    ambientLevel = 1.0;
    Sphere& ball = scene.add<Sphere>(Vector3{0.0, 0.0, 5.0}, 1.0, bytes(10, 20, 30));
    // Shells about the hit point without turbulence: the even mix there
    SolidTexture texture(bytes(255, 0, 0), bytes(0, 0, 255), 1.0, 1.0, 0.0, TEXTURE_SPHERES);
    texture.position = {0.0, 0.0, 4.0};
    ball.texture = &texture;

    const Vector3 v = firstHitPixel(50, 50, 101, 101);
    EXPECT_NEAR(v.x, 0.5, 1e-9);
    EXPECT_NEAR(v.y, 0.0, 1e-9);
    EXPECT_NEAR(v.z, 0.5, 1e-9);
    const Vector3 traced = recursivePixel(50, 50, 101, 101);
    EXPECT_NEAR(traced.x, 0.5, 1e-9);

    // As a glass blocker the ball filters with its own colour bytes
    ball.transparency = 255;
    const Vector3 f = shadowFilter({0, 0, 0}, {0, 0, 1}, {0, 0, 10});
    EXPECT_NEAR(f.x, 10 / 255.0, 1e-15);
    EXPECT_NEAR(f.y, 20 / 255.0, 1e-15);
    EXPECT_NEAR(f.z, 30 / 255.0, 1e-15);
}
