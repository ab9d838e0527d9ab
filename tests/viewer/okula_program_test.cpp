// OKULA run as a user runs it: headless on the virtual card, its keys from an
// input script. What it saves must be what the display logic draws.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include "gif_decoders.h"
#include "memory_screen.h"
#include "okula_texts.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "trace_fixtures.h"
#include "viewer/display.h"

namespace fs = std::filesystem;

namespace {

// A lit ball over a gradient, in whole numbers so that the picture is the
// same everywhere; the brightest samples go above full intensity.
std::vector<TracePixel> ballPicture(int w, int h)
{
    std::vector<TracePixel> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int dx = x - w / 2, dy = y - h / 2, r = h / 3;
            int d2 = dx * dx + dy * dy;
            // A height below 3 makes r zero; no pixel then passes this test, and the division by 3
            // * r is not reached.
            if (d2 < r * r) {
                // Light falls from the upper left to the lower right. At the centre of a 120 by 90
                // picture r is 30, so light is 4600 - 1533 = 3067 and the pixel is 3567, 1733,
                // 713.
                int light = 4600 - 4600 * (dx + dy + r) / (3 * r);
                pixels.push_back(
                    {uint16_t(500 + light), uint16_t(200 + light / 2), uint16_t(100 + light / 5)});
            } else {
                pixels.push_back({uint16_t(1200 * y / h), uint16_t(1800 * y / h),
                                  uint16_t(4096 - 4096 * y / h)});
            }
        }
    }
    return pixels;
}

// Rows are packed without padding, three bytes per pixel. at() does not check its arguments, so
// compare the error and the size with what is expected first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::string error;

    std::array<int, 3> at(int x, int y) const
    {
        const uint8_t* p = &rgb[3 * (size_t(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

Screenshot readPng(const std::string& path)
{
    Screenshot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        shot.error = image.message;
        return shot;
    }
    // The format must be set between the two read calls: PNG_IMAGE_SIZE computes the buffer size
    // from it, and the second call converts the pixels to it. Width and height are already known
    // from the first call.
    image.format = PNG_FORMAT_RGB;
    shot.width = int(image.width);
    shot.height = int(image.height);
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr))
        shot.error = image.message;
    return shot;
}

// The monitor shows a 6-bit DAC component as 8 bits.
int monitorLevel(int component)
{
    // Repeating the top two bits at the bottom stretches the range to its full width: 63 becomes
    // 255, 21 becomes 85 and 0 stays 0.
    return (component << 2) | (component >> 4);
}

class OkulaProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("LUMO_DISPLAY", "headless", 1);
        ::setenv("LUMO_SCREENSHOT_DIR", dir.c_str(), 1);
        ::unsetenv("LUMO_SCRIPT");
    }

    // Runs OKULA; with `script`, under that input script.
    ChildResult okula(const std::vector<std::string>& args, const std::string& script = "")
    {
        // LUMO_SCRIPT stays set after a scripted run, so a later call without a script in the same
        // test would still see it. SetUp clears it between tests.
        if (!script.empty()) {
            // The temporary stream is closed at the end of this statement, so the script is
            // complete on disk before the program starts.
            std::ofstream("script.txt") << script;
            ::setenv("LUMO_SCRIPT", "script.txt", 1);
        }
        return runProgram(OKULA_PATH, args);
    }

    WorkFolder scratch{"okula-run"};
    // Must stay declared after scratch, because members are initialised in the order of
    // declaration.
    const fs::path& dir = scratch.path();
};

} // namespace

TEST_F(OkulaProgram, MissingFileAndUsage)
{
    ChildResult missing = okula({"nothere.bin"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, OKULA_BANNER + "\n Unable to open file.\n");

    ChildResult usage = okula({"-h"});
    EXPECT_EQ(usage.exitCode, 0);
    // A search limited to position 0 matches only at the start, so the text after the heading may
    // change without failing the test.
    EXPECT_EQ(usage.output.rfind(OKULA_BANNER + "Usage:\n", 0), 0u) << usage.output;
}

TEST_F(OkulaProgram, SavesWhatItShowsWithG)
{
    const int w = 120, h = 90;
    std::vector<uint8_t> bytes = traceImageBytes(w, h, ballPicture(w, h));
    writeBytes("ball.bin", bytes);

    struct Case {
        const char* method;
        int16_t code;
        int scale;
    } cases[] = {{"", viewer::DISPLAY_PLAIN, 2},
                 {"dither", viewer::DISPLAY_DITHER, 2},
                 {"8bit", viewer::DISPLAY_8BIT, 1},
                 {"8bit2", viewer::DISPLAY_8BIT2, 2}};
    // The empty method stands for a run without a method argument, which must match DISPLAY_PLAIN.
    // With scale 2 the saved picture is 240 by 180, with 8bit it is 120 by 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Without this, a run that saves nothing would be compared with the file of the previous
        // case.
        fs::remove("BALL.GIF");
        std::vector<std::string> args = {"ball"};
        if (*c.method)
            args.push_back(c.method);
        ChildResult run = okula(args, "key G\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, OKULA_BANNER);

        // The same picture drawn by the display logic on a memory screen of
        // the mode's size.
        MemoryScreen expected(640, 480);
        // MemoryScreen treats 0x101 as an 8-bit mode, so the size comes from its constructor, and
        // the indices can be read back with index().
        expected.setGraphicsMode(14, 0x101);
        viewer::GifPalette palette{};
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        // This call both draws the indices and fills the palette, and the two are compared with
        // the saved file below.
        viewer::showTraceImage(expected, file, 0x101, c.code, palette);
        std::fclose(file);

        DecodedGif gif = decodeWithGiflib("BALL.GIF");
        ASSERT_EQ(gif.error, "");
        // The file holds just the picture's area, not the whole 640 by 480 screen. The size is
        // asserted before the loops use it to index the memory screen.
        ASSERT_EQ(gif.width, c.scale * w);
        ASSERT_EQ(gif.height, c.scale * h);
        for (int y = 0; y < gif.height; ++y) {
            for (int x = 0; x < gif.width; ++x)
                ASSERT_EQ(gif.indices[size_t(y) * gif.width + x], expected.index(x, y))
                    << x << ", " << y;
        }
        for (int i = 0; i < 256; ++i) {
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(gif.palette[3 * i + k], palette[i][k]) << "entry " << i;
        }
    }
}

TEST_F(OkulaProgram, AnyOtherKeyEndsWithoutSaving)
{
    writeBytes("ball.bin", traceImageBytes(8, 8, ballPicture(8, 8)));
    ChildResult run = okula({"ball.bin", "8bit"}, "key Esc\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(fs::exists("BALL.GIF"));
}

TEST_F(OkulaProgram, ShowsThePictureOnTheScreen)
{
    const int w = 120, h = 90;
    std::vector<TracePixel> pixels = ballPicture(w, h);
    writeBytes("ball.bin", traceImageBytes(w, h, pixels));

    struct Case {
        const char* method;
        int scale;
        // The DAC entry of an index in the method's palette.
        std::array<int, 3> (*dac)(int index);
    } cases[] = {
        {"dither", 2,
         [](int i) {
             std::array<int, 3> c{};
             // Three ramps of 64 levels, one for each component: index 70 is green at level 6.
             // Indices from 192 up are black.
             if (i < 192)
                 c[i / 64] = i % 64;
             return c;
         }},
        {"8bit", 1,
         [](int i) {
             // Red takes the low three bits, green the next three and blue the top two; the
             // factors 9 and 21 bring each to 63 at most. Index 200 gives red 0, green 9 and blue
             // 63.
             return std::array<int, 3>{9 * (i & 7), 9 * ((i / 8) & 7), 21 * (i / 64)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        fs::remove("BALL.GIF");
        // The screenshot comes before the key, because G saves the picture and ends the program.
        ChildResult run = okula({"ball", c.method}, "screenshot shown\nkey G\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Screenshot shot = readPng((dir / "shown.png").string());
        ASSERT_EQ(shot.error, "");
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 480);
        DecodedGif gif = decodeWithGiflib("BALL.GIF");
        ASSERT_EQ(gif.error, "");
        // Every pixel on the monitor is the DAC colour of the index saved.
        int lit = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                // Outside the picture the screen must show index 0, which is black in both
                // palettes.
                bool inside = x < c.scale * w && y < c.scale * h;
                int index = inside ? gif.indices[size_t(y) * gif.width + x] : 0;
                std::array<int, 3> dac = c.dac(index);
                std::array<int, 3> seen = shot.at(x, y);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(seen[k], monitorLevel(dac[k])) << x << ", " << y;
                // An all-black screen with an all-zero file would pass the comparison above, so
                // lit pixels are counted as well.
                lit += inside && seen != std::array<int, 3>{0, 0, 0};
            }
        }
        EXPECT_GT(lit, w * h / 2) << "the picture is on the screen";
    }
}

TEST_F(OkulaProgram, ShowsTrueColourInTheTwentyFourBitMode)
{
    const int w = 120, h = 90;
    std::vector<TracePixel> pixels = ballPicture(w, h);
    writeBytes("ball.bin", traceImageBytes(w, h, pixels));
    // All three components share one scale, set by the largest sample in the picture. Dividing by
    // largest + 1 makes that sample 255 instead of 256, which would not fit in a byte.
    uint32_t largest = 0;
    for (const TracePixel& p : pixels)
        largest = std::max({largest, uint32_t(p.red), uint32_t(p.green), uint32_t(p.blue)});

    ChildResult run = okula({"ball.bin", "vesa320h"}, "screenshot shown\nkey G\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists("BALL.GIF")) << "nothing is saved in a 24-bit mode";
    Screenshot shot = readPng((dir / "shown.png").string());
    ASSERT_EQ(shot.error, "");
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    // The picture is shown at its own size in the top left corner, and the rest of the 320 by 200
    // screen must be black.
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            std::array<int, 3> expected{};
            if (x < w && y < h) {
                const TracePixel& p = pixels[size_t(y) * w + x];
                expected = {int(p.red * 256u / (largest + 1)), int(p.green * 256u / (largest + 1)),
                            int(p.blue * 256u / (largest + 1))};
            }
            ASSERT_EQ(shot.at(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(OkulaProgram, ShowsThePictureWithEveryChipsOwnModes)
{
    // The machine's card is the one named on the command line: a driver's
    // own mode set and banks must reach the screen, not leave text mode; in
    // a VESA mode the driver still switches banks through its chip.
    const int w = 200, h = 150; // more than one 64 KB bank at 640 pixels a row
    // 640 * 150 is 96000 bytes, so the bank changes within row 102; a driver that fails to switch
    // would spoil the rows below it.
    writeBytes("ball.bin", traceImageBytes(w, h, ballPicture(w, h)));
    struct Case {
        const char* driver;
        const char* mode;
        int width, height;
    } cases[] = {{"paradise", "640", 640, 400},  {"ati", "800", 800, 600},
                 {"tseng3", "640", 640, 480},    {"tseng4", "800", 800, 600},
                 {"trident", "1024", 1024, 768}, {"video7", "640", 640, 480},
                 {"vdc600", "640", 640, 400},    {"oak", "800", 800, 600},
                 {"aheada", "640", 640, 480},    {"aheadb", "800", 800, 600},
                 {"chips", "800", 800, 600},     {"chips", "vesa640", 640, 480},
                 {"tseng4", "vesa800", 800, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.mode);
        fs::remove("BALL.GIF");
        // Both outputs are removed, so neither the screenshot nor the saved file of an earlier
        // driver can stand in for a missing one.
        fs::remove(dir / "shown.png");
        ChildResult run = okula({"ball", c.driver, c.mode, "8bit"}, "screenshot shown\nkey G\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Screenshot shot = readPng((dir / "shown.png").string());
        ASSERT_EQ(shot.error, "");
        DecodedGif gif = decodeWithGiflib("BALL.GIF");
        ASSERT_EQ(gif.error, "");
        ASSERT_GE(shot.width, w);
        ASSERT_GE(shot.height, h);
        int lit = 0;
        // The screen size differs from mode to mode, so only the picture's own area is compared,
        // at one screen pixel per sample.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int i = gif.indices[size_t(y) * gif.width + x];
                std::array<int, 3> dac{9 * (i & 7), 9 * ((i / 8) & 7), 21 * (i / 64)};
                std::array<int, 3> seen = shot.at(x, y);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(seen[k], monitorLevel(dac[k])) << x << ", " << y;
                lit += seen != std::array<int, 3>{0, 0, 0};
            }
        }
        EXPECT_GT(lit, w * h / 2) << "the picture is on the screen";
    }
}
