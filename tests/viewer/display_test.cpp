/*
 * Shows small trace pictures, built as bytes in memory, on a MemoryScreen and reads back what was
 * drawn. Each test passes its bytes to show, which sets the graphics mode, runs showTraceImage and
 * leaves screen, GIF palette and picture scale together in a Shown. Palette modes are then checked
 * through topLeft, which also demands that the rest of the screen is still 0, and the 24-bit modes
 * through single bytes of video memory. The expected numbers rest on the divisor, which is the
 * largest sample plus one.
 */
#include "viewer/display.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>

#include "memory_screen.h"
#include "trace_fixtures.h"

using namespace viewer;

namespace {

constexpr int16_t VESA_CHIP = 14;
constexpr int16_t MODE_640 = 0x101;

// A picture on a fresh memory screen in `mode`, shown by `method`.
struct Shown {
    MemoryScreen screen;
    // Starts zeroed, so an entry that showTraceImage leaves alone reads as 0, 0, 0.
    GifPalette gifPalette{};
    PictureScale picture;
};

// The mode must be set before the picture is drawn. The bytes come by value because fmemopen wants
// a writable buffer, which has to outlive the stream; the stream is closed here. A failed ASSERT
// leaves only this helper, not the calling test.
void show(Shown& shown, std::vector<uint8_t> bytes, int16_t mode, int16_t method)
{
    shown.screen.setGraphicsMode(VESA_CHIP, mode);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    shown.picture = showTraceImage(shown.screen, file, mode, method, shown.gifPalette);
    std::fclose(file);
}

// The top-left `width` x `height` indices of the screen, row after row; the
// rest of the screen must be untouched (0).
std::vector<int> topLeft(const MemoryScreen& screen, int width, int height)
{
    // With a size of 0 x 0 the result is empty and the whole screen must be 0, so callers that
    // pass 0, 0 get their real check from the EXPECT in this loop. It is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::vector<int> indices;
    for (int y = 0; y < screen.screenHeight(); ++y) {
        for (int x = 0; x < screen.screenWidth(); ++x) {
            if (x < width && y < height)
                indices.push_back(screen.index(x, y));
            else
                EXPECT_EQ(screen.index(x, y), 0) << "outside the picture at " << x << ", " << y;
        }
    }
    return indices;
}

// The method number is the array index, so it must lie in 0 to 3 and the names must keep the order
// of the DISPLAY_ constants.
const char* methodName(int16_t method)
{
    static const char* names[] = {"plain", "dither", "8bit", "8bit2"};
    return names[method];
}

} // namespace

TEST(ViewerDisplay, TwoByTwoPictureGivesTheIndicesOfEachMethod)
{
    // In the ramp methods red starts at index 0, green at 64 and blue at 128, with 64 levels each.
    // Dithering turns the 0s of the second cell into 0, 64 and 128: the errors passed on make its
    // samples nonzero, though still below level 1. In the 3-3-2 method red takes the low three
    // bits, green the next three and blue the top two, so 19 is red 3 plus green 2 * 8.
    struct Case {
        int16_t method;
        int width, height; // screen area the picture takes
        std::vector<int> indices;
    } cases[] = {
        // Cells: red at (2j, 2i), green right of it, blue below it.
        {DISPLAY_PLAIN, 4, 4, {62, 126, 0, 0, 190, 0, 0, 0, 31, 79, 62, 0, 128, 0, 0, 0}},
        // The errors go right, lower right, below and lower left.
        {DISPLAY_DITHER, 4, 4, {62, 126, 0, 64, 190, 0, 128, 0, 31, 79, 63, 64, 129, 0, 128, 0}},
        {DISPLAY_8BIT, 2, 2, {255, 0, 19, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(methodName(c.method));
        Shown shown;
        show(shown, traceImageBytes(2, 2, twoByTwo), MODE_640, c.method);
        EXPECT_EQ(shown.picture.divisor, 4096u);
        EXPECT_EQ(topLeft(shown.screen, c.width, c.height), c.indices);
    }
}

TEST(ViewerDisplay, FullIntensityGivesTheTopOfEveryRamp)
{
    // S = 4095: the ramps scale by K = 4161 and a full sample shows as 4031;
    // 3-3-2 scales by K = 4369 and shows 3839, index 255.
    Shown plain;
    // 4095 * 4096 / 4161 gives 4031, and 4031 / 64 gives level 62, hence 62, 64 + 62 and 128 + 62.
    // The fourth place of the cell stays 0.
    show(plain, traceImageBytes(1, 1, {{4095, 4095, 4095}}), MODE_640, DISPLAY_PLAIN);
    EXPECT_EQ(topLeft(plain.screen, 2, 2), (std::vector<int>{62, 126, 190, 0}));
    Shown bits;
    show(bits, traceImageBytes(1, 1, {{4095, 4095, 4095}}), MODE_640, DISPLAY_8BIT);
    EXPECT_EQ(topLeft(bits.screen, 1, 1), (std::vector<int>{255}));
}

TEST(ViewerDisplay, DoubleSizeIsThe332MethodOnAPictureOfDoubledPixels)
{
    // The fixed seed gives the same picture on every run. Samples run up to 4999, so the divisor
    // need not be 4096; both pictures hold the same values and must arrive at the same one.
    std::mt19937 rng(5);
    const int w = 7, h = 5;
    std::vector<TracePixel> pixels, doubled(size_t(4 * w * h));
    for (int i = 0; i < w * h; ++i)
        pixels.push_back({uint16_t(rng() % 5000), uint16_t(rng() % 5000), uint16_t(rng() % 5000)});
    for (int y = 0; y < 2 * h; ++y) {
        for (int x = 0; x < 2 * w; ++x)
            doubled[size_t(y) * 2 * w + x] = pixels[size_t(y / 2) * w + x / 2];
    }
    Shown big, reference;
    show(big, traceImageBytes(w, h, pixels), MODE_640, DISPLAY_8BIT2);
    show(reference, traceImageBytes(2 * w, 2 * h, doubled), MODE_640, DISPLAY_8BIT);
    EXPECT_EQ(big.picture.divisor, reference.picture.divisor);
    EXPECT_EQ(topLeft(big.screen, 2 * w, 2 * h), topLeft(reference.screen, 2 * w, 2 * h));
}

// Index 0 everywhere also means that a zero sample does not write the start of its ramp, which
// would show as 64 for green and 128 for blue. The divisor is 0 + 1, so scaling never divides by
// zero.
TEST(ViewerDisplay, AllZeroPictureIsBlackInEveryMethod)
{
    std::vector<TracePixel> zeros(6, TracePixel{0, 0, 0});
    for (int16_t method : {DISPLAY_PLAIN, DISPLAY_DITHER, DISPLAY_8BIT, DISPLAY_8BIT2}) {
        SCOPED_TRACE(methodName(method));
        Shown shown;
        show(shown, traceImageBytes(3, 2, zeros), MODE_640, method);
        EXPECT_EQ(shown.picture.divisor, 1u);
        for (int value : topLeft(shown.screen, 8, 8))
            ASSERT_EQ(value, 0);
    }
    Shown trueColour;
    show(trueColour, traceImageBytes(3, 2, zeros), MODE_VESA_640_24BIT, DISPLAY_PLAIN);
    // Three rows of 2048 bytes: the two of the picture and the one after them.
    for (uint32_t offset = 0; offset < 3 * 2048; ++offset)
        ASSERT_EQ(trueColour.screen.videoByte(offset), 0) << offset;
}

TEST(ViewerDisplay, TruncatedPictureStopsAtTheCutPixel)
{
    // The last pixel is cut after two words and a byte: its whole words
    // count for the scale (S = 8190), the pixel itself is not drawn.
    std::vector<TracePixel> firstThree(twoByTwo.begin(), twoByTwo.begin() + 3);
    std::vector<uint8_t> tail = wordBytes({8190, 5});
    tail.push_back(0xFF);
    std::vector<TracePixel> complete = firstThree;
    // Repeats the 8190 of the cut pixel, so both pictures get the same divisor and their first
    // three pixels can be compared index by index.
    complete.push_back({8190, 5, 0});

    struct Case {
        int16_t method;
        int scale;
    } cases[] = {{DISPLAY_PLAIN, 2}, {DISPLAY_DITHER, 2}, {DISPLAY_8BIT, 1}, {DISPLAY_8BIT2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(methodName(c.method));
        Shown cut, whole;
        show(cut, traceImageBytes(2, 2, firstThree, tail), MODE_640, c.method);
        show(whole, traceImageBytes(2, 2, complete), MODE_640, c.method);
        EXPECT_EQ(cut.picture.divisor, 8191u);
        EXPECT_EQ(whole.picture.divisor, 8191u);
        const int n = 2 * c.scale;
        std::vector<int> got = topLeft(cut.screen, n, n);
        std::vector<int> full = topLeft(whole.screen, n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // The screen area of image pixel (1, 1), the cut one: with scale 2 it is x and y
                // from 2 to 3, with scale 1 the single place (1, 1).
                bool missing = x >= c.scale && y >= c.scale;
                // At double size the second screen row of the cut image row
                // is never reached.
                bool unreached = c.method == DISPLAY_8BIT2 && y == n - 1;
                int at = y * n + x;
                if (c.method == DISPLAY_DITHER && missing)
                    continue; // holds the errors passed on to the cell
                if (missing || unreached)
                    EXPECT_EQ(got[at], 0) << x << ", " << y;
                else
                    EXPECT_EQ(got[at], full[at]) << x << ", " << y;
            }
        }
    }
    // With S = 8190 the ramps scale by K = 8321: 4095 shows as 2015.
    Shown plain;
    // 2015 / 64 gives level 31, so the first cell holds 31, 95 and 159, half of what the same
    // samples give with divisor 4096.
    show(plain, traceImageBytes(2, 2, firstThree, tail), MODE_640, DISPLAY_PLAIN);
    EXPECT_EQ(topLeft(plain.screen, 4, 4),
              (std::vector<int>{31, 95, 0, 0, 159, 0, 0, 0, 15, 71, 0, 0, 128, 0, 0, 0}));
}

// The size alone is enough to load the palette, as entry 255 shows; with no samples the largest
// counts as 0 and the divisor is 1.
TEST(ViewerDisplay, HeaderOnlyPictureSetsThePaletteAndDrawsNothing)
{
    for (int16_t method : {DISPLAY_PLAIN, DISPLAY_DITHER, DISPLAY_8BIT, DISPLAY_8BIT2}) {
        SCOPED_TRACE(methodName(method));
        Shown shown;
        show(shown, traceImageBytes(2, 2, {}), MODE_640, method);
        EXPECT_EQ(shown.picture.width, 2);
        EXPECT_EQ(shown.picture.divisor, 1u);
        for (int value : topLeft(shown.screen, 0, 0))
            ASSERT_EQ(value, 0);
        EXPECT_EQ(shown.screen.dac[255], (std::array<int, 3>{63, 63, 63}));
    }
}

// A zero or negative side stops the display before the palette is loaded, so entry 255 stays
// black, unlike in the header-only case.
TEST(ViewerDisplay, PictureWithoutPixelsShowsNothing)
{
    struct Case {
        int width, height;
    } cases[] = {{0, 2}, {2, 0}, {-1, 3}, {3, -32768}};
    // Bright samples follow the header, so anything drawn in spite of the size would show up as a
    // nonzero index.
    std::vector<TracePixel> bright(6, TracePixel{4095, 4095, 4095});
    for (const Case& c : cases) {
        for (int16_t method : {DISPLAY_PLAIN, DISPLAY_DITHER, DISPLAY_8BIT, DISPLAY_8BIT2}) {
            SCOPED_TRACE(::testing::Message()
                         << c.width << " x " << c.height << " " << methodName(method));
            Shown shown;
            show(shown, traceImageBytes(c.width, c.height, bright), MODE_640, method);
            for (int value : topLeft(shown.screen, 0, 0))
                ASSERT_EQ(value, 0);
            EXPECT_EQ(shown.screen.dac[255], (std::array<int, 3>{0, 0, 0}));
        }
    }
    // Shorter than a header: no picture either.
    Shown shown;
    // Three bytes are too few for a header, and the nonzero values among them must not end up in
    // the size.
    show(shown, {7, 0, 2}, MODE_640, DISPLAY_PLAIN);
    EXPECT_EQ(shown.picture.width, 0);
    EXPECT_EQ(shown.picture.height, 0);
}

TEST(ViewerDisplay, PalettesOfTheMethods)
{
    Shown ramps;
    show(ramps, traceImageBytes(1, 1, {{1, 1, 1}}), MODE_640, DISPLAY_DITHER);
    // The dac values run from 0 to 63 and the GIF values are four times as large, so 63 becomes
    // 252.
    struct Entry {
        int index;
        std::array<int, 3> dac;
        std::array<uint8_t, 3> gif;
    };
    for (const Entry& e : {Entry{0, {0, 0, 0}, {0, 0, 0}}, Entry{10, {10, 0, 0}, {40, 0, 0}},
                           Entry{74, {0, 10, 0}, {0, 40, 0}}, Entry{191, {0, 0, 63}, {0, 0, 252}},
                           Entry{255, {63, 63, 63}, {0, 0, 0}}}) {
        EXPECT_EQ(ramps.screen.dac[e.index], e.dac) << "ramp entry " << e.index;
        EXPECT_EQ(ramps.gifPalette[e.index], e.gif) << "ramp entry " << e.index;
    }
    // White at 255 is set on the screen only; in the GIF palette everything above the three ramps
    // stays 0.
    for (int i = 192; i < 255; ++i)
        EXPECT_EQ(ramps.gifPalette[i], (std::array<uint8_t, 3>{0, 0, 0})) << i;

    Shown bits;
    // Index 73 is 1 + 8 + 64, one step of each colour: 63 / 7 = 9 for red and green, 63 / 3 = 21
    // for blue.
    show(bits, traceImageBytes(1, 1, {{1, 1, 1}}), MODE_640, DISPLAY_8BIT);
    for (const Entry& e :
         {Entry{0, {0, 0, 0}, {0, 0, 0}}, Entry{73, {9, 9, 21}, {36, 36, 84}},
          Entry{7, {63, 0, 0}, {252, 0, 0}}, Entry{56, {0, 63, 0}, {0, 252, 0}},
          Entry{192, {0, 0, 63}, {0, 0, 252}}, Entry{255, {63, 63, 63}, {252, 252, 252}}}) {
        EXPECT_EQ(bits.screen.dac[e.index], e.dac) << "3-3-2 entry " << e.index;
        EXPECT_EQ(bits.gifPalette[e.index], e.gif) << "3-3-2 entry " << e.index;
    }
}

// A row takes 2048 bytes, so 32 rows fill a bank of 64 KB and the 40 rows here run on into the
// next one.
TEST(ViewerDisplay, TrueColourPutsBlueGreenRedAtTheRowAddressPlusThreeX)
{
    // 3 x 40 pixels: rows 31 and 63 are flagged in the row table (their
    // offset F800h lies within a row's length of the bank end).
    const int w = 3, h = 40;
    std::mt19937 rng(7);
    std::vector<TracePixel> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.push_back({uint16_t(rng() % 4096), uint16_t(rng() % 4096), uint16_t(rng() % 4096)});
    pixels[1] = {4095, 2048, 1}; // at (1, 0); the largest sample is 4095: D = 4096
    Shown shown;
    show(shown, traceImageBytes(w, h, pixels), MODE_VESA_640_24BIT, DISPLAY_PLAIN);
    // The division by 16 below holds only for this divisor: a byte is sample * 256 / 4096.
    ASSERT_EQ(shown.picture.divisor, 4096u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TracePixel& p = pixels[size_t(y) * w + x];
            uint32_t at = 2048u * uint32_t(y) + 3u * uint32_t(x);
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            EXPECT_EQ(shown.screen.videoByte(at), p.blue / 16);
            EXPECT_EQ(shown.screen.videoByte(at + 1), p.green / 16);
            EXPECT_EQ(shown.screen.videoByte(at + 2), p.red / 16);
        }
        for (uint32_t k = 3 * w; k < 2048; ++k)
            ASSERT_EQ(shown.screen.videoByte(2048u * y + k), 0) << "row " << y << " byte " << k;
    }
    EXPECT_EQ(shown.screen.videoByte(2048 * 0 + 3 * 1 + 2), 255);
    EXPECT_EQ(shown.screen.videoByte(2048 * 0 + 3 * 1 + 1), 128);
    EXPECT_EQ(shown.screen.videoByte(2048 * 0 + 3 * 1 + 0), 0);
}

// 9000 * 256 / 9001 truncates to 255. Only 960 of the 990 bytes in a picture row fit the screen,
// and rows 200 to 204 lie below it, so a pixel that was not dropped would leave a 255 where 0 is
// expected.
TEST(ViewerDisplay, TrueColourDropsPixelsOffTheScreen)
{
    // 330 x 205 on the 320 x 200 mode; every sample is full (byte 255).
    std::vector<TracePixel> pixels(330 * 205, TracePixel{9000, 9000, 9000});
    Shown shown;
    show(shown, traceImageBytes(330, 205, pixels), MODE_VESA_320_24BIT, DISPLAY_PLAIN);
    for (uint32_t y = 0; y < 205; ++y) {
        for (uint32_t k = 0; k < 2048; ++k) {
            bool onScreen = y < 200 && k < 3 * 320;
            ASSERT_EQ(shown.screen.videoByte(2048 * y + k), onScreen ? 255 : 0)
                << "row " << y << " byte " << k;
        }
    }
}
