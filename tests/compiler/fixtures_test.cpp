// World files end to end: each fixture proves one feature or ends one fault
// in a clean error.
#include <gtest/gtest.h>

#include "compiler_test_support.h"
#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/plane.h"
#include "scene/scene_store.h"
#include "scene/sphere.h"

#include <cmath>
#include <random>
#include <typeinfo>

namespace {

// The scene lives in globals that outlast a test, so it is freed after each one, also when an
// assertion ended the test early.
class Fixture : public ::testing::Test {
protected:
    void TearDown() override { clearScene(); }

    // Compiles the fixture `world`; `others` names the fixtures it includes, which must lie beside
    // it in the scratch folder.
    CompileRun run(const std::string& world, std::vector<std::string> others = {})
    {
        std::map<std::string, std::string> files{{world, fixtureText(world)}};
        for (const std::string& name : others)
            files[name] = fixtureText(name);
        return compileTexts(files, world);
    }
};

// Counts the objects in the list, lights included. primitiveCount leaves the light out, so the two
// differ in the tests below.
int count()
{
    int n = 0;
    for (PrimitiveBase* o = objectList; o; o = o->listNext)
        ++n;
    return n;
}

TEST_F(Fixture, RowOfSpheresIsScaledToUnitSize)
{
    CompileRun result = run("row_of_spheres.wld");
    ASSERT_EQ(result.compileResult, 0) << result.message;
    EXPECT_EQ(count(), 6);
    // Five of the six listed objects count as primitives; the sixth is the light.
    EXPECT_EQ(primitiveCount, 5);
    EXPECT_EQ(lightCount, 1);
    // New objects go to the head of the list, so the light, made last, comes first and the last
    // sphere is behind it.
    auto* last = dynamic_cast<Sphere*>(objectList->listNext);
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->position.x, 1.0);
    EXPECT_DOUBLE_EQ(last->radius, 0.1);
    // The light ends at 2.0, outside the range the spheres are scaled to, so it has no say in the
    // scale.
    EXPECT_DOUBLE_EQ(objectList->position.x, 2.0); // the light
}

TEST_F(Fixture, GroupedDefinition)
{
    CompileRun result = run("grouped_definition.wld");
    ASSERT_EQ(result.compileResult, 0) << result.message;
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(primitiveCount, 4);
    ASSERT_NE(sceneRoot->firstChild, nullptr);
    // Child bounds are also newest first: firstChild belongs to the second call and its sibling to
    // the first.
    Bound* first = sceneRoot->firstChild->nextSibling;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->boundingObject, nullptr);
    // The first call's objects moved up by 2; the highest box then stands at
    // 3, so everything is scaled by 1/3.
    EXPECT_DOUBLE_EQ(first->boundingObject->position.y, 2.0 / 3.0);
    // The moved group's first object sits at 3 and becomes 3/3 = 1. In the other group the same
    // object stayed at 1 and becomes 1/3.
    EXPECT_DOUBLE_EQ(first->objects->position.y, 1.0);
    EXPECT_DOUBLE_EQ(sceneRoot->firstChild->objects->position.y, 1.0 / 3.0);
}

TEST_F(Fixture, IncludedDefinitions)
{
    CompileRun result = run("included_parts.wld", {"parts.inc"});
    ASSERT_EQ(result.compileResult, 0) << result.message;
    ASSERT_EQ(count(), 2);
    auto* box = dynamic_cast<Box*>(objectList);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rgb.red, 127);
    EXPECT_EQ(box->rgb.green, 63);
    EXPECT_EQ(box->rgb.blue, 0);
}

TEST_F(Fixture, Materials)
{
    CompileRun result = run("materials.wld");
    ASSERT_EQ(result.compileResult, 0) << result.message;
    EXPECT_DOUBLE_EQ(ambientLevel, 0.4);
    ASSERT_EQ(count(), 4);
    // The list runs backwards through the file: the light, then polygon, disk and plane.
    PrimitiveBase* polygon = objectList->listNext;
    EXPECT_FLOAT_EQ(polygon->refrIndex, 1.5f);
    auto* disk = dynamic_cast<Disk*>(polygon->listNext);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->rgb.red, 254);
    EXPECT_EQ(disk->rgb.green, 1);
    EXPECT_EQ(disk->rgb.blue, 127);
    auto* plane = dynamic_cast<Plane*>(disk->listNext);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->reflection, 127);
    EXPECT_EQ(plane->specularExponent, 20);
    EXPECT_EQ(plane->specBrightness, 127);
    // Compares the whole flag word, so a stray second flag fails too.
    EXPECT_EQ(plane->flags, FLAG_METALLIC);
    // The plane is put into the preview with an empty mesh; the light is not.
    EXPECT_EQ(primitiveCount, 3);
}

TEST_F(Fixture, HostileInputsEndInCleanErrors)
{
    // Exactly one of `box` and `message` is set in a row, and it tells which pass has to refuse
    // the file.
    struct Case {
        const char* file;
        const char* box;     // the pre-compile pass's box, or null
        const char* message; // the compile pass's message, or null
    } cases[] = {
        {"hostile_stray_brace.wld",
         "Error in line 2 of file hostile_stray_brace.wld: Symbol } is undefined.", nullptr},
        {"hostile_endless_loop.wld",
         "Error in line 3 of file hostile_endless_loop.wld: No more than 1000 iterations allowed "
         "in a For loop.",
         nullptr},
        {"hostile_mutual_recursion.wld",
         "Error in line 3 of file hostile_mutual_recursion.wld: Definition calls and FOR loops "
         "nested too deeply.",
         nullptr},
        {"hostile_self_value.wld",
         "Error in line 2 of file hostile_self_value.wld: Symbols or expressions nested too "
         "deeply.",
         nullptr},
        {"hostile_division.wld",
         "Error in line 2 of file hostile_division.wld: Division by zero in expression.", nullptr},
        {"hostile_unclosed_define.wld",
         "Error in line 2 of file hostile_unclosed_define.wld: Definition has no { before its "
         "body.",
         nullptr},
        {"hostile_deep_groups.wld", nullptr, "Groups nested too deeply in the statement file."},
        {"hostile_many_numbers.wld", nullptr, "Too many arguments to symbol."},
        {"hostile_degenerate_plane.wld", nullptr, "Coincident or collinear points for PLANE."},
        {"hostile_modifier_first.wld", nullptr, "Modifier before any object."},
    };
    for (const Case& c : cases) {
        CompileRun result = run(c.file);
        if (c.box) {
            // After this failure compileTexts skips the compile pass, so compileResult keeps its
            // initial 0 and says nothing; only the box is compared.
            EXPECT_EQ(result.precompileResult, -1) << c.file;
            EXPECT_EQ(result.boxes, std::vector<std::string>{c.box}) << c.file;
        } else {
            // The fault has to get through the first pass untouched, or the second pass would not
            // be the one tested.
            EXPECT_EQ(result.precompileResult, 0) << c.file;
            EXPECT_EQ(result.compileResult, -1) << c.file;
            EXPECT_EQ(result.message, c.message) << c.file;
        }
        // TearDown runs only once, after the last row. Objects made before a failure must not
        // reach the next row's scene.
        clearScene();
    }
}

TEST_F(Fixture, UnbalancedBodyStillCompiles)
{
    CompileRun result = run("hostile_unbalanced_body.wld");
    EXPECT_EQ(result.precompileResult, 0);
    EXPECT_EQ(result.compileResult, 0) << result.message;
    EXPECT_EQ(count(), 2);
}

// The caps of every closed form close it, however it is turned: a ray from
// inside, in any direction, meets the body or one of its caps ahead.
TEST_F(Fixture, ClosedFormsAreClosed)
{
    CompileRun result = run("closed_forms.wld");
    ASSERT_EQ(result.compileResult, 0) << result.message;
    // A fixed seed keeps the directions the same from run to run, so a failure can be repeated.
    std::mt19937 random(7);
    // Three independent normal values, scaled to length 1, give directions spread evenly over the
    // sphere. Uniform values from a cube would favour its corners.
    std::normal_distribution<double> gauss;
    int sets = 0;
    for (PrimitiveBase* o = objectList; o; o = o->listNext) {
        auto* cone = dynamic_cast<Cone*>(o);
        // Disks and other objects do not start a set; disks are picked up below as caps of the
        // body before them.
        if (!cone && !dynamic_cast<Cylinder*>(o))
            continue;
        // The body, then its caps: the run one statement made
        std::vector<PrimitiveBase*> parts{o};
        // The run ends at the first object that is not a disk. A free-standing disk right behind a
        // closed form would be taken for one of its caps.
        for (PrimitiveBase* d = o->listNext; d && dynamic_cast<Disk*>(d); d = d->listNext)
            parts.push_back(d);
        // At least one cap must follow the body, or the form is open.
        ASSERT_GE(parts.size(), 2u);
        // The middle of the body: a cylinder's centre, or half way from a
        // cone's base to its top circle
        Vector3 inside = cone ? cone->position + cone->rows[1] * (0.5 * (cone->height - cone->cut))
                              : o->position;
        ++sets;
        for (int i = 0; i < 300; ++i) {
            Vector3 d = {gauss(random), gauss(random), gauss(random)};
            d = d / std::sqrt(dot(d, d));
            const ShadowRay ray = {inside, d};
            bool met = false;
            for (PrimitiveBase* part : parts) {
                double t1 = 0, t2 = 0;
                Vector3 n1{}, n2{};
                const int16_t flags = part->intersect(ray, t1, t2, n1, n2);
                // One hit on any part is enough, and either hit bit counts, since a ray from
                // inside may report its way out as the first or the second hit.
                met = met || (flags & (HIT_FIRST | HIT_SECOND)) != 0;
            }
            EXPECT_TRUE(met) << typeid(*o).name() << " set " << sets << " escapes along (" << d.x
                             << ", " << d.y << ", " << d.z << ")";
        }
    }
    // Without this count the test would pass if the loop found no closed form at all.
    EXPECT_EQ(sets, 10);
}

} // namespace
