// The compile pass and the scene store: statement files in, scene globals out.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "compiler/compile_pass.h"
#include "compiler/keyword_handlers.h"
#include "compiler_test_support.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "scene/box.h"
#include "scene/disk.h"
#include "scene/light_source.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/scene_store.h"
#include "scene/sphere.h"

namespace {

// The scene lives in globals that outlast a test, so it is freed after each one, also when an
// ASSERT has ended the test early.
class CompilePass : public ::testing::Test {
protected:
    void TearDown() override { clearScene(); }
};

// Copies objectList into a vector in list order, newest first. Indices in the tests therefore
// count back from the end of the statement text: [0] is the object made last, back() the one made
// first.
std::vector<PrimitiveBase*> objects()
{
    std::vector<PrimitiveBase*> list;
    for (PrimitiveBase* o = objectList; o; o = o->listNext)
        list.push_back(o);
    return list;
}

// Follows boundNext rather than listNext, so it gives the objects held by this node alone, not
// those of its child groups or its bounding object. A null node gives an empty vector.
std::vector<PrimitiveBase*> boundObjects(Bound* node)
{
    std::vector<PrimitiveBase*> list;
    for (PrimitiveBase* o = node ? node->objects : nullptr; o; o = o->boundNext)
        list.push_back(o);
    return list;
}

// Null when the object is of another type, so the result serves both as a type check and as access
// to the members of the derived class.
template <typename T> T* as(PrimitiveBase* o)
{
    return dynamic_cast<T*>(o);
}

// Runs one short statement text per row and checks the result, the message and the number of
// objects. The rows also fix which counts are valid: PLANE takes 4, 6 or 9 numbers, DISK 5 or 7,
// POLYGON whole triples from 9 up, while the FLIP modifiers accept any count tried here. A
// bounding keyword reports under the name of its plain shape, such as SPHERE for BOUNDINGSPHERE.
TEST_F(CompilePass, ArgumentCountsAndMessages)
{
    struct Case {
        const char* statement;
        const char* message; // null: accepted
        // Compared only for accepted rows; a row with a message expects an empty list whatever
        // number stands here.
        int objects;
    } cases[] = {
        {"LIGHT 1,2,3,1,1,1", nullptr, 1},
        {"LIGHT 1,2,3", "Six arguments needed for LIGHT.", 0},
        {"SPHERE 0,0,0,1", nullptr, 1},
        {"SPHERE 0,0,0", "Four arguments needed for SPHERE.", 0},
        {"BOUNDINGSPHERE 0,0,0", "Four arguments needed for SPHERE.", 0},
        {"ELLIPSOID 0,0,0,1,1", "Six arguments needed for ELLIPSE.", 0},
        {"BOUNDINGELLIPSOID 0,0,0", "Six arguments needed for ELLIPSE.", 0},
        {"POLYGON 0,0,0,1,0,0,0,1,0", nullptr, 1},
        {"POLYGON 0,0,0,1,0,0,0,1", "Wrong number of arguments for POLYGON.", 0},
        {"POLYGON 0,0,0,1,0,0,0,1,0,1", "Wrong number of arguments for POLYGON.", 0},
        {"POLYGON 0,0,0,1,0,0", "Wrong number of arguments for POLYGON.", 0},
        {"CYLINDER 0,0,0,1", "Wrong number of arguments for CYLINDER.", 0},
        {"BOUNDINGCYLINDER 1,2,3,4,5,6,7,8,9", "Wrong number of arguments for CYLINDER.", 0},
        {"CLOSEDCYLINDER 1,2,3,4,5,6,7,8", "Wrong number of arguments for CLOSEDCYLINDER.", 0},
        {"CONE 1,2,3,4,5,6,7", "Wrong number of arguments for CONE.", 0},
        {"CLOSEDCONE 1,2,3,4", "Wrong number of arguments for CLOSEDCONE.", 0},
        {"PLANE 0,1,0,2", nullptr, 1},
        {"PLANE 0,1,0,2,3,4", nullptr, 1},
        {"PLANE 0,0,0,1,0,0,0,1,0", nullptr, 1},
        {"PLANE 0,1,0,2,3", "Wrong number of arguments for PLANE.", 0},
        {"DISK 0,0,0,1,2", nullptr, 1},
        {"DISK 0,1,0,0,0,0,1", nullptr, 1},
        {"DISK 0,1,0,0,0,0", "Wrong number of arguments for DISK.", 0},
        {"TORUS 0,0,0,1,1", "Six arguments needed for TORUS.", 0},
        {"BOX 1,2,3", nullptr, 1},
        {"BOX 0,0,0,1,2,3", nullptr, 1},
        {"BOUNDINGBOX 1,2", "Wrong number of arguments for BOX.", 0},
        {"AMBIENT 0.5", nullptr, 0},
        {"AMBIENT", "One argument needed for AMBIENT.", 0},
        {"BOX 1,1,1\n[MOVE 1,2]", "Three arguments needed for MOVE.", 1},
        {"BOX 1,1,1\n[ROTATEX]", "One argument needed for ROTATEX.", 1},
        {"BOX 1,1,1\n[ROTATEY 1,2]", "One argument needed for ROTATEY.", 1},
        {"BOX 1,1,1\n[ROTATEZ]", "One argument needed for ROTATEZ.", 1},
        {"BOX 1,1,1\n[SCALE]", "One argument needed for SCALE.", 1},
        {"BOX 1,1,1\n[FLIPX 1,2,3]", nullptr, 1},
        {"BOX 1,1,1\n[FLIPY]", nullptr, 1},
        {"BOX 1,1,1\n[FLIPZ 4]", nullptr, 1},
        {"BOX 1,1,1\n[COLOUR 1]", "Three arguments needed for COLOUR.", 1},
        {"BOX 1,1,1\n[SPECULARITY]", "One argument needed for SPECULARITY.", 1},
        {"BOX 1,1,1\n[ATTRIBUTES 1,2,3]", "Four argument needed for ATTRIBUTES.", 1},
        {"BOX 1,1,1\n[REFERENCE 1]", "Three arguments needed for REFERENCE.", 1},
        {"BOX 1,1,1\n[REFRINDEX]", "One argument needed for REFRINDEX.", 1},
        {"BOX 1,1,1\n[SOLIDTEXTURE 1,2,3]", "Wrong number of arguments for SOLIDTEXTURE.", 1},
        {"BOX 1,1,1\n[TRANSPARENCY]", "One argument needed for TRANSPARENCY.", 1},
        {"BOX 1,1,1\n[SPECBRIGHTNESS]", "One argument needed for SPECBRIGHTNESS.", 1},
        {"BOX 1,1,1\n[METALLIC 1]", "No arguments needed for METALLIC.", 1},
        {"PLANE 0,0,0,1", "Zero normal for PLANE.", 0},
        {"PLANE 0,0,0,1,2,3", "Zero normal for PLANE.", 0},
        {"PLANE 0,0,0,1,1,1,2,2,2", "Coincident or collinear points for PLANE.", 0},
        {"PLANE 1,0,0,1,0,0,0,1,0", "Coincident or collinear points for PLANE.", 0},
        {"DISK 0,0,0,0,0,0,1", "Zero normal for DISK.", 0},
        {"DISK 0,0,0,1,0", "Zero semi-axis for DISK.", 0},
        {"POLYGON 0,0,0,0,0,0,1,1,0", "Coincident neighbouring vertices for POLYGON.", 0},
        {"POLYGON 0,0,0,1,1,1,2,2,2,3,3,3", "Collinear vertices for POLYGON.", 0},
        {"ELLIPSOID 0,0,0,1,0,1", "Zero semi-axis for ELLIPSOID.", 0},
        {"CYLINDER 0,0,0,1,0,2", "Zero semi-axis for CYLINDER.", 0},
        {"CYLINDER 1,1,1,1,1,1,2", "Coincident end points for CYLINDER.", 0},
        {"CLOSEDCYLINDER 1,1,1,1,1,1,2", "Coincident end points for CLOSEDCYLINDER.", 0},
        {"CLOSEDCONE 1,1,1,1,1,1,2,1", "Coincident end points for CLOSEDCONE.", 0},
        // Shapes the ray test or the preview would divide by zero for
        {"CYLINDER 0,0,1,0,1", "Zero radius for CYLINDER.", 0},
        {"CLOSEDCYLINDER 0,0,0,0,1,0,0", "Zero radius for CLOSEDCYLINDER.", 0},
        {"CONE 0,0,1,1,0", "Zero height for CONE.", 0},
        {"CLOSEDCONE 0,0,1,1,0.5,0", "Zero height for CLOSEDCONE.", 0},
        {"CONE 0,0,1,0,0,2", "Zero radii for CONE.", 0},
        {"CLOSEDCONE 0,0,0,0,1,0,0,0", "Zero radii for CLOSEDCONE.", 0},
        {"TORUS 0,0,1,1,0,0.3", "Zero semi-axis for TORUS.", 0},
        {"TORUS 0,0,1,1,0.3,0", "Zero semi-axis for TORUS.", 0},
        {"BOX 1,1,1\n[SCALE 0]", "Zero factor for SCALE.", 1},
        {"SPHERE 0,0,1,0", "Zero radius for SPHERE.", 0},
        {"BOUNDINGSPHERE 0,0,1,0", "Zero radius for SPHERE.", 0},
        {"BOX 1,1,1\n[SOLIDTEXTURE 1,0,0,0,0,1,1\nSCALE 0]", "Zero factor for SCALE.", 2},
        // Degenerate but sound: a pointed line, equal radii, a ring of radius 0
        {"CONE 0,0,1,0,1", nullptr, 1},
        {"CONE 0,0,1,1,1,1", nullptr, 1},
        {"CONE 0,0,0,0,1,0,0,1", nullptr, 1},
        {"TORUS 0,0,1,0,0.3,0.3", nullptr, 1},
        {"BOX 1,1,1\n[SOLIDTEXTURE 1,0,0,0,0,1,0]", "Zero wavelength for SOLIDTEXTURE.", 1},
        {"BOX 1,1,1\n[SOLIDTEXTURE 1,0,0,0,0,1,1,0,1,1]", "Zero turbulence scale for SOLIDTEXTURE.",
         1},
    };
    for (const Case& c : cases) {
        CompileRun run = compileText(c.statement);
        // These faults belong to the compile pass, so the text must get through the precompile
        // first; otherwise the compile result below would say nothing about the row.
        ASSERT_EQ(run.precompileResult, 0) << c.statement;
        if (c.message) {
            EXPECT_EQ(run.compileResult, -1) << c.statement;
            EXPECT_EQ(run.message, c.message) << c.statement;
        } else {
            EXPECT_EQ(run.compileResult, 0) << c.statement << ": " << run.message;
        }
        // A pass that fails keeps none of the objects it made: unscaled, they
        // may hold the very numbers it refused
        EXPECT_EQ(objects().size(), c.message ? 0u : static_cast<size_t>(c.objects)) << c.statement;
        // Lets the next row start from an empty scene, so that its object count is its own.
        clearScene();
    }
}

// Contrasts two conversions to a byte: colourByte keeps the low 8 bits of the scaled value, while
// ATTRIBUTES limits it to 0 .. 255. The value 2 thus becomes 254 in the first and 255 in the
// second.
TEST_F(CompilePass, ColourBytesWrapAndAttributesConvert)
{
    // The value is multiplied by 255, cut towards zero and wrapped: 2 gives 510, which is 254
    // modulo 256; -1 gives -255, which is 1; 0.5 gives 127.5 and so 127. A value far outside the
    // integer range, such as 1e300, gives 0.
    struct Case {
        double value;
        uint8_t byte;
    } cases[] = {{2, 254}, {-1, 1}, {0, 0}, {1, 255}, {0.5, 127}, {1e300, 0}, {-0.001, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(colourByte(c.value), c.byte) << c.value;

    // Three boxes: the first takes five modifiers from one bracket, the second ATTRIBUTES values
    // on and beyond the limits, the third a SPECULARITY too large for 16 bits.
    CompileRun run =
        compileText("BOX 1,1,1\n[\nATTRIBUTES 0.5,0.5,0.5,0.5\nSPECULARITY 7.9\nTRANSPARENCY 3.5\n"
                    "REFRINDEX 1.33\nMETALLIC\n]\nBOX 1,1,1 [ATTRIBUTES "
                    "2,-1,1000000000,1]\n"
                    "BOX 1,1,1 [SPECULARITY 1000000000]");
    ASSERT_EQ(run.precompileResult, 0) << (run.boxes.empty() ? "" : run.boxes[0]);
    ASSERT_EQ(run.compileResult, 0) << run.message;
    ASSERT_EQ(objects().size(), 3u);
    std::vector<PrimitiveBase*> list = objects();
    // The box made first is last in the list. Its exponents show that fractions are cut, not
    // rounded: 7.9 is stored as 7 and 3.5 as 3.
    PrimitiveBase* first = list.back();
    EXPECT_EQ(first->reflection, 127);
    EXPECT_EQ(first->diffuse, 127);
    EXPECT_EQ(first->transparency, 127);
    EXPECT_EQ(first->translucency, 127);
    EXPECT_EQ(first->specularExponent, 7);
    EXPECT_EQ(first->transmitExponent, 3);
    EXPECT_FLOAT_EQ(first->refrIndex, 1.33f);
    EXPECT_EQ(first->flags, FLAG_METALLIC);
    PrimitiveBase* clamped = list[1];
    EXPECT_EQ(clamped->reflection, 255);
    EXPECT_EQ(clamped->diffuse, 0);
    EXPECT_EQ(clamped->transparency, 255);
    // An exponent of 1000000000 stops at 32767 instead of wrapping.
    EXPECT_EQ(list[0]->specularExponent, INT16_MAX);
}

TEST_F(CompilePass, SpecBrightnessAndAmbient)
{
    // The expected bytes are 255 divided by the value, cut to an integer and held within 1 .. 255:
    // 2 gives 127, 0.5 would give 510 and stops at 255, 300 would give 0 and is raised to 1.
    struct Case {
        const char* value;
        uint8_t brightness;
    } cases[] = {{"0.5", 255}, {"1", 255}, {"2", 127}, {"300", 1}, {"255", 1}};
    for (const Case& c : cases) {
        CompileRun run =
            compileText(std::string("SPHERE 0,0,0,1 [SPECBRIGHTNESS ") + c.value + "]");
        ASSERT_EQ(run.compileResult, 0) << c.value;
        EXPECT_EQ(objectList->specBrightness, c.brightness) << c.value;
        clearScene();
    }
    // AMBIENT is limited to 0 .. 1 and makes no object, so the list stays empty after it.
    CompileRun high = compileText("AMBIENT 2");
    EXPECT_EQ(ambientLevel, 1.0);
    EXPECT_EQ(objectList, nullptr);
    CompileRun low = compileText("AMBIENT -1");
    EXPECT_EQ(ambientLevel, 0.0);
    // Has to follow a run that left another level behind: the 0.0 from AMBIENT -1 must not carry
    // over into a text without an AMBIENT statement.
    CompileRun none = compileText("SPHERE 0,0,0,1");
    EXPECT_EQ(ambientLevel, DEFAULT_AMBIENT);
}

TEST_F(CompilePass, ListsTreeAndModifierTargets)
{
    // Statement order gives the list indices in reverse: the first light is [8], the first PAIR
    // call [7] to [5] (bounding sphere, sphere, box), the second call [4] to [2], the last sphere
    // [1] and the last light [0].
    CompileRun run = compileText(
        "DEFINE PAIR X {\nBOUNDINGSPHERE X,0,0,3\nSPHERE X,0,0,1\nBOX X,0,0,1,1,1\n}\n"
        "LIGHT 0,10,0,1,1,1\nPAIR 2\n[MOVE 0,2,0]\nPAIR -2\nSPHERE 0,0,0,0.5 [COLOUR 1,0,0]\n"
        "LIGHT 0,-10,0,1,1,1\n");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    // Fatal, because the fixed indices below would run past the end of a shorter list.
    ASSERT_EQ(list.size(), 9u);
    // Newest first.
    EXPECT_TRUE(as<LightSource>(list[0]));
    EXPECT_TRUE(as<Sphere>(list[1]));
    EXPECT_TRUE(as<Box>(list[2]));
    EXPECT_TRUE(as<LightSource>(list[8]));
    ASSERT_NE(lightList, nullptr);
    EXPECT_EQ(lightList, list[0]);
    EXPECT_EQ(lightList->nextLight, list[8]);
    EXPECT_EQ(lightList->nextLight->nextLight, nullptr);

    // The root holds the last sphere; the two calls are its children, newest
    // first, each with its bounding sphere and its objects newest first.
    EXPECT_EQ(boundObjects(sceneRoot), (std::vector<PrimitiveBase*>{list[1]}));
    // Children are linked newest first, so the root's first child is the later call, PAIR -2, and
    // its sibling the earlier one.
    Bound* second = sceneRoot->firstChild;
    ASSERT_NE(second, nullptr);
    Bound* first = second->nextSibling;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nextSibling, nullptr);
    // The bounding sphere [4] is reached through boundingObject only and is not among the objects
    // of the node.
    EXPECT_EQ(boundObjects(second), (std::vector<PrimitiveBase*>{list[2], list[3]}));
    EXPECT_EQ(second->boundingObject, list[4]);
    EXPECT_EQ(first->boundingObject, list[7]);
    EXPECT_EQ(list[7]->flags & FLAG_BOUNDING, FLAG_BOUNDING);

    // The MOVE after the first call moved its bounding sphere, sphere and
    // box (scaled by 1/2 afterwards: the largest coordinate was 2).
    for (PrimitiveBase* moved : {list[5], list[6], list[7]})
        EXPECT_DOUBLE_EQ(moved->position.y, 1.0);
    // The same definition called a second time stays at height 0, so the MOVE changed the objects
    // of one call and not the definition.
    for (PrimitiveBase* still : {list[2], list[3], list[4]})
        EXPECT_DOUBLE_EQ(still->position.y, 0.0);
    // The COLOUR acted on the sphere alone.
    EXPECT_EQ(as<Base>(list[1])->rgb.green, 0);
    // COLOUR 1,0,0 would have set green to 0; 255 shows that the box kept the colour it started
    // with.
    EXPECT_EQ(as<Base>(list[2])->rgb.green, 255);
    // Bounding objects and lights are not in the preview.
    EXPECT_EQ(primitiveCount, 5);
    // The nine objects are made up of five in the preview (two from each call and the last
    // sphere), two bounding spheres and two lights.
    EXPECT_EQ(lightCount, 2);
}

TEST_F(CompilePass, ModifierAfterBraceOrAmbientTakesNewestObject)
{
    // AMBIENT stands between the boxes and the bracket but makes no object, so the MOVE falls to
    // the second box. The largest coordinate is then 1, which leaves the scene unscaled.
    CompileRun run = compileText("BOX 1,1,1\nBOX 2,2,2\nAMBIENT 0.5\n[MOVE 1,0,0]\n");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    EXPECT_DOUBLE_EQ(list[0]->position.x, 1.0);
    EXPECT_DOUBLE_EQ(list[1]->position.x, 0.0);
}

TEST_F(CompilePass, Normalising)
{
    // The scene is scaled by one over the largest coordinate, in magnitude, of the objects that
    // are not lights: here 1/5. The light at 10 has no say in the factor but is scaled with the
    // rest, to 2.
    CompileRun run = compileText("SPHERE 5,0,0,1\nSPHERE 0,-2,0,2\nLIGHT 10,0,0,1,1,1");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    EXPECT_DOUBLE_EQ(list[0]->position.x, 2.0); // the light, scaled by 0.2
    EXPECT_DOUBLE_EQ(list[1]->position.y, -0.4);
    EXPECT_DOUBLE_EQ(as<Sphere>(list[1])->radius, 0.4);
    EXPECT_DOUBLE_EQ(list[2]->position.x, 1.0);
    EXPECT_DOUBLE_EQ(as<Sphere>(list[2])->radius, 0.2);

    // A radius does not count towards the factor. With the centre at the origin there is no
    // coordinate to scale by, and the radius of 3 stays.
    CompileRun origin = compileText("SPHERE 0,0,0,3");
    EXPECT_DOUBLE_EQ(as<Sphere>(objectList)->radius, 3.0);
    // With lights alone there is nothing to derive a factor from, so the position is kept.
    CompileRun lights = compileText("LIGHT 7,0,0,1,1,1");
    EXPECT_DOUBLE_EQ(objectList->position.x, 7.0);
}

TEST_F(CompilePass, PreviewChunks)
{
    // An empty text is a valid scene and still gets one chunk, with room for nothing, so
    // previewChunks[0] exists.
    CompileRun empty = compileText("");
    ASSERT_EQ(empty.compileResult, 0);
    EXPECT_EQ(previewChunkCount, 1);
    EXPECT_EQ(previewChunks.size(), 1u);
    EXPECT_EQ(primitiveCount, 0);
    EXPECT_EQ(lightCount, 0);
    EXPECT_EQ(previewChunks[0]->vertexCapacity, 0);

    // Coarseness 30: a sphere has 872 vertices and 900 polygons, so the
    // third sphere passes 2400 polygons and ends the first chunk.
    CompileRun spheres = compileText("FOR I 1,5,1 { SPHERE I,0,0,1 }", 30);
    ASSERT_EQ(spheres.compileResult, 0) << spheres.message;
    EXPECT_EQ(primitiveCount, 5);
    // Fatal, because previewChunks[1] is used below.
    ASSERT_EQ(previewChunkCount, 2);
    EXPECT_EQ(chunkObjectCounts, (std::vector<int16_t>{3, 2}));
    EXPECT_EQ(previewChunks[0]->polygonCapacity, 2700);
    // The object that passes the limit still belongs to the chunk it ends: three spheres make 3 *
    // 900 = 2700 polygons, and the two left over make 1800.
    EXPECT_EQ(previewChunks[1]->polygonCapacity, 1800);
    // Each chunk received exactly what it was planned for.
    previewChunks[0]->mapPages();
    EXPECT_EQ(previewChunks[0]->polygonsAdded, 2700);
    EXPECT_EQ(previewChunks[0]->storedPolygons, 2700);
    previewChunks[1]->mapPages();
    EXPECT_EQ(previewChunks[1]->storedPolygons, 1800);

    // A mesh that needs more than 64 KB alone is refused.
    CompileRun fine = compileText("SPHERE 0,0,0,1", 100);
    // At coarseness 100 the one sphere comes to 100 * 99 + 2 = 9902 vertices and 10000 polygons.
    EXPECT_EQ(fine.compileResult, -1);
    // The message has 50 characters, so the width checked below is 8 * 57 + 132 = 588 pixels.
    EXPECT_EQ(fine.message, "Preview mesh too large: choose a lower coarseness.");
    // The error box of "Error: " and the message, 8 pixels a character and
    // 132 more, fits a 640-wide screen.
    EXPECT_LE(8 * (7 + fine.message.size()) + 132, 640u);
    // The two chunks of the run before are gone as well, and no partly built mesh is left in their
    // place.
    EXPECT_EQ(previewChunks.size(), 0u);
    EXPECT_NE(objectList, nullptr); // the scene stays, without a preview
}

TEST_F(CompilePass, ManySmallChunksAreAllCountedAndFreed)
{
    // Far more than ten chunks.
    CompileRun run = compileText("FOR I 1,40,1 { SPHERE I,0,0,1 }", 40);
    // A sphere at coarseness 40 has 2 * 40 + 40 * 38 = 1600 polygons. The second one passes 2400
    // and ends the chunk, so no chunk holds more than two and forty spheres need at least twenty.
    ASSERT_EQ(run.compileResult, 0) << run.message;
    EXPECT_GT(previewChunkCount, 10);
    EXPECT_EQ(static_cast<size_t>(previewChunkCount), previewChunks.size());
    EXPECT_EQ(primitiveCount, 40);
    clearScene();
    // The second call meets null pointers and empty vectors, and must find nothing left to delete.
    clearScene();
    EXPECT_EQ(objectList, nullptr);
    EXPECT_EQ(sceneRoot, nullptr);
    EXPECT_EQ(lightList, nullptr);
    EXPECT_EQ(primitiveCount, 40); // the counts keep their values
}

// Hands texts straight to compileStatements and reads the reason for a failure from errorMessage.
// The row of 400 nines is beyond the largest double, which is about 1.8e308.
TEST_F(CompilePass, StatementFileFaults)
{
    struct Case {
        const char* name;
        std::string statements;
        // Null marks the row whose text and message are built in the loop below.
        const char* message;
    } cases[] = {
        {"unknown keyword", "SPHERES 1 2 3 4\n", "Illegal symbol in file."},
        {"closing brace at level 0", "SPHERE 0 0 0 1\n}\n", "Unbalanced } in the statement file."},
        {"groups too deep", "", nullptr},
        {"modifier first", "MOVE 1 0 0\n", "Modifier before any object."},
        {"huge number", "SPHERE " + std::string(400, '9') + " 0 0 1\n",
         "Number too large in file."},
    };
    for (Case& c : cases) {
        std::string text = c.statements;
        const char* message = c.message;
        if (!message) {
            text.clear();
            // Thirty open groups are the smallest depth refused; the text after the loop shows
            // that 29 still pass.
            for (int i = 0; i < 30; ++i)
                text += "{\n";
            message = "Groups nested too deeply in the statement file.";
        }
        // Made anew for each row, so that a box recorded for one cannot be taken for another's.
        ErrorBoxRecorder recorder;
        EXPECT_EQ(compileStatements(text, DEFAULT_COARSENESS), -1) << c.name;
        EXPECT_STREQ(errorMessage, message) << c.name;
        // These faults are reported through errorMessage alone, with no box on the screen.
        EXPECT_TRUE(recorder.shown.empty()) << c.name;
        clearScene();
    }
    // 29 nested groups are fine, and whole long lines are read.
    std::string deep;
    for (int i = 0; i < 29; ++i)
        deep += "{\n";
    // The 600 trailing spaces make the line longer than 600 characters. The 29 groups are never
    // closed, so the text also shows that open groups at the end of a file are accepted.
    deep += "SPHERE 1 2 3 4" + std::string(600, ' ') + "\n";
    EXPECT_EQ(compileStatements(deep, DEFAULT_COARSENESS), 0) << errorMessage;
    EXPECT_EQ(primitiveCount, 1);
}

// Tests the limit of 39 numbers per statement from both sides. Unlike the faults above, this one
// puts its message in a box as well as in errorMessage.
TEST_F(CompilePass, FortiethNumberIsShownAndRefused)
{
    std::string line = "POLYGON";
    for (int i = 0; i < 40; ++i)
        line += " " + std::to_string(i);
    ErrorBoxRecorder recorder;
    EXPECT_EQ(compileStatements(line + "\n", DEFAULT_COARSENESS), -1);
    EXPECT_STREQ(errorMessage, "Too many arguments to symbol.");
    // Compares the whole vector, so a second box, or the same one shown twice, would fail the
    // test.
    EXPECT_EQ(recorder.shown, std::vector<std::string>{"Too many arguments to symbol."});
    // 39 numbers: thirteen vertices.
    line = "POLYGON";
    // The vertices lie on the unit circle 0.4 radians apart. The last angle is 12 * 0.4 = 4.8,
    // less than a full turn, so no two coincide and they are not collinear; POLYGON would refuse
    // both.
    for (int i = 0; i < 13; ++i)
        line += " " + std::to_string(std::cos(i * 0.4)) + " " + std::to_string(std::sin(i * 0.4)) +
                " 0";
    EXPECT_EQ(compileStatements(line + "\n", DEFAULT_COARSENESS), 0) << errorMessage;
    EXPECT_EQ(as<Polygon>(objectList)->numVertices, 13);
}

TEST_F(CompilePass, MissingStatementFileKeepsTheScene)
{
    CompileRun run = compileText("SPHERE 0,0,0,1");
    ASSERT_EQ(run.compileResult, 0);
    PrimitiveBase* before = objectList;
    // Made after the first compile, so that the next one looks for its statement file where there
    // is none.
    ScratchFolder empty;
    EXPECT_EQ(compileWorldFile(DEFAULT_COARSENESS), -1);
    EXPECT_STREQ(errorMessage, "Compile not completed. Unable to open WORLD~~~.TMP.");
    // The same pointer as before shows that the old scene was not given up before the file was
    // opened. The chunk count alone would not show this, as clearScene keeps it.
    EXPECT_EQ(objectList, before);
    EXPECT_EQ(previewChunkCount, 1);
}

TEST_F(CompilePass, ClosedDiskPosition)
{
    // The box at x = 4 sets the factor to 1/4, which brings it to 1. The five-number DISK makes a
    // single object, which follows the box in the list.
    CompileRun run = compileText("DISK 0,0,0,1,2\nBOX 1,1,1 [MOVE 4,0,0]");
    ASSERT_EQ(run.compileResult, 0);
    EXPECT_TRUE(as<Box>(objectList));
    EXPECT_TRUE(as<Disk>(objectList->listNext));
    EXPECT_DOUBLE_EQ(objectList->position.x, 1.0);
}

} // namespace

#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "tests/support/child_process.h"

namespace {

// Runs in a child process because the program is expected to end inside the compile, which would
// take the test runner with it.
TEST(CompilePassFatal, NoExpandedMemoryEndsTheProgram)
{
    ChildResult child = runInChild([] {
        // The manager has to be in place before initEms looks for it; with 0 installed, the
        // compile cannot get the memory for its preview.
        emm::installManager(0);
        initEms();
        compileStatements("SPHERE 0 0 0 1\n", DEFAULT_COARSENESS);
        writeOutput("returned");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.exitCode, 255);
    // Empty output shows that compileStatements did not return, since the next call would have
    // written a word.
    EXPECT_EQ(child.output, "");
}

} // namespace

#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/ellipse.h"
#include "scene/solid_texture.h"
#include "scene/torus.h"

namespace {

// Takes over the clean-up of CompilePass and gives the tests of closed and multi-form shapes a
// suite name of their own.
class ClosedForms : public CompilePass {};

// Compares within 1e-12 because factors such as 1/6 and turned normals are not exact in doubles;
// `what` names the vector in a failure.
void expectNear(const Vector3& v, double x, double y, double z, const std::string& what)
{
    EXPECT_NEAR(v.x, x, 1e-12) << what;
    EXPECT_NEAR(v.y, y, 1e-12) << what;
    EXPECT_NEAR(v.z, z, 1e-12) << what;
}

TEST_F(ClosedForms, ClosedCylinderCapsInListOrder)
{
    // Centre (0, 4, 0), radius 1, length 4: the scene is scaled by 1/6.
    CompileRun run = compileText("CLOSEDCYLINDER 0,4,0,1,4");
    // The caps lie half a length from the centre, at y = 6 and y = 2. It is the upper cap, not the
    // centre at 4, that sets the factor, so they end at 1 and 2/6.
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    ASSERT_EQ(list.size(), 3u);
    ASSERT_TRUE(as<Cylinder>(list[0]));
    Disk* top = as<Disk>(list[1]);
    Disk* bottom = as<Disk>(list[2]);
    // Fatal, because both pointers are dereferenced below and a cast to the wrong type gives null.
    ASSERT_TRUE(top && bottom);
    expectNear(top->position, 0, 1, 0, "top");
    expectNear(top->rows[2], 0, 1, 0, "top normal");
    expectNear(bottom->position, 0, 2.0 / 6.0, 0, "bottom");
    expectNear(bottom->rows[2], 0, -1, 0, "bottom normal");
    // The node lists the caps before their body.
    EXPECT_EQ(boundObjects(sceneRoot), (std::vector<PrimitiveBase*>{list[2], list[1], list[0]}));
    // Each cap is an object of its own and counts in the preview beside the body.
    EXPECT_EQ(primitiveCount, 3);
}

TEST_F(ClosedForms, EllipticCapsTurnAboutTheOriginLikeEverythingElse)
{
    // The lower cap faces -Y; a SCALE after the statement scales all three
    // about the origin: lower cap at y = 2, top at 6.
    CompileRun run = compileText("CLOSEDCYLINDER 0,2,0,1,0.5,2 [SCALE 2]");
    // The caps start at y = 1 and y = 3, one half length from the centre at 2. SCALE 2 takes them
    // to 2 and 6, and normalising by 1/6 to 2/6 and 1. A modifier that reached only the body would
    // leave the caps behind.
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    ASSERT_EQ(list.size(), 3u);
    Disk* top = as<Disk>(list[1]);
    Disk* lower = as<Disk>(list[2]);
    ASSERT_TRUE(top && lower);
    expectNear(top->position, 0, 1, 0, "top");
    expectNear(lower->position, 0, 2.0 / 6.0, 0, "lower");
    EXPECT_NEAR(lower->rows[2].y, -1.0, 1e-12);
    // The semi-axes 1 and 0.5 give the ratio 2, which scaling by one factor for all axes does not
    // change.
    EXPECT_NEAR(lower->axisRatio, 2.0, 1e-12);
}

TEST_F(ClosedForms, EndPointCapsFaceAwayFromEachOther)
{
    // P is the origin and Q is (0, 0, 2), so the outward normals are -Z at P and +Z at Q, and the
    // scene is halved.
    CompileRun cylinder = compileText("CLOSEDCYLINDER 0,0,0,0,0,2,0.5");
    ASSERT_EQ(cylinder.compileResult, 0) << cylinder.message;
    std::vector<PrimitiveBase*> list = objects();
    ASSERT_EQ(list.size(), 3u);
    expectNear(as<Disk>(list[1])->rows[2], 0, 0, -1, "cap at P");
    expectNear(as<Disk>(list[2])->rows[2], 0, 0, 1, "cap at Q");
    expectNear(list[2]->position, 0, 0, 1, "Q scaled by 1/2");
    // Deletes the objects that list still points to; it is filled again before it is next read.
    clearScene();

    // The cone's wide end is at P whatever the order of the radii.
    CompileRun cone = compileText("CLOSEDCONE 0,0,0,0,0,4,1,2");
    ASSERT_EQ(cone.compileResult, 0) << cone.message;
    list = objects();
    ASSERT_EQ(list.size(), 3u);
    ASSERT_TRUE(as<Cone>(list[0]));
    Disk* atP = as<Disk>(list[1]);
    Disk* atQ = as<Disk>(list[2]);
    expectNear(atP->rows[2], 0, 0, -1, "cap at P");
    // The radii were given as 1, 2 and the larger one is found at P. Q at z = 4 sets the factor
    // 1/4, hence 2/4 here and 1/4 at Q.
    EXPECT_NEAR(atP->radius, 2.0 / 4.0, 1e-12);
    EXPECT_NEAR(atQ->radius, 1.0 / 4.0, 1e-12);
}

TEST_F(ClosedForms, ClosedConeForms)
{
    // In the five-number form the position is the apex and the last number the height, so the base
    // lies at y = 3 - 3 = 0.
    CompileRun pointed = compileText("CLOSEDCONE 0,3,0,1,3");
    ASSERT_EQ(pointed.compileResult, 0) << pointed.message;
    std::vector<PrimitiveBase*> list = objects();
    // The cone and its base only: a pointed end gets no cap.
    ASSERT_EQ(list.size(), 2u);
    expectNear(list[1]->position, 0, 0, 0, "base disk at apex - h");
    expectNear(as<Disk>(list[1])->rows[2], 0, -1, 0, "base disk normal");
    clearScene();

    // In the six-number form the numbers are the top radius 1, the bottom radius 2 and the length
    // 4. The top at y = 4 sets the factor 1/4, which gives the radii 0.25 and 0.5.
    CompileRun frustum = compileText("CLOSEDCONE 0,0,0,1,2,4");
    ASSERT_EQ(frustum.compileResult, 0) << frustum.message;
    list = objects();
    ASSERT_EQ(list.size(), 3u);
    Disk* top = as<Disk>(list[1]);
    Disk* bottom = as<Disk>(list[2]);
    expectNear(top->position, 0, 1, 0, "top at y + L");
    EXPECT_NEAR(top->radius, 0.25, 1e-12);
    EXPECT_NEAR(bottom->radius, 0.5, 1e-12);
    expectNear(bottom->rows[2], 0, -1, 0, "bottom normal");
}

TEST_F(ClosedForms, ShapesOfTheOtherStatements)
{
    // Nine open shapes that make one object each, covering the forms with a centre or apex and
    // those with two end points. In the list the cones are [0] to [2], the cylinders [3] to [6],
    // the torus [7] and the ellipsoid [8].
    CompileRun run = compileText("ELLIPSOID 0,0,0,2,4,6\nTORUS 0,0,0,2,1,0.5\n"
                                 "CYLINDER 0,0,0,1,2\nCYLINDER 0,0,0,1,2,3\n"
                                 "CYLINDER 0,0,0,0,1,0,1\nCYLINDER 0,0,0,0,1,0,1,2\n"
                                 "CONE 0,0,0,1,2\nCONE 0,0,0,1,2,3\nCONE 0,0,0,0,1,0,1,2");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    ASSERT_EQ(list.size(), 9u);
    // The five-number cone's base lies at y = -2, so the scene is scaled by
    // 1/2; the ellipsoid's semi-axes were half its lengths.
    Ellipse* ellipse = as<Ellipse>(list[8]);
    ASSERT_TRUE(ellipse);
    EXPECT_DOUBLE_EQ(ellipse->semiAxes[0], 0.5);
    EXPECT_DOUBLE_EQ(ellipse->semiAxes[1], 1.0);
    EXPECT_DOUBLE_EQ(ellipse->semiAxes[2], 1.5);
    Torus* torus = as<Torus>(list[7]);
    ASSERT_TRUE(torus);
    EXPECT_EQ(torus->rgb.red, 1);
    EXPECT_EQ(torus->rgb.green, 1);
    EXPECT_EQ(torus->rgb.blue, 1);
    for (int i = 3; i <= 6; ++i)
        EXPECT_TRUE(as<Cylinder>(list[i])) << i;
    for (int i = 0; i <= 2; ++i)
        EXPECT_TRUE(as<Cone>(list[i])) << i;
    EXPECT_EQ(primitiveCount, 9);
}

TEST_F(ClosedForms, BoundingCylinderAndEllipsoid)
{
    CompileRun run =
        compileText("DEFINE G {\nBOUNDINGCYLINDER 0,0,0,2,4\nBOUNDINGELLIPSOID 0,0,0,4,4,4\n"
                    "SPHERE 0,0,0,1\n}\nG");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    // The call of G makes a node of its own under the root, and the bounding objects belong to
    // that node.
    Bound* group = sceneRoot->firstChild;
    ASSERT_NE(group, nullptr);
    // The second bounding statement replaces the first, which stays listed.
    EXPECT_TRUE(as<Ellipse>(group->boundingObject));
    // The replaced cylinder has to stay in objectList, because that list owns the objects and
    // clearScene frees them from there.
    EXPECT_EQ(objects().size(), 3u);
    EXPECT_EQ(boundObjects(group).size(), 1u);
    EXPECT_EQ(primitiveCount, 1);
}

TEST_F(ClosedForms, SolidTextureBecomesTheTarget)
{
    // The texture becomes the newest object inside the bracket, so the MOVE and the COLOUR after
    // it act on the texture and no longer on the sphere.
    CompileRun run = compileText("SPHERE 0,0,0,1\n[\nSOLIDTEXTURE 1,0,0,0,0,1,1\nMOVE 0.5,0,0\n"
                                 "COLOUR 0,1,0\n]\n");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    std::vector<PrimitiveBase*> list = objects();
    ASSERT_EQ(list.size(), 2u);
    SolidTexture* texture = as<SolidTexture>(list[0]);
    ASSERT_TRUE(texture);
    // A texture has no colour of its own, so the COLOUR finds nothing to change.
    EXPECT_EQ(texture->colour(), nullptr);
    EXPECT_EQ(texture->colourA.red, 255);
    EXPECT_EQ(texture->colourB.blue, 255);
    Sphere* sphere = as<Sphere>(list[1]);
    // Attaching the texture gives the sphere the mean of the two colours: red and blue average to
    // 0.5 in each of those channels, stored as 127, and green stays 0.
    EXPECT_EQ(sphere->texture, texture);
    // The mean colour stays: the COLOUR went to the texture.
    EXPECT_EQ(sphere->rgb.red, 127);
    EXPECT_EQ(sphere->rgb.green, 0);
    EXPECT_EQ(sphere->rgb.blue, 127);
    // The MOVE moved the pattern, not the sphere.
    EXPECT_DOUBLE_EQ(sphere->position.x, 0.0);
    // The position of the texture counts in normalising: 0.5 is the largest coordinate, so the
    // scene is doubled and the pattern ends at 1.
    EXPECT_DOUBLE_EQ(texture->position.x, 1.0);
    // The texture is in objectList, which owns it, but not in the node, as rays never hit it; nor
    // does it count in the preview.
    EXPECT_EQ(boundObjects(sceneRoot), (std::vector<PrimitiveBase*>{sphere}));
    EXPECT_EQ(primitiveCount, 1);
    clearScene();

    // After a group, every object of the group is textured.
    CompileRun group = compileText("DEFINE P { SPHERE 0,0,0,1\nBOX 1,1,1 }\nP\n"
                                   "[SOLIDTEXTURE 1,1,1,0,0,0,2,1,0.5,1]");
    // The ten-number form adds turbulence scale 1, turbulence amount 0.5 and pattern 1 to the two
    // colours and the wavelength 2.
    ASSERT_EQ(group.compileResult, 0) << group.message;
    list = objects();
    // Three objects, not four: the sphere and the box share one texture, which is deleted once,
    // through objectList.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]->texture, list[0]);
    EXPECT_EQ(list[2]->texture, list[0]);
    EXPECT_EQ(as<SolidTexture>(list[0])->pattern, 1);
}

} // namespace
