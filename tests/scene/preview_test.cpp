// The preview mesh of every class at every coarseness: what vertexCount and
// polygonCount plan is exactly what addPolygons appends, every index names one
// of the object's own vertices, and nothing is written past the chunk.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/ellipse.h"
#include "scene/light_source.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/sphere.h"
#include "scene/torus.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

TEST(Preview, EveryClassAndCoarsenessFitsItsCountsAndItsChunk)
{
    // Static storage lets the polygon's lambda name the array without capturing it.
    static const Vector3 hexagon[6] = {{1, 0, 0},  {0.5, 0.8, 0},   {-0.5, 0.8, 0},
                                       {-1, 0, 0}, {-0.5, -0.8, 0}, {0.5, -0.8, 0}};
    // Stores a factory instead of an object, because the loop turns each object and every
    // coarseness must start from a fresh one.
    struct Maker {
        const char* name;
        std::function<std::unique_ptr<PrimitiveBase>()> make;
    } makers[] = {
        {"light",
         [] {
             return std::make_unique<LightSource>(Vector3{0, 0, 0}, WHITE);
         }},
        {"plane",
         [] {
             return std::make_unique<Plane>(Vector3{0, 1, 0}, 0.5);
         }},
        {"sphere",
         [] {
             return std::make_unique<Sphere>(Vector3{0.2, 0.3, -0.1}, 0.7, WHITE);
         }},
        {"disk",
         [] {
             return std::make_unique<Disk>(Vector3{1, 1, 0}, Vector3{0.1, 0, 0}, 0.8);
         }},
        {"box",
         [] {
             return std::make_unique<Box>(Vector3{0.1, 0.2, 0.3}, 0.5, 1, 1.5, WHITE);
         }},
        {"polygon", [] { return std::make_unique<Polygon>(6, hexagon, WHITE); }},
        {"ellipsoid",
         [] {
             return std::make_unique<Ellipse>(Vector3{0.1, 0, 0.2}, 0.5, 1, 1.5, WHITE);
         }},
        {"cylinder",
         [] {
             return std::make_unique<Cylinder>(Vector3{0, 0, 0}, Vector3{1, 1, 0}, 0.4, WHITE);
         }},
        {"elliptic cylinder",
         [] {
             return std::make_unique<Cylinder>(Vector3{0, 0.2, 0}, 0.6, 0.3, 1.2, WHITE);
         }},
        {"cone",
         [] {
             return std::make_unique<Cone>(Vector3{0, 1, 0}, Vector3{0.5, 0, 0}, 0.8, 0.2, WHITE);
         }},
        {"pointed cone",
         [] {
             return std::make_unique<Cone>(Vector3{0, 1, 0}, 0.5, 1, WHITE);
         }},
        {"torus",
         [] {
             return std::make_unique<Torus>(Vector3{0, 0.1, 0}, 0.8, 0.25, 0.15, WHITE);
         }},
    };
    // Covers both ends of int16_t, zero and negative values as well as ordinary ones. The pair 181
    // and 182 straddles the point where a square leaves the type: 181 * 181 = 32761 fits, 182 *
    // 182 = 33124 does not.
    const int16_t coarsenesses[] = {-32768, -100, -1, 0,  1,   2,   3,   6,    20,
                                    40,     49,   50, 55, 100, 181, 182, 32767};
    for (const Maker& maker : makers) {
        for (int16_t n : coarsenesses) {
            SCOPED_TRACE(::testing::Message() << maker.name << " at coarseness " << n);
            std::unique_ptr<PrimitiveBase> object = maker.make();
            object->rotateY(0.4);
            // Both counts are taken before the chunk exists, since they decide its layout; the
            // mesh appended later has to match them exactly.
            int16_t vertices = object->vertexCount(n);
            int16_t polygons = object->polygonCount(n);
            ASSERT_GE(vertices, 0);
            ASSERT_GE(polygons, 0);

            // The object goes in after another object's vertex
            TestChunk t(static_cast<int16_t>(vertices + 1), polygons);
            PolygonWorld& chunk = *t.chunk;
            // This foreign vertex takes index 0. An object that numbered its corners from 0
            // instead of from the chunk's current count would fail the lower bound checked below.
            chunk.addVertex({1, 2, 3});
            object->addPolygons(chunk, n);
            EXPECT_EQ(chunk.verticesAdded, vertices + 1);
            EXPECT_EQ(chunk.polygonsAdded, polygons);
            EXPECT_TRUE(t.guardIntact());

            int64_t indexBytes = 0;
            const int16_t* cursor = chunk.indices;
            for (int p = 0; p < chunk.storedPolygons; ++p) {
                for (int k = 0; k < chunk.polygonSizes[p]; ++k, ++cursor) {
                    EXPECT_GE(*cursor, 1);
                    // The upper bound is the stored count, not the planned one, so a polygon whose
                    // corners were cut off for lack of room must not be stored either.
                    EXPECT_LT(*cursor, chunk.storedVertices);
                }
                indexBytes += 2 * chunk.polygonSizes[p];
            }
            // Walking the stored sizes has to end exactly at the write cursor; a polygon written
            // in part, or a size without its indices, would leave the two apart.
            EXPECT_EQ(cursor, chunk.indexCursor);
            // Meshes that fit are stored whole
            if (12 * (vertices + 1) + 2 * polygons + indexBytes <= PREVIEW_CHUNK_BYTES / 2) {
                // The limit of half a chunk leaves a wide margin for how room is shared out. The
                // hexagon needs 7 * 12 + 2 + 6 * 2 = 98 bytes with the foreign vertex and must be
                // stored whole.
                EXPECT_EQ(chunk.storedVertices, vertices + 1);
                EXPECT_EQ(chunk.storedPolygons, polygons);
            }
        }
    }
}

TEST(Preview, FineSphereOutgrowsItsChunkSafely)
{
    // From coarseness 55 on, one sphere's mesh is larger than a chunk
    Sphere sphere({0, 0, 0}, 1.0, WHITE);
    for (int16_t n : {54, 55, 100}) {
        // The chunk is planned with the full counts even where they exceed its capacity, so
        // addPolygons runs into the limit itself.
        TestChunk t(sphere.vertexCount(n), sphere.polygonCount(n));
        sphere.addPolygons(*t.chunk, n);
        EXPECT_TRUE(t.guardIntact()) << n;
        // The count covers dropped polygons too, so comparing it with storedPolygons shows whether
        // the mesh was cut.
        EXPECT_EQ(t.chunk->polygonsAdded, sphere.polygonCount(n)) << n;
        if (n == 54) {
            // Coarseness 54 is the last value at which the whole mesh must be kept, which pins the
            // boundary from both sides together with 55.
            EXPECT_EQ(t.chunk->storedPolygons, sphere.polygonCount(n));
        } else {
            EXPECT_LT(t.chunk->storedPolygons, sphere.polygonCount(n)) << n;
        }
    }
}

TEST(Preview, FarObjectsPinAtTheEdgeOfTheRange)
{
    // 50000 world units is far beyond what 32-bit preview units hold
    Sphere sphere({50000, -50000, 0}, 1.0, WHITE);
    TestChunk t(sphere.vertexCount(4), sphere.polygonCount(4));
    sphere.addPolygons(*t.chunk, 4);
    // The loop below reads 14 vertices, so a smaller stored count has to stop the test here.
    ASSERT_EQ(t.chunk->storedVertices, 14);
    for (int i = 0; i < 14; ++i) {
        // Positive coordinates must end near the upper limit and negative ones near the lower. A
        // conversion that wrapped around could change the sign and throw the vertex to the other
        // side of the scene.
        EXPECT_GT(t.chunk->vertices[i].x, INT32_MAX - 60000) << i;
        EXPECT_LT(t.chunk->vertices[i].y, INT32_MIN + 60000) << i;
    }
    // At least this vertex must sit exactly on the limit, which shows that the value is clamped
    // and not merely large.
    EXPECT_EQ(t.chunk->vertices[0].x, INT32_MAX);
}

} // namespace
