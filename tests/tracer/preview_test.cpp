// The preview: its step and window, and cells drawn with and without
// dithering.
#include <gtest/gtest.h>

#include "test_scene.h"
#include "tracer/preview.h"

TEST(Preview, StepAndWindowFollowThePictureSize)
{
    struct Case {
        int16_t width, height;
        int16_t step, pw, ph, left, top, right, bottom;
    } cases[] = {
        {100, 100, 1, 100, 100, 214, 119, 426, 331},
        {1000, 100, 4, 250, 25, 64, 194, 576, 256},
        {309, 189, 2, 154, 94, 160, 125, 480, 325},
        {1, 1, 1, 1, 1, 313, 218, 327, 232},
    };
    for (const Case& c : cases) {
        const PreviewGeometry g = previewGeometry(c.width, c.height, 640, 480);
        const auto what = ::testing::Message() << c.width << " x " << c.height;
        EXPECT_EQ(g.step, c.step) << what;
        EXPECT_EQ(g.cellsWide, c.pw) << what;
        EXPECT_EQ(g.cellsHigh, c.ph) << what;
        EXPECT_EQ(g.left, c.left) << what;
        EXPECT_EQ(g.top, c.top) << what;
        EXPECT_EQ(g.right, c.right) << what;
        EXPECT_EQ(g.bottom, c.bottom) << what;
        EXPECT_EQ(g.x0, c.left + 6) << what;
        EXPECT_EQ(g.y0, c.top + 6) << what;
    }
}

TEST(Preview, CellWithoutDithering)
{
    ScreenHost host;
    const PreviewGeometry g = previewGeometry(100, 100, 640, 480);
    drawTracedCell(host, g, 3, 2, {1.5, 0.5, 0.25}, false);
    const int x = g.x0 + 6;
    const int y = g.y0 + 4;
    EXPECT_EQ(host.getPixel(x, y), 63);          // red, clamped at full
    EXPECT_EQ(host.getPixel(x + 1, y), 64 + 31); // trunc(31.5 + 64)
    EXPECT_EQ(host.getPixel(x, y + 1), 128 + 15);
    EXPECT_EQ(host.writes, 3); // the bottom-right pixel stays untouched

    // Below 0 is the bottom of each ramp
    drawTracedCell(host, g, 3, 2, {-0.5, -2.0, -1e300}, false);
    EXPECT_EQ(host.getPixel(x, y), 0);
    EXPECT_EQ(host.getPixel(x + 1, y), 64);
    EXPECT_EQ(host.getPixel(x, y + 1), 128);
}

TEST(Preview, DitheringSpreadsTheErrorToCellsNotYetDrawn)
{
    ScreenHost host;
    const PreviewGeometry g = previewGeometry(100, 100, 640, 480);
    // A cell that has received nothing draws as without dithering
    drawTracedCell(host, g, 0, 0, {0.5, 0.5, 0.5}, true);
    EXPECT_EQ(host.getPixel(g.x0, g.y0), 31);
    EXPECT_EQ(host.getPixel(g.x0 + 1, g.y0), 64 + 31);
    // e = 0.5 - 31/63 = 0.5/63; shares of e · 4080 = 32.38: right 7/16,
    // below 5/16, lower right 1/16, nothing to the left of column 0
    EXPECT_EQ(host.getPixel(g.x0 + 2, g.y0), 14);     // right cell, red
    EXPECT_EQ(host.getPixel(g.x0 + 3, g.y0), 14);     // right cell, green
    EXPECT_EQ(host.getPixel(g.x0 + 2, g.y0 + 1), 14); // right cell, blue
    EXPECT_EQ(host.getPixel(g.x0, g.y0 + 2), 10);     // cell below
    EXPECT_EQ(host.getPixel(g.x0 + 2, g.y0 + 2), 2);  // lower right
    EXPECT_EQ(host.getPixel(g.x0 - 2, g.y0 + 2), 0);  // no lower left

    // The right cell adds what it received: 0.5 + 14/4080 → still level 31,
    // with a larger error of its own
    drawTracedCell(host, g, 1, 0, {0.5, 0.5, 0.5}, true);
    EXPECT_EQ(host.getPixel(g.x0 + 2, g.y0), 31);
    // Its lower-left share adds to what the cell below already holds
    const double e = 0.5 + 14 / 4080.0 - 31 / 63.0;
    EXPECT_EQ(host.getPixel(g.x0, g.y0 + 2), 10 + static_cast<int>(e * 3 / 16 * 4080));
    // A level that receives enough error steps up
    ScreenHost fresh;
    fresh.putPixel(g.x0, g.y0, 40); // 40/4080 = 0.0098 > 1/63 - 0.0079
    drawTracedCell(fresh, g, 0, 0, {0.5, 0.0, 0.0}, true);
    EXPECT_EQ(fresh.getPixel(g.x0, g.y0), 32);
}

TEST(Preview, DitherSharesGoOnlyToCellsThatAreDrawn)
{
    // 10 x 10 at step 4 (a forced small screen) shows the pixels 0, 4, 8:
    // three cells across and down
    const PreviewGeometry g = previewGeometry(10, 10, 28, 110);
    ASSERT_EQ(g.step, 4);
    ASSERT_EQ(g.drawnAcross, 3);
    ScreenHost host;
    // The last drawn cell of the last drawn row gives nothing away
    drawTracedCell(host, g, 8, 8, {0.5, 0.5, 0.5}, true);
    EXPECT_EQ(host.writes, 3);
    // The last drawn cell of the first row gives only downwards
    drawTracedCell(host, g, 8, 0, {0.5, 0.5, 0.5}, true);
    EXPECT_EQ(host.getPixel(g.x0 + 6, g.y0), 0);
    EXPECT_EQ(host.getPixel(g.x0 + 4, g.y0 + 2), 10);
    EXPECT_EQ(host.getPixel(g.x0 + 2, g.y0 + 2), 6);
    // Negative colours give no negative shares
    ScreenHost dark;
    drawTracedCell(dark, g, 0, 0, {-0.5, -0.5, -0.5}, true);
    EXPECT_EQ(dark.getPixel(g.x0 + 2, g.y0), 0);
    EXPECT_EQ(dark.getPixel(g.x0, g.y0 + 2), 0);
}

TEST(Preview, InterpolatedCellsFromSamples)
{
    ScreenHost host;
    const PreviewGeometry g = previewGeometry(100, 100, 640, 480);
    drawSampleCell(host, g, 0, 0, 4096, 4094, 65535);
    EXPECT_EQ(host.getPixel(g.x0, g.y0), 63);
    EXPECT_EQ(host.getPixel(g.x0 + 1, g.y0), 64 + 62);
    EXPECT_EQ(host.getPixel(g.x0, g.y0 + 1), 128 + 63);
}
