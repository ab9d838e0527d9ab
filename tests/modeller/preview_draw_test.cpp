// The wire-frame drawing of a preview chunk on the virtual 640 x 480 screen:
// which vertices are in front of the eye, where they land, and that every
// polygon is drawn whole, closed, or not at all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gfx/drawing.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "platform/core/ems_manager.h"
#include "platform/video/video_services.h"
#include "scene/polygon_world.h"
#include "tests/support/expanded_memory.h"

namespace {

constexpr FixedMatrix IDENTITY{{{FIXED_ONE, 0, 0}, {0, FIXED_ONE, 0}, {0, 0, FIXED_ONE}}};
constexpr int16_t FOCAL_LENGTH = 960; // twice the height of the screen
const LongVector ORIGIN{0, 0, 0};

class PreviewDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("LUMO_DISPLAY", "headless", 1);
        pc::installVideoCard(CHIP_VESA);
        setGraphicsMode(CHIP_VESA, 0x101);
        startEms(16);
        ASSERT_NE(emsFrame, nullptr);
        chunk =
            new PolygonWorld(200, 50, FOCAL_LENGTH, allocEmsPages(PREVIEW_CHUNK_PAGES), emsFrame);
        chunk->mapPages();
    }

    void TearDown() override
    {
        delete chunk;
        emm::installManager(0);
    }

    // A vertex whose view-space position, from the origin with the identity
    // view, is (x, y, z): positions are multiples of 16, which the 2.14
    // product keeps exactly.
    int16_t vertex(int32_t x, int32_t y, int32_t z)
    {
        chunk->addVertex({x, y, z});
        return static_cast<int16_t>(chunk->verticesAdded - 1);
    }

    void polygon(std::vector<int16_t> indices)
    {
        chunk->addPolygon(static_cast<int16_t>(indices.size()), indices.data());
    }

    // A small triangle with its first corner at (x, y, z).
    void corner(int32_t x, int32_t y, int32_t z)
    {
        polygon({vertex(x, y, z), vertex(x + 160, y, z), vertex(x, y + 160, z)});
    }

    void draw(int16_t colour = 255) { chunk->draw(IDENTITY, ORIGIN, colour); }

    static int litPixels()
    {
        int n = 0;
        for (int16_t y = 0; y < 480; ++y)
            for (int16_t x = 0; x < 640; ++x)
                n += getPixel(x, y) != 0;
        return n;
    }

    PolygonWorld* chunk = nullptr;
};

TEST_F(PreviewDrawTest, AVertexIsVisibleOnlyBeyondFourFocalLengths)
{
    // 3856 is beyond 4 f = 3840: drawn at the centre of the preview. A
    // polygon with one vertex at 3840 is skipped whole.
    corner(0, 0, 3856);
    polygon({vertex(0, 0, 3840), vertex(1600, 0, 8000), vertex(0, 1600, 8000)});
    draw();
    EXPECT_EQ(getPixel(320, 225), 255);
    // The other corners of the skipped one: (960 * 1600) / 8960 = 171 away.
    EXPECT_EQ(getPixel(320 + 171, 225), 0);
    EXPECT_EQ(getPixel(320, 225 - 171), 0);
    EXPECT_LT(litPixels(), 100);
}

TEST_F(PreviewDrawTest, VerticesAreProjectedInPerspective)
{
    // (480, 480, 3856): 960 * 480 / 4816 = 95, up and to the right.
    corner(480, 480, 3856);
    // Further away the same offset comes nearer the centre: 960 * 480 / 10560.
    corner(-480, 480, 9600);
    draw(193);
    EXPECT_EQ(getPixel(320 + 95, 225 - 95), 193);
    EXPECT_EQ(getPixel(320 - 43, 225 - 43), 193);
    EXPECT_EQ(getPixel(320, 225), 0);
}

TEST_F(PreviewDrawTest, APolygonIsAClosedOutlineAndDrawingInBlackErasesIt)
{
    // A square 100 pixels wide about the centre: 4816 deep, offsets of 504.
    int16_t a = vertex(-496, -496, 3856), b = vertex(496, -496, 3856);
    int16_t c = vertex(496, 496, 3856), d = vertex(-496, 496, 3856);
    polygon({a, b, c, d});
    draw();
    int16_t left = 320 - 98, right = 320 + 98, top = 225 - 98, bottom = 225 + 98;
    EXPECT_EQ(getPixel(320, top), 255);
    EXPECT_EQ(getPixel(right, 225), 255);
    EXPECT_EQ(getPixel(320, bottom), 255);
    EXPECT_EQ(getPixel(left, 225), 255) << "the closing edge";
    EXPECT_EQ(getPixel(320, 225), 0) << "an outline, not a filled polygon";
    draw(0);
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(PreviewDrawTest, LongRimsAreDrawnWholeInPieces)
{
    // A ring of 120 vertices: more than one polyline holds.
    constexpr int N = 120;
    std::vector<int16_t> ring;
    for (int i = 0; i < N; ++i) {
        double t = 2 * M_PI * i / N;
        ring.push_back(vertex(static_cast<int32_t>(std::lround(1600 * std::cos(t) / 16) * 16),
                              static_cast<int32_t>(std::lround(1600 * std::sin(t) / 16) * 16),
                              6400));
    }
    polygon(ring);
    draw();
    // Every vertex of the ring is lit, and so is each edge's middle: the
    // outline is unbroken across the pieces and closed at the end.
    int radius = 960 * 1600 / (960 + 6400);
    int lit = 0;
    for (int i = 0; i < 720; ++i) {
        double t = 2 * M_PI * i / 720;
        int16_t x = static_cast<int16_t>(std::lround(320 + radius * std::cos(t)));
        int16_t y = static_cast<int16_t>(std::lround(225 - radius * std::sin(t)));
        bool near = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                near = near || getPixel(static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy));
        lit += near;
    }
    EXPECT_EQ(lit, 720) << "points of the circle with the outline next to them";
}

TEST_F(PreviewDrawTest, EmptyPolygonsAndSkippedOnesKeepTheCursorInStep)
{
    int16_t behind = vertex(0, 0, -5000);
    int16_t p = vertex(0, 0, 3856), q = vertex(160, 0, 3856), r = vertex(0, 160, 3856);
    polygon({});
    polygon({behind, p, q});
    polygon({});
    polygon({p, q, r});
    draw();
    EXPECT_EQ(getPixel(320, 225), 255) << "the last triangle is drawn";
    EXPECT_EQ(getPixel(320 + 31, 225), 255);
    EXPECT_EQ(chunk->indexCursor, chunk->indices + 6) << "behind the last index";
}

TEST_F(PreviewDrawTest, AChunkWhosePagesCannotBeMappedDrawsNothing)
{
    corner(0, 0, 3856);
    emm::refuseNext(emm::EmsFunction::Map, 1);
    draw();
    EXPECT_EQ(litPixels(), 0);
    draw();
    EXPECT_EQ(getPixel(320, 225), 255) << "mapped again the next time";
}

TEST_F(PreviewDrawTest, TheEyeAndTheViewAxesPlaceTheMesh)
{
    // A quarter turn about Y: the view's forward axis is world +X.
    const FixedMatrix turned{{{0, 0, -FIXED_ONE}, {0, FIXED_ONE, 0}, {FIXED_ONE, 0, 0}}};
    polygon({vertex(10000, 0, 0), vertex(10000, 1600, 0), vertex(10000, 0, -1600)});
    chunk->draw(turned, {0, 0, 0}, 255);
    EXPECT_EQ(getPixel(320, 225), 255);
    clearScreen();
    // Seen from beyond it, the vertex is behind the eye.
    chunk->draw(turned, {20000, 0, 0}, 255);
    EXPECT_EQ(litPixels(), 0);
}

} // namespace
