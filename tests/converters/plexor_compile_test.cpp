// PLEXOR's world files are for LUMO: its golden output must compile into one
// polygon per RAW record, each facing the way the record does once z is
// mirrored; so must what it makes of the RAW file that ships in samples/.

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/compile_pass.h"
#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "program_run.h"
#include "scene/polygon.h"
#include "scene/scene_store.h"

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's records: three colour values, then three vertices.
struct RawTriangle {
    Vector3 v[3];
};

const RawTriangle fernRecords[] = {
    {{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, -9.0}}},
    {{{-1.5, -2.5, -3.5}, {10, 20, -30}, {0.5, 5.0, 0}}},
    {{{0, 0, 1.25}, {1, 0, -0.25}, {0, 1, 2}}},
    {{{0, 0, 0}, {1, 0, 1}, {0, 1, 2}}},
};

} // namespace

TEST(PlexorOutput, CompilesIntoOnePolygonPerRecordWithZMirrored)
{
    emm::installManager(256);
    initEms();
    std::vector<std::string> boxes;
    setErrorBoxSink([&](const char* text) { boxes.push_back(text); });

    std::string statements;
    std::string world = std::string(LUMO_SOURCE_DIR) + "/tests/converters/fixtures/fern.wld";
    ASSERT_EQ(precompileToText(world.c_str(), statements), 0) << (boxes.empty() ? "" : boxes[0]);
    errorMessage = nullptr;
    ASSERT_EQ(compileStatements(statements, DEFAULT_COARSENESS), 0)
        << (errorMessage ? errorMessage : "");

    // objectList is newest first: the last record heads it.
    std::vector<Polygon*> polygons;
    for (PrimitiveBase* o = objectList; o; o = o->listNext) {
        auto* polygon = dynamic_cast<Polygon*>(o);
        ASSERT_NE(polygon, nullptr);
        polygons.insert(polygons.begin(), polygon);
    }
    ASSERT_EQ(polygons.size(), std::size(fernRecords));

    for (size_t i = 0; i < polygons.size(); ++i) {
        // The same triangle built directly from the record, unmirrored.
        const RawTriangle& raw = fernRecords[i];
        Polygon direct(3, raw.v, Colour{255, 255, 255});
        Vector3 expected = direct.rows[2];
        expected.z = -expected.z;
        Vector3 got = polygons[i]->rows[2];
        EXPECT_NEAR(got.x, expected.x, 1e-9) << "record " << i;
        EXPECT_NEAR(got.y, expected.y, 1e-9) << "record " << i;
        EXPECT_NEAR(got.z, expected.z, 1e-9) << "record " << i;
        EXPECT_EQ(polygons[i]->numVertices, 3) << "record " << i;
    }
    clearScene();
    setErrorBoxSink(nullptr);
}

TEST(PlexorOutput, TheShippedSampleConvertsIntoAWorldThatCompiles)
{
    converters_test::ScratchFolder dir;
    dir.write("FRACTAL.RAY", fileText(std::string(LUMO_SOURCE_DIR) + "/samples/FRACTAL.RAY"));
    // The README's example, from the folder the sample was copied to.
    converters_test::ProgramRun run =
        converters_test::runProgram(PLEXOR_PATH, {"FRACTAL.RAY", "FRACTAL.WLD"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Finished."), std::string::npos) << run.output;

    emm::installManager(256);
    initEms();
    std::vector<std::string> boxes;
    setErrorBoxSink([&](const char* text) { boxes.push_back(text); });
    std::string statements;
    ASSERT_EQ(precompileToText(dir.file("FRACTAL.WLD").c_str(), statements), 0)
        << (boxes.empty() ? "" : boxes[0]);
    errorMessage = nullptr;
    ASSERT_EQ(compileStatements(statements, DEFAULT_COARSENESS), 0)
        << (errorMessage ? errorMessage : "");
    // Every record a coloured triangle, and the preview holds them all.
    int polygons = 0;
    for (PrimitiveBase* o = objectList; o; o = o->listNext) {
        auto* polygon = dynamic_cast<Polygon*>(o);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->numVertices, 3);
        EXPECT_LT(polygon->rgb.red, 255) << "the record's colour, not white";
        ++polygons;
    }
    EXPECT_EQ(polygons, 32);
    EXPECT_EQ(primitiveCount, 32);
    EXPECT_TRUE(boxes.empty());
    clearScene();
    setErrorBoxSink(nullptr);
}
