/*
 * Checks how a chunk of preview mesh lays out three arrays in one block of memory and fills them
 * through addVertex and addPolygon. Vertices come first, then the polygon sizes, then the packed
 * indices, with indexCursor marking where the next index goes. The added counters follow every
 * call, while the stored counters cover what was actually written, and the tests hold the two
 * apart when space, indices or memory run out. The last test gives two chunks separate expanded
 * memory pages behind one shared frame, where mapPages has to come before access to a chunk's
 * data.
 */
#include <gtest/gtest.h>

#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "scene/polygon_world.h"
#include "test_support.h"

namespace {

TEST(PolygonWorld, LaysTheArraysOutBehindEachOther)
{
    TestChunk t(3, 2);
    PolygonWorld& chunk = *t.chunk;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.vertices), t.bytes.data());
    // Three vertices of 12 bytes end at offset 36, and two sizes of 2 bytes each end at 40, where
    // the indices begin.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.polygonSizes), t.bytes.data() + 36);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.indices), t.bytes.data() + 40);
    EXPECT_EQ(chunk.indexCursor, chunk.indices);

    for (int i = 0; i < 3; ++i)
        chunk.addVertex({i, 10 * i, -i});
    int16_t triangle[3] = {0, 1, 2};
    int16_t edge[2] = {2, 0};
    chunk.addPolygon(3, triangle);
    chunk.addPolygon(2, edge);
    EXPECT_EQ(chunk.verticesAdded, 3);
    EXPECT_EQ(chunk.polygonsAdded, 2);
    EXPECT_EQ(chunk.storedVertices, 3);
    EXPECT_EQ(chunk.storedPolygons, 2);
    EXPECT_EQ(chunk.vertices[2].y, 20);
    EXPECT_EQ(chunk.polygonSizes[0], 3);
    EXPECT_EQ(chunk.polygonSizes[1], 2);
    EXPECT_EQ(t.polygon(1), (std::vector<int16_t>{2, 0}));
    // The cursor has moved by 3 + 2 indices, one past the last one written.
    EXPECT_EQ(chunk.indexCursor, chunk.indices + 5);
}

TEST(PolygonWorld, NeverWritesPastItsPages)
{
    // Plans that do not fit 64 KB: too many vertices, too many polygons, or
    // more indices than the room behind the sizes.
    struct Case {
        // With 12 bytes per vertex and 2 per size or index, 6000 vertices alone need 72000 bytes,
        // and 5000 vertices with 5000 sizes need 70000. The plan for 100 vertices and 32000
        // polygons takes 65200 bytes, leaving 336 for indices, enough for 42 quadrilaterals. The
        // last case adds empty polygons to a chunk without vertices.
        int16_t vertices, polygons, polygonSize;
    } cases[] = {{6000, 10, 3}, {5000, 5000, 4}, {2400, 2400, 49}, {100, 32000, 4}, {0, 3, 0}};
    for (const Case& c : cases) {
        TestChunk t(c.vertices, c.polygons);
        PolygonWorld& chunk = *t.chunk;
        for (int i = 0; i < c.vertices; ++i)
            chunk.addVertex({i, i, i});
        std::vector<int16_t> corners(c.polygonSize);
        for (int p = 0; p < c.polygons; ++p) {
            // Corners wrap around the planned vertex count, so they name planned vertices, though
            // not necessarily stored ones. The lower bound of 1 keeps the divisor from being zero.
            for (int k = 0; k < c.polygonSize; ++k)
                corners[k] = static_cast<int16_t>((p + k) % std::max<int>(c.vertices, 1));
            chunk.addPolygon(c.polygonSize, corners.data());
        }
        // Counted in full, stored as far as it fits, nothing written beyond
        EXPECT_EQ(chunk.verticesAdded, c.vertices) << c.vertices << "/" << c.polygons;
        EXPECT_EQ(chunk.polygonsAdded, c.polygons) << c.vertices << "/" << c.polygons;
        EXPECT_TRUE(t.guardIntact()) << c.vertices << "/" << c.polygons;
        int64_t bytes = chunk.storedVertices * 12 + chunk.storedPolygons * 2;
        for (int p = 0; p < chunk.storedPolygons; ++p)
            bytes += 2 * chunk.polygonSizes[p];
        EXPECT_LE(bytes, PREVIEW_CHUNK_BYTES);
        // Every stored index names a stored vertex
        const int16_t* cursor = chunk.indices;
        for (int p = 0; p < chunk.storedPolygons; ++p)
            for (int k = 0; k < chunk.polygonSizes[p]; ++k, ++cursor)
                EXPECT_LT(*cursor, chunk.storedVertices);
    }
}

TEST(PolygonWorld, RefusesIndicesOfVerticesItDoesNotHold)
{
    TestChunk t(2, 3);
    PolygonWorld& chunk = *t.chunk;
    chunk.addVertex({0, 0, 0});
    chunk.addVertex({1, 1, 1});
    int16_t bad[2] = {0, 5};
    int16_t good[2] = {0, 1};
    chunk.addPolygon(2, good);
    chunk.addPolygon(2, bad);
    chunk.addPolygon(2, good);
    EXPECT_EQ(chunk.polygonsAdded, 3);
    // Storage ends at the first refused polygon: the valid one added after it is counted but not
    // stored, so the stored polygons are exactly the first ones added.
    EXPECT_EQ(chunk.storedPolygons, 1);
}

TEST(PolygonWorld, WithoutAPageFrameStoresNothing)
{
    // With a null frame there is nowhere to write, yet both add calls must still work and keep
    // their counts.
    PolygonWorld chunk(4, 1, 960, 0, nullptr);
    for (int i = 0; i < 4; ++i)
        chunk.addVertex({i, i, i});
    int16_t corners[4] = {0, 1, 2, 3};
    chunk.addPolygon(4, corners);
    EXPECT_EQ(chunk.verticesAdded, 4);
    EXPECT_EQ(chunk.polygonsAdded, 1);
    EXPECT_EQ(chunk.storedVertices, 0);
    EXPECT_EQ(chunk.storedPolygons, 0);
}

TEST(PolygonWorld, LivesInItsOwnExpandedMemoryPages)
{
    startEms(16);
    ASSERT_NE(emsFrame, nullptr);
    {
        int16_t first = allocEmsPages(PREVIEW_CHUNK_PAGES);
        int16_t second = allocEmsPages(PREVIEW_CHUNK_PAGES);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        PolygonWorld a(1, 1, 960, first, emsFrame);
        PolygonWorld b(1, 1, 960, second, emsFrame);
        // Both chunks were given the same frame, so their pointers refer to the same addresses;
        // the pages mapped at the moment decide whose data is there.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(a.vertices), emsFrame);
        int16_t only[1] = {0};
        a.mapPages();
        a.addVertex({7, 8, 9});
        a.addPolygon(1, only);
        b.mapPages();
        b.addVertex({1, 2, 3});
        b.addPolygon(1, only);
        // Each chunk sees its own pages once it maps them again
        a.mapPages();
        EXPECT_EQ(a.vertices[0].z, 9);
        b.mapPages();
        EXPECT_EQ(b.vertices[0].z, 3);
        // The handles are counted while both chunks are alive. The inner block then ends their
        // lifetime before the count is expected to be 0.
        EXPECT_EQ(emm::manager()->openHandles(), 2);
    }
    // Destroying the chunks gives their pages back
    EXPECT_EQ(emm::manager()->openHandles(), 0);
    startEms(0);
}

} // namespace
