// PLEXOR's world files are for LUMO: its golden output must compile into one
// polygon per RAW record, each facing the way the record does once z is
// mirrored.

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "compiler/compile_pass.h"
#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "scene/polygon.h"
#include "scene/scene_store.h"

namespace {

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
