// The drawing primitives on a linear VESA 640 x 480 screen, checked against
// video memory itself.

#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "platform/core/dos_file.h"
#include "screen_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

using screen_test::card;
using Pixels = std::set<std::pair<int, int>>;

// Sets up a 640 x 480 screen of one byte per pixel before each test, draws on it through the
// public primitives, and then reads the card's memory directly, so a fault in the reading
// functions can't hide one in the drawing functions. Most checks use a colour of their own and
// compare the set of pixels holding it with an exact set, a size or a geometric bound. The clip
// rectangle, the palette and video memory are shared by all primitives, so tests set the clip
// again, or clear, between steps. Tests for other screen sizes and for planar memory select their
// own mode without this fixture.
class Drawing : public testing::Test {
protected:
    void SetUp() override { screen_test::useScreen(CHIP_VESA, 0x101); }

    // The offset assumes rows of 640 bytes and nothing is range checked, so x and y must lie on
    // the screen.
    static uint8_t at(int x, int y) { return card().memory()[y * 640 + x]; }

    // Every pixel of the screen that holds `colour`.
    static Pixels pixelsOf(uint8_t colour)
    {
        // The set is ordered by x and then y, so its first element is a leftmost pixel; the line
        // clipping test relies on that.
        Pixels found;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (at(x, y) == colour)
                    found.insert({x, y});
        return found;
    }

    static int count(uint8_t colour) { return int(pixelsOf(colour).size()); }
};

TEST_F(Drawing, PixelsAtTheCornerAndOutside)
{
    putPixel(639, 479, 7);
    EXPECT_EQ(at(639, 479), 7);
    EXPECT_EQ(getPixel(639, 479), 7);
    // Without a column check, (640, 0) would land on offset 640, which is pixel (0, 1); counting
    // over the whole screen catches such a wrap.
    putPixel(640, 0, 9);
    putPixel(-1, 0, 9);
    putPixel(0, 480, 9);
    EXPECT_EQ(count(9), 0);
    // The corner gets a colour of its own so that a read at x = -1 which was merely moved to
    // column 0 would answer 5 and not 0.
    card().memory()[0] = 5;
    EXPECT_EQ(getPixel(-1, 0), 0);
    EXPECT_EQ(getPixel(0, 0), 5);
}

TEST_F(Drawing, HorizontalLinesAreClipped)
{
    // The ends are given right to left and both lie off the screen: they must be ordered first and
    // then cut to 0..639, which leaves 640 pixels.
    drawHLine(5, 700, -10, 3);
    EXPECT_EQ(count(3), 640);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(at(x, 5), 3) << x;
    drawHLine(480, 0, 10, 4);
    drawHLine(-1, 0, 10, 4);
    EXPECT_EQ(count(4), 0);
    // Row 102 crosses a bank end at x = 256.
    drawHLine(102, 250, 260, 6);
    // 102 x 640 + 256 = 65536, so columns 250 to 255 are the last six bytes of one 64K bank and
    // 256 to 260 the first five of the next. Both ends are drawn.
    EXPECT_EQ(pixelsOf(6), (Pixels{{250, 102},
                                   {251, 102},
                                   {252, 102},
                                   {253, 102},
                                   {254, 102},
                                   {255, 102},
                                   {256, 102},
                                   {257, 102},
                                   {258, 102},
                                   {259, 102},
                                   {260, 102}}));
}

TEST_F(Drawing, LinesFollowTheTieRuleBothWays)
{
    // A line whose ends coincide draws nothing, not even a single pixel.
    drawLine(10, 10, 10, 10, 1);
    EXPECT_EQ(count(1), 0);
    // The line rises one row over three columns: at x = 1 the ideal y is 0.33 and stays on row 0,
    // at x = 2 it is 0.67 and goes to row 1.
    drawLine(0, 0, 3, 1, 2);
    EXPECT_EQ(pixelsOf(2), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // The same line ten rows lower, drawn from its other end, must cover the same columns and
    // steps.
    drawLine(3, 1 + 10, 0, 0 + 10, 3);
    EXPECT_EQ(pixelsOf(3), (Pixels{{0, 10}, {1, 10}, {2, 11}, {3, 11}}));
    // At 45 degrees the line is y-major and moves diagonally.
    drawLine(100, 100, 104, 104, 4);
    EXPECT_EQ(pixelsOf(4), (Pixels{{100, 100}, {101, 101}, {102, 102}, {103, 103}, {104, 104}}));
}

TEST_F(Drawing, LinesInEveryOctantJoinTheirEnds)
{
    // Two directions per octant, one near the axis and one near the diagonal. The longer component
    // is always 60, so each line has 61 pixels.
    const int ends[][2] = {{60, 10},  {60, 45},  {45, 60},   {10, 60},   {-10, 60},  {-45, 60},
                           {-60, 45}, {-60, 10}, {-60, -10}, {-60, -45}, {-45, -60}, {-10, -60},
                           {10, -60}, {45, -60}, {60, -45},  {60, -10}};
    for (const auto& end : ends) {
        SCOPED_TRACE(testing::Message() << end[0] << "," << end[1]);
        // The lines share colour 8 and their start point, so the previous one must go before this
        // one is counted.
        clearScreen();
        drawLine(200, 200, static_cast<int16_t>(200 + end[0]), static_cast<int16_t>(200 + end[1]),
                 8);
        Pixels line = pixelsOf(8);
        // One pixel per step along the longer axis, plus the starting one: a gap or a doubled
        // pixel changes the size.
        int major = std::max(std::abs(end[0]), std::abs(end[1]));
        EXPECT_EQ(int(line.size()), major + 1);
        EXPECT_TRUE(line.count({200, 200}));
        EXPECT_TRUE(line.count({200 + end[0], 200 + end[1]}));
        // Each pixel lies within half a pixel of the ideal line.
        for (auto [x, y] : line) {
            // t is how far along the longer axis the pixel lies, so the ideal point agrees with it
            // on that axis and the sum below is the error on the other one. For the end (60, 10),
            // x = 203 gives t = 0.05 and an ideal y of 200.5: a tie, with an error of exactly 0.5
            // either way. The 1e-9 absorbs floating point rounding.
            double t = double(std::abs(end[0]) >= std::abs(end[1]) ? x - 200 : y - 200) /
                       (std::abs(end[0]) >= std::abs(end[1]) ? end[0] : end[1]);
            double ix = 200 + t * end[0], iy = 200 + t * end[1];
            EXPECT_LE(std::abs(ix - x) + std::abs(iy - y), 0.5 + 1e-9) << x << "," << y;
        }
    }
}

TEST_F(Drawing, LinesAreClippedToTheClipRectangle)
{
    // Columns -100 to -1 are cut off, which leaves 0 to 100, or 101 pixels.
    drawLine(-100, 50, 100, 50, 5);
    Pixels line = pixelsOf(5);
    EXPECT_EQ(line.begin()->first, 0);
    EXPECT_EQ(int(line.size()), 101);
    // Far outside coordinates do not overflow the clipping products.
    setClipRect(100, 100, 200, 200);
    // Each difference is 65535, too large for 16 bits, and a product of two such differences is
    // too large for a signed 32-bit integer.
    drawLine(-32768, -32768, 32767, 32767, 6);
    for (auto [x, y] : pixelsOf(6)) {
        EXPECT_GE(x, 100);
        EXPECT_LE(x, 199);
        EXPECT_GE(y, 100);
        EXPECT_LE(y, 199);
    }
    // The loop above also passes when nothing was drawn; this makes sure the diagonal did cross
    // the rectangle.
    EXPECT_GT(count(6), 90);
    drawLine(0, 0, 50, 50, 7); // wholly outside
    EXPECT_EQ(count(7), 0);
}

TEST_F(Drawing, RectanglesInEitherOrder)
{
    // Swapped x ends are put in order and both ends count: columns 5 to 10 and rows 10 to 20, so 6
    // x 11 pixels.
    fillRect(10, 10, 5, 20, 1);
    Pixels filled = pixelsOf(1);
    EXPECT_EQ(int(filled.size()), 11 * 6);
    EXPECT_TRUE(filled.count({5, 10}));
    EXPECT_TRUE(filled.count({10, 20}));
    // Swapped rows are not put in order: a top below the bottom means an empty fill.
    fillRect(0, 20, 5, 10, 2);
    EXPECT_EQ(count(2), 0);
    // Five columns by four rows: two sides of 5 and two of the 2 rows between them make 14, with
    // each corner counted once.
    drawRect(100, 100, 104, 103, 3);
    EXPECT_EQ(count(3), 14);
}

TEST_F(Drawing, PolygonTriangleRows)
{
    const int16_t triangle[] = {0, 0, 4, 0, 0, 4};
    // The rows hold 3, 2, 1 and 1 pixels. The right vertex (4, 0) and the lowest one (0, 4) stay
    // undrawn, so polygons that share such an edge do not overlap there.
    fillPolygon(triangle, 3, 9);
    EXPECT_EQ(pixelsOf(9), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}}));
}

TEST_F(Drawing, PolygonsThatDrawNothing)
{
    // All three points lie on row 50, so the polygon has no height and no row to fill.
    const int16_t flat[] = {10, 50, 60, 50, 90, 50};
    fillPolygon(flat, 3, 1);
    EXPECT_EQ(count(1), 0);
    int16_t many[2 * 22];
    // Points 0 to 10 run down from (100, 100) to (150, 200), and points 11 to 21 come back five
    // rows lower, from (150, 205) to (100, 105). The band has a real area, so it is the point
    // count that must stop the calls below.
    for (int i = 0; i < 22; ++i) {
        many[2 * i] = static_cast<int16_t>(100 + (i < 11 ? i : 21 - i) * 5);
        many[2 * i + 1] = static_cast<int16_t>(100 + (i < 11 ? i * 10 : (21 - i) * 10 + 5));
    }
    fillPolygon(many, 22, 2);
    fillPolygon(many, 0, 2);
    fillPolygon(many, -1, 2);
    EXPECT_EQ(count(2), 0);
    fillPolygon(many, 21, 2); // 21 points are allowed
    EXPECT_GT(count(2), 0);
}

TEST_F(Drawing, ConvexPolygonStaysInsideItsOutline)
{
    const int16_t hexagon[] = {300, 80, 380, 110, 380, 170, 300, 200, 220, 170, 220, 110};
    fillPolygon(hexagon, 6, 4);
    Pixels fill = pixelsOf(4);
    // A middle part of 160 x 60 and two triangles of 160 x 30 / 2 give 9600 + 2400 + 2400. The
    // tolerance leaves room for rounding along the edges.
    EXPECT_NEAR(double(fill.size()), 14400.0, 400.0); // the hexagon's area
    for (auto [x, y] : fill) {
        for (int i = 0; i < 6; ++i) {
            int x1 = hexagon[2 * i], y1 = hexagon[2 * i + 1];
            // The remainder by 12 closes the outline: for i = 5 the second end is point 0 again.
            int x2 = hexagon[(2 * i + 2) % 12], y2 = hexagon[(2 * i + 3) % 12];
            // Clockwise on screen: inside is to the right of every edge.
            long cross = long(x2 - x1) * (y - y1) - long(y2 - y1) * (x - x1);
            // Moving a pixel by one column changes the product by the edge's height, and by one
            // row by its width. The bound thus lets a pixel be about one step outside the edge
            // from rounding, but no more.
            EXPECT_GE(cross, -long(std::abs(x2 - x1) + std::abs(y2 - y1))) << x << "," << y;
        }
    }
}

TEST_F(Drawing, EmptyClipRectangleDrawsNothing)
{
    // Right is excluded, so 10 to 10 leaves no column although rows 20 to 39 remain; an empty
    // width alone must stop the calls below.
    setClipRect(10, 20, 10, 40);
    putPixel(10, 30, 1);
    drawHLine(30, 0, 639, 1);
    drawLine(0, 0, 639, 479, 1);
    fillRect(0, 0, 639, 479, 1);
    const int16_t tri[] = {0, 0, 600, 10, 300, 400};
    fillPolygon(tri, 3, 1);
    fillCircle(10, 30, 20, 1);
    uint8_t image[64] = {1, 1, 1, 1};
    putImage(image);
    setClipRect(0, 0, 640, 480);
    clearViewport(); // the clip is whole again: nothing of colour 1 anyway
    EXPECT_EQ(count(1), 0);
}

TEST_F(Drawing, IntersectingDisjointRectanglesIsEmpty)
{
    setClipRect(0, 0, 100, 100);
    intersectClipRect(200, 200, 300, 300);
    // An empty intersection is kept as edges in the wrong order, and the fill below checks that
    // drawing respects that state.
    EXPECT_LT(clipRight, clipLeft);
    EXPECT_LT(clipBottom, clipTop);
    fillRect(0, 0, 639, 479, 1);
    EXPECT_EQ(count(1), 0);
    // Intersecting can only narrow the current rectangle, which is empty by now, so it has to be
    // set afresh first.
    setClipRect(0, 0, 640, 480);
    intersectClipRect(50, 60, 70, 80);
    EXPECT_EQ(clipLeft, 50);
    EXPECT_EQ(clipTop, 60);
    // The right and bottom edges are stored as given here, while setClipRect excludes the ones it
    // takes.
    EXPECT_EQ(clipRight, 70);
    EXPECT_EQ(clipBottom, 80);
}

TEST_F(Drawing, ImagesRoundTripAcrossABankEnd)
{
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            putPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                     static_cast<int16_t>(x * 3 + y));
    // The bank ends at (256, 102), so the area's rows 100 to 102 lie in one bank and rows 103 to
    // 119 in the next.
    setClipRect(100, 100, 150, 120);
    // The extra byte at the end is a guard that shows whether getImage writes past the area.
    std::vector<uint8_t> saved(1000 + 1, 0xEE);
    getImage(saved.data());
    EXPECT_EQ(saved[1000], 0xEE); // exactly 50 x 20 bytes
    EXPECT_EQ(saved[0], uint8_t(100 * 3 + 100));
    // Rows are packed without padding, so this is the last pixel of the third row, (149, 102):
    // 549, which is 37 as a byte.
    EXPECT_EQ(saved[2 * 50 + 49], uint8_t(149 * 3 + 102)); // row 102 crosses a bank end
    clearViewport();
    EXPECT_EQ(at(120, 102), 0);
    // The buffer is passed without a size: the clip rectangle gives both place and shape, so it
    // must still be the one used for saving.
    putImage(saved.data());
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 150; ++x)
            ASSERT_EQ(at(x, y), uint8_t(x * 3 + y)) << x << "," << y;
}

TEST_F(Drawing, ClearsKeepTheirEdges)
{
    fillRect(0, 0, 639, 479, 1);
    setClipRect(10, 10, 20, 20);
    clearClipRect(); // the bottom edge row stays
    EXPECT_EQ(at(10, 10), 0);
    EXPECT_EQ(at(19, 18), 0);
    EXPECT_EQ(at(15, 19), 1);
    setClipRect(30, 30, 40, 40);
    clearViewport(); // all four edges
    EXPECT_EQ(at(39, 39), 0);
    EXPECT_EQ(at(40, 39), 1);
    setClipRect(0, 0, 640, 480);
    clearScreen();
    EXPECT_EQ(count(1), 0);
}

TEST_F(Drawing, PutRowIsUnclippedButStaysOnTheScreen)
{
    setClipRect(0, 0, 10, 10);
    std::vector<uint8_t> row(700, 3);
    // A row written past its end would spill 60 pixels into row 103 and make the count 700; one
    // that obeyed the clip rectangle would make it 10.
    putRow(row.data(), 102, 700); // crosses a bank end, longer than a row
    EXPECT_EQ(count(3), 640);
    putRow(row.data(), 480, 10);
    putRow(row.data(), -1, 10);
    EXPECT_EQ(count(3), 640);
}

TEST_F(Drawing, Circles)
{
    fillCircle(100, 100, 10, 2);
    drawCircle(300, 100, 10, 3);
    Pixels disc = pixelsOf(2), ring = pixelsOf(3);
    // Distances are compared squared, with one pixel of slack beyond the radius. A disc of radius
    // 10 covers about 314 pixels, so the lower bound below catches missing rows.
    for (auto [x, y] : disc)
        EXPECT_LE((x - 100) * (x - 100) + (y - 100) * (y - 100), 11 * 11);
    EXPECT_GT(disc.size(), 250u);
    for (auto [x, y] : ring) {
        int d2 = (x - 300) * (x - 300) + (y - 100) * (y - 100);
        EXPECT_GE(d2, 8 * 8);
        EXPECT_LE(d2, 11 * 11);
    }
    EXPECT_TRUE(ring.count({300, 110}) && ring.count({310, 100}) && ring.count({290, 100}));
}

TEST_F(Drawing, RgbCells)
{
    // A cell is two by two pixels, so cell (5, 6) starts at pixel (10, 12). Each component is
    // divided by 4 and added to its own base: red 50 at the top left, green 64 + 25 to its right,
    // blue 128 + 10 below. Multiples of 4 are used so that reading back gives the exact values.
    putRgbPixel(5, 6, 200, 100, 40);
    EXPECT_EQ(at(10, 12), 50);
    EXPECT_EQ(at(10, 13), 64 + 25);
    EXPECT_EQ(at(11, 12), 128 + 10);
    int16_t r, g, b;
    getRgbPixel(5, 6, r, g, b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 40);
    // Green and blue pixels of an empty cell hold 0, below their bases of 64 and 128, and must
    // read as 0 and not as a negative amount.
    getRgbPixel(50, 50, r, g, b); // an empty cell
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);

    // Unlike putRgbPixel, this takes screen coordinates and ready palette indices. Columns 10 to
    // 29 hold ten cells, the last starting at 28.
    fillRgbSpan(20, 30, 10, 1, 65, 129);
    EXPECT_EQ(at(10, 20), 1);
    EXPECT_EQ(at(11, 20), 65);
    EXPECT_EQ(at(10, 21), 129);
    EXPECT_EQ(at(11, 21), 0);
    EXPECT_EQ(at(28, 20), 1);
    EXPECT_EQ(at(30, 20), 0); // the right end is exclusive
}

TEST_F(Drawing, RgbSpansKeepWholeCellsInsideTheClipRectangle)
{
    // The clip rectangle as setClipRect takes it (right and bottom
    // excluded), the span asked for, and the cells expected: the first
    // cell's column and how many.
    const struct {
        // A cell is drawn whole or not at all. With right at 31 the last allowed column is 30,
        // whose cell would need column 31 too, so a span from 20 to 40 ends with the cell at 28
        // and has five cells. Likewise a span on row 40 would need row 41, which bottom excludes.
        int16_t left, top, right, bottom;
        int16_t y, x1, x2;
        int firstX, cells;
    } cases[] = {
        {10, 20, 31, 41, 24, 12, 20, 12, 4},   // inside: the right end exclusive
        {10, 20, 31, 41, 24, 20, 12, 12, 4},   // ends in either order
        {10, 20, 31, 41, 24, 3, 20, 10, 5},    // left end cut to an even column
        {11, 20, 31, 41, 24, 0, 20, 12, 4},    // an odd left edge: the next even one
        {10, 20, 31, 41, 24, 0, 9, 0, 0},      // wholly left of the rectangle
        {10, 20, 31, 41, 24, 20, 40, 20, 5},   // right end cut to an even column
        {10, 20, 31, 41, 24, 30, 40, 0, 0},    // starting at the right edge
        {10, 20, 31, 41, 24, -5, 100, 10, 10}, // both ends cut
        {10, 20, 31, 41, 19, 12, 20, 0, 0},    // above the top
        {10, 20, 31, 41, 20, 12, 20, 12, 4},   // on the top row
        {10, 20, 31, 41, 39, 12, 20, 12, 4},   // the second row on the bottom edge
        {10, 20, 31, 41, 40, 12, 20, 0, 0},    // the second row below the bottom
    };
    for (const auto& c : cases) {
        // Memory is wiped directly, so a case neither sees the previous one's pixels nor depends
        // on the clip rectangle that case left.
        std::fill_n(card().memory(), 640 * 480, uint8_t{0});
        setClipRect(c.left, c.top, c.right, c.bottom);
        fillRgbSpan(c.y, c.x1, c.x2, 1, 65, 129);
        Pixels expected[3];
        // The cell's fourth pixel, at the bottom right, is not part of any expected set.
        for (int k = 0; k < c.cells; ++k) {
            expected[0].insert({c.firstX + 2 * k, c.y});
            expected[1].insert({c.firstX + 2 * k + 1, c.y});
            expected[2].insert({c.firstX + 2 * k, c.y + 1});
        }
        const std::string label = "clip (" + std::to_string(c.left) + ", " + std::to_string(c.top) +
                                  ") span y " + std::to_string(c.y) + " from " +
                                  std::to_string(c.x1) + " to " + std::to_string(c.x2);
        EXPECT_EQ(pixelsOf(1), expected[0]) << label;
        EXPECT_EQ(pixelsOf(65), expected[1]) << label;
        EXPECT_EQ(pixelsOf(129), expected[2]) << label;
        for (uint8_t colour : {1, 65, 129})
            for (auto [x, y] : pixelsOf(colour)) {
                EXPECT_GE(x, c.left) << label;
                EXPECT_LT(x, c.right) << label;
                EXPECT_GE(y, c.top) << label;
                EXPECT_LT(y, c.bottom) << label;
            }
    }
    setClipRect(0, 0, 640, 480);
}

TEST_F(Drawing, RgbPolygonAndDiscFillCells)
{
    // Cell rows 0..9 of a 20 x 20 square (the bottom row is not drawn), the
    // span's right end exclusive.
    const int16_t square[] = {0, 0, 20, 0, 20, 20, 0, 20};
    // The corners are in screen pixels, and the three components are turned into palette indices
    // as for a single cell.
    fillRgbPolygon(square, 4, 200, 100, 40);
    EXPECT_EQ(at(0, 0), 50);
    EXPECT_EQ(at(1, 0), 64 + 25);
    EXPECT_EQ(at(0, 1), 128 + 10);
    EXPECT_EQ(at(1, 1), 0);
    EXPECT_EQ(at(18, 18), 50);
    EXPECT_EQ(at(20, 0), 0);
    EXPECT_EQ(at(0, 20), 0);
    // Components are taken as bytes: -1 is 255.
    clearScreen();
    fillRgbPolygon(square, 4, -1, 0, 0);
    // 255 / 4 is 63, the highest red index.
    EXPECT_EQ(at(0, 0), 63);

    clearScreen();
    // Centre and radius count in cells, not pixels, which is why the check below halves the
    // coordinates before it measures the distance.
    fillRgbCircle(100, 100, 10, 252, 0, 0);
    Pixels red = pixelsOf(63);
    EXPECT_GT(red.size(), 200u);
    for (auto [x, y] : red) {
        // Red sits at the top left of its cell, so it can appear on even columns and rows only.
        EXPECT_EQ(x % 2, 0);
        EXPECT_EQ(y % 2, 0);
        int cx = x / 2 - 100, cy = y / 2 - 100;
        EXPECT_LE(cx * cx + cy * cy, 11 * 11) << x << "," << y;
    }
}

TEST_F(Drawing, RampPalettes)
{
    // A marker above the three ramps, set first to show that the ramp palette does not reach it.
    setPaletteEntry(200, 1, 2, 3);
    setRgbRampPalette();
    const pc::VideoDac& dac = card().dac;
    EXPECT_EQ(dac.entry(100).red, 0);
    // Green starts at index 64, so entry 100 is 100 - 64 = 36 and has no other component.
    EXPECT_EQ(dac.entry(100).green, 36);
    EXPECT_EQ(dac.entry(100).blue, 0);
    EXPECT_EQ(dac.entry(63).red, 63);
    EXPECT_EQ(dac.entry(191).blue, 63);
    EXPECT_EQ(dac.entry(200).red, 1); // 192-255 are left alone
    setGreyRampPalette();
    EXPECT_EQ(dac.entry(128).green, 0);
    // The components of the grey ramp do not step together: red is already 1 at entry 130, green
    // only from 131.
    EXPECT_EQ(dac.entry(130).red, 1);
    EXPECT_EQ(dac.entry(130).green, 0);
    EXPECT_EQ(dac.entry(131).green, 1);
}

TEST_F(Drawing, ScreenFileRoundTrip)
{
    // With x ^ y a shifted row or column gives different values, so a wrong row length would show.
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            putPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x ^ y));
    std::string path = LUMO_BINARY_DIR "/screen_file_test.scr";
    ASSERT_EQ(saveScreenFile(255, 230, path.c_str()), 0);
    std::FILE* file = dos::openFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Ten bytes more than expected, so that a file which is too long shows in the size read.
    std::vector<uint8_t> bytes(255 * 230 + 10);
    size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    ASSERT_EQ(size, 2u + 255 * 230);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 230);
    // Two header bytes, then 229 full rows of 255, then column 7 of the last row.
    EXPECT_EQ(bytes[2 + 229 * 255 + 7], uint8_t(7 ^ 229));

    setClipRect(0, 0, 640, 480);
    // The saved picture is still on the screen and has to go, or the checks below would pass
    // without a load.
    clearScreen();
    int16_t w = 0, h = 0;
    ASSERT_EQ(loadScreenFile(w, h, path.c_str()), 0);
    EXPECT_EQ(w, 255);
    EXPECT_EQ(h, 230);
    EXPECT_EQ(at(7, 229), uint8_t(7 ^ 229));
    EXPECT_EQ(at(200, 102), uint8_t(200 ^ 102));
}

TEST_F(Drawing, ScreenFileRefusals)
{
    std::string path = LUMO_BINARY_DIR "/screen_file_refused.scr";
    // A file left by an earlier run would make the check that nothing was created fail.
    std::remove(path.c_str());
    // Width and height are stored in one byte each, so 256, 300 and -1 can't be written. The size
    // is refused with 6 before the file is opened; a file that can't be opened gives 1.
    EXPECT_EQ(saveScreenFile(256, 10, path.c_str()), 6);
    EXPECT_EQ(saveScreenFile(10, 300, path.c_str()), 6);
    EXPECT_EQ(saveScreenFile(-1, 10, path.c_str()), 6);
    EXPECT_EQ(dos::openFile(path.c_str(), "rb"), nullptr); // nothing was created
    EXPECT_EQ(saveScreenFile(10, 10, "/nonexistent-folder/x.scr"), 1);

    int16_t w, h;
    EXPECT_EQ(loadScreenFile(w, h, "/nonexistent-folder/x.scr"), 1);
    std::FILE* file = dos::openFile(path.c_str(), "wb");
    std::fputc(10, file);
    std::fclose(file);
    EXPECT_EQ(loadScreenFile(w, h, path.c_str()), 3); // header cut short
    file = dos::openFile(path.c_str(), "wb");
    // The header promises 10 x 10 = 100 bytes, but only five follow.
    std::fputc(10, file);
    std::fputc(10, file);
    std::fputs("short", file);
    std::fclose(file);
    EXPECT_EQ(loadScreenFile(w, h, path.c_str()), 3); // rows cut short
}

TEST(DrawingSmallScreen, ScreenFileLargerThanTheScreenIsRefused)
{
    screen_test::useScreen(CHIP_VESA, 0x10D); // 320 x 200
    std::string path = LUMO_BINARY_DIR "/screen_file_large.scr";
    // 201 fits the header byte but is one row more than the screen has.
    EXPECT_EQ(saveScreenFile(250, 201, path.c_str()), 6);
    std::FILE* file = dos::openFile(path.c_str(), "wb");
    std::fputc(250, file);
    std::fputc(250, file);
    // The rows are complete, because a short file is refused with 3 as well; here only the height
    // of 250 on a 200-row screen can be the cause.
    std::vector<char> rows(250 * 250, 1);
    std::fwrite(rows.data(), 1, rows.size(), file);
    std::fclose(file);
    int16_t w, h;
    EXPECT_EQ(loadScreenFile(w, h, path.c_str()), 3);
}

TEST(DrawingPlanar, PixelsImagesAndClearsUseThePlanes)
{
    for (int16_t mode : {0x13, 0x14, 0x15}) {
        SCOPED_TRACE(mode);
        screen_test::useScreen(CHIP_PLANAR_VGA, mode);
        putPixel(9, 7, 3);
        EXPECT_EQ(getPixel(9, 7), 3);
        // Pixels 8 and 9 share byte address 2 in different planes, so a write that reached more
        // than its own plane would show here.
        EXPECT_EQ(getPixel(8, 7), 0);
        // Each plane holds every fourth pixel. For (9, 7), 9 / 4 = 2 is the byte in the row and 9
        // % 4 = 1 the plane; the card's memory keeps the four planes' bytes side by side, hence
        // the factor 4.
        int pitch = screenWidth / 4;
        EXPECT_EQ(card().memory()[(7 * pitch + 2) * 4 + 1], 3); // plane 1, byte 2 of row 7
        drawLine(0, 0, 20, 10, 4);
        EXPECT_EQ(getPixel(20, 10), 4);
        // Row 7 is the last one inside, so the pixel at (9, 7) also tests that the clear and the
        // image copy include the bottom row.
        setClipRect(0, 0, 16, 8);
        std::vector<uint8_t> saved(16 * 8);
        getImage(saved.data());
        clearViewport();
        EXPECT_EQ(getPixel(9, 7), 0);
        putImage(saved.data());
        EXPECT_EQ(getPixel(9, 7), 3);
        setClipRect(0, 0, screenWidth, screenHeight);
        clearScreen();
        EXPECT_EQ(getPixel(9, 7), 0);
        EXPECT_EQ(getPixel(20, 10), 0);

        // The planar clear works in whole plane bytes of four pixels: with
        // columns 3..13 it zeroes bytes 0..2 (pixels 0..11) of each row but
        // the bottom one, pixel 2 left of the clip included, 12 and 13 not.
        fillRect(0, 0, 20, 10, 5);
        setClipRect(3, 2, 14, 7);
        clearClipRect();
        setClipRect(0, 0, screenWidth, screenHeight);
        // The loops cover exactly the area filled with 5, so pixels that must survive the clear
        // are checked along with the cleared ones.
        for (int16_t y = 0; y <= 10; ++y)
            for (int16_t x = 0; x <= 20; ++x) {
                const bool cleared = y >= 2 && y <= 5 && x <= 11;
                ASSERT_EQ(getPixel(x, y), cleared ? 0 : 5) << x << "," << y;
            }
    }
}

} // namespace
