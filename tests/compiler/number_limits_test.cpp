// The bounds of numbers: values the tracer or the preview cannot work with
// are refused with a message that names them, on the world file's line
// where the pre-compile pass sees them, and a pass that fails keeps no
// objects to render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_pass.h"
#include "compiler/number_limits.h"
#include "compiler_test_support.h"
#include "process/fatal.h"
#include "scene/ellipse.h"
#include "scene/scene_store.h"
#include "scene/sphere.h"

namespace {

class NumberLimits : public ::testing::Test {
protected:
    void TearDown() override { clearScene(); }
};

// The worlds that once ended LUMO at compile time or in a render.
TEST_F(NumberLimits, TheWorldsThatEndedLumoAreRefusedOnTheirLines)
{
    struct Case {
        const char* file;
        const char* box;
    } cases[] = {
        {"limit_negative_exponent.wld",
         "Error in line 3 of file limit_negative_exponent.wld: Negative exponent for "
         "SPECULARITY."},
        {"limit_huge_exponent.wld",
         "Error in line 1 of file limit_huge_exponent.wld: Number too large for SPECULARITY."},
        {"limit_far_cone_end.wld",
         "Error in line 1 of file limit_far_cone_end.wld: Number too large for CONE."},
        {"limit_far_polygon_corner.wld",
         "Error in line 1 of file limit_far_polygon_corner.wld: Number too large for POLYGON."},
        {"limit_far_textured_plane.wld",
         "Error in line 1 of file limit_far_textured_plane.wld: Number too large for PLANE."},
        {"limit_far_disk.wld",
         "Error in line 2 of file limit_far_disk.wld: Number too large for DISK."},
    };
    for (const Case& c : cases) {
        CompileRun run = compileTexts({{c.file, fixtureText(c.file)}}, c.file);
        EXPECT_EQ(run.precompileResult, -1) << c.file;
        EXPECT_EQ(run.boxes, std::vector<std::string>{c.box}) << c.file;
    }
}

std::string precompileBox(const std::string& world)
{
    PrecompileRun run = precompileText(world);
    if (run.result == 0)
        return "";
    return run.boxes.empty() ? "(no box)" : run.boxes.front();
}

TEST_F(NumberLimits, StatementNumbersAreBoundedOnBothSides)
{
    struct Case {
        const char* world;
        const char* message; // after "Error in line 1 of file WORLD.WLD: ", or "" for none
    } cases[] = {
        {"SPHERE 1000000000, -1000000000, 0, 1", ""},
        {"SPHERE 1000000000.001, 0, 0, 1", "Number too large for SPHERE."},
        {"SPHERE 0, 0, 0, 1 [MOVE 0, 0, -1000000001]", "Number too large for MOVE."},
        {"SPHERE 0.0000000001, 0, 0, 1", ""},
        {"SPHERE 0.00000000009, 0, 0, 1", "Number too small for SPHERE."},
        {"SPHERE 0, 0, 0, 0.0000000000000000000000000001", "Number too small for SPHERE."},
        {"SPHERE -0.0, 0, 0, 1", ""},
        // Computed values carry ten decimals: too small a result is 0
        {"SPHERE 0.00001 * 0.00001 * 0.00001, 0, 0, 1", ""},
        {"SPHERE 100000 * 100000, 0, 0, 1", "Number too large for SPHERE."},
        {"SPHERE 0, 0, 0, 1 [SPECULARITY 0]", ""},
        {"SPHERE 0, 0, 0, 1 [SPECULARITY 1000000000]", ""},
        {"SPHERE 0, 0, 0, 1 [SPECULARITY -1]", "Negative exponent for SPECULARITY."},
        {"SPHERE 0, 0, 0, 1 [TRANSPARENCY -0.5]", "Negative exponent for TRANSPARENCY."},
        {"SPHERE 0, 0, 0, 1 [ATTRIBUTES -1, -1, -1, -1]", ""},
        {"SPHERE 0, 0, 0, 1 [REFRINDEX -1000000000]", ""},
        {"TORUS 0, 0, 0, 1, 0.5, 0.00004", "Tube sizes too different for TORUS."},
        {"TORUS 0, 0, 0, 1, 0.00004, 0.5", "Tube sizes too different for TORUS."},
        {"TORUS 0, 0, 0, 1, 0.5, 0.00006", ""},
    };
    for (const Case& c : cases) {
        std::string expected =
            *c.message ? std::string("Error in line 1 of file WORLD.WLD: ") + c.message : "";
        EXPECT_EQ(precompileBox(c.world), expected) << c.world;
    }
}

TEST_F(NumberLimits, AStatementFileIsHeldToTheSameBounds)
{
    EXPECT_EQ(compileStatements("SPHERE 0 0 0 1\nSPECULARITY -3\n", 6), -1);
    EXPECT_STREQ(errorMessage, "Negative exponent for SPECULARITY.");
    EXPECT_EQ(compileStatements("SPHERE 0 0 0 10000000000\n", 6), -1);
    EXPECT_STREQ(errorMessage, "Number too large for SPHERE.");
    // Nothing is kept for a render to trip over
    EXPECT_EQ(objectList, nullptr);
    EXPECT_EQ(sceneRoot, nullptr);
}

std::string compileMessage(const std::string& world)
{
    CompileRun run = compileText(world);
    if (run.precompileResult != 0)
        return "pre-compile: " + (run.boxes.empty() ? std::string() : run.boxes.front());
    return run.compileResult == 0 ? "" : run.message;
}

TEST_F(NumberLimits, ObjectsStayWithinBoundsWhileBuiltAndAfterScaling)
{
    struct Case {
        const char* world;
        const char* message; // "" for a compile that succeeds
    } cases[] = {
        // SCALE multiplies: a few large factors leave the bounds of building
        {"SPHERE 0, 0, 0, 1 [SCALE 1000000\nSCALE 1000000]", ""},
        {"SPHERE 0, 0, 0, 1 [SCALE 1000000\nSCALE 1000000\nSCALE 10000]",
         "Coordinate or size too large after SCALE."},
        {"SPHERE 0, 0, 0, 1 [REFERENCE 1000000000, 0, 0\nSCALE 1000000000]",
         "Coordinate or size too large after SCALE."},
        {"DEFINE B X { BOX X, X, X }\nB 1000000000 [SCALE 1000000000]",
         "Coordinate or size too large after SCALE."},
        // Shrinking while building is harmless; only the scaled scene counts
        {"SPHERE 1, 0, 0, 1 [SCALE 0.0000001\nSCALE 0.0000001\n"
         "SCALE 10000000\nSCALE 10000000]",
         ""},
        // Sizes the ray tests divide by must not vanish beside the scene
        {"ELLIPSOID 1000000000, 0, 0, 0.000001, 1, 1", ""},
        {"ELLIPSOID 1000000000, 0, 0, 0.0000000002, 1, 1",
         "Object too small beside the rest of the scene."},
        {"SPHERE 1000000000, 0, 0, 1\nCYLINDER 0, 0, 0, 0.0000000001, 1",
         "Object too small beside the rest of the scene."},
        // A sphere may vanish: nothing divides by its radius
        {"SPHERE 1000000000, 0, 0, 0.0000000001", ""},
        // Nor may anything grow too large when the scene is scaled up
        {"SPHERE 0.0000000001, 0, 0, 1000000000",
         "Object or light too far or too large beside the rest of the scene."},
        {"SPHERE 0.0000000001, 0, 0, 1\nLIGHT 1000000000, 0, 0, 1, 1, 1",
         "Object or light too far or too large beside the rest of the scene."},
        // A texture's wavelength against the size of the scene
        {"SPHERE 1000000000, 0, 0, 1 [SOLIDTEXTURE 1, 0, 0, 0, 1, 0, 0.01]", ""},
        {"SPHERE 1000000000, 0, 0, 1 [SOLIDTEXTURE 1, 0, 0, 0, 1, 0, 0.0000000001]",
         "Texture wavelength too small beside the rest of the scene."},
        // A cone whose base would take a radius of 0
        {"CONE 0, 0, 0, -1, 0, 1", "Zero larger radius for CONE."},
        {"CONE 0, 0, 0, 0, 1, 2, 0, -1", "Zero larger radius for CONE."},
        {"CONE 0, 0, 0, -1, -2, 1", ""},
        // Vertices on a line, in rounding too
        {"POLYGON 0, 0, 0, 1, 1, 1, 3, 3, 3", "Collinear vertices for POLYGON."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compileMessage(c.world), c.message) << c.world;
        if (*c.message) {
            EXPECT_EQ(objectList, nullptr) << c.world;
        }
        clearScene();
    }
}

TEST_F(NumberLimits, WorldsWithinTheBoundsKeepTheirNumbers)
{
    // The bounds refuse; they never change a value they let through
    CompileRun run = compileText("ELLIPSOID 1000000000, 0, 0, 0.000001, 1, 1 [SPECULARITY 40000]");
    ASSERT_EQ(run.compileResult, 0) << run.message;
    auto* ellipse = dynamic_cast<Ellipse*>(objectList);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_DOUBLE_EQ(ellipse->position.x, 1.0);
    EXPECT_DOUBLE_EQ(ellipse->semiAxes[0], 0.0000005 / 1e9);
    EXPECT_EQ(ellipse->specularExponent, INT16_MAX);
}

} // namespace
