// The stroke font, the text clears, the prompts and the number parser.

#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/svga.h"
#include "platform/video/presenter.h"
#include "screen_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using screen_test::card;
using Pixels = std::set<std::pair<int, int>>;

// The font size, with charWidth and charHeight, is global state, so it is set to 1 before each
// test and again after it; a test that stops early at another size leaves nothing behind for the
// next.
class Font : public testing::Test {
protected:
    void SetUp() override
    {
        screen_test::useScreen(CHIP_VESA, 0x101);
        setFontSize(1);
    }
    void TearDown() override { setFontSize(1); }

    // Reads the card's memory directly, one byte a pixel and 640 to a row: (28, 27) is byte 27 *
    // 640 + 28 = 17308. The coordinates are not checked.
    static uint8_t at(int x, int y) { return card().memory()[y * 640 + x]; }
    // Both corners belong to the area. The set orders its pairs by x and then y, so its smallest
    // and largest elements give the leftmost and rightmost column of a glyph.
    static Pixels pixelsOf(uint8_t colour, int x0 = 0, int y0 = 0, int x1 = 639, int y1 = 479)
    {
        Pixels found;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (at(x, y) == colour)
                    found.insert({x, y});
        return found;
    }
};

TEST_F(Font, SizesGiveTheCellDimensions)
{
    const int expected[][3] = {{1, 4, 6}, {2, 6, 8}, {3, 8, 12}, {4, 10, 14}};
    for (const auto& e : expected) {
        EXPECT_EQ(setFontSize(int16_t(e[0])), e[2]) << e[0];
        EXPECT_EQ(charWidth, e[1]) << e[0];
        EXPECT_EQ(charHeight, e[2]) << e[0];
    }
}

// At size 1 the advance is charWidth + 2 = 6, while a glyph may use charWidth + 1 = 5 columns,
// which leaves one blank column between neighbours.
TEST_F(Font, TextAdvancesTwoPixelsPastEachCell)
{
    EXPECT_EQ(drawText(0, 0, "AB", 5), 0);
    Pixels a = pixelsOf(5, 0, 0, 5, 6), b = pixelsOf(5, 6, 0, 12, 6);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(std::max_element(a.begin(), a.end())->first, 4); // A spans columns 0..4
    EXPECT_EQ(std::min_element(a.begin(), a.end())->first, 0);
    EXPECT_EQ(std::min_element(b.begin(), b.end())->first, 6); // B starts at x 6
    EXPECT_TRUE(pixelsOf(5, 5, 0, 5, 6).empty());
    EXPECT_TRUE(pixelsOf(5, 11, 0, 639, 20).size() == 0 || pixelsOf(5, 11, 0, 11, 6).empty());

    // A space draws nothing but keeps the advance: "A B" puts B at x 12.
    clearScreen();
    drawText(0, 0, "A B", 5);
    EXPECT_TRUE(pixelsOf(5, 5, 0, 11, 6).empty());
    EXPECT_FALSE(pixelsOf(5, 12, 0, 16, 6).empty());
}

TEST_F(Font, LetterIAndTheBrackets)
{
    drawText(0, 0, "i", 3);
    EXPECT_EQ(pixelsOf(3), (Pixels{{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 1}}));
    clearScreen();
    drawText(0, 0, "[", 3);
    EXPECT_EQ(pixelsOf(3, 0, 1, 0, 5).size(), 5u); // bar on the left
    EXPECT_TRUE(pixelsOf(3, 4, 1, 4, 5).empty());
    clearScreen();
    drawText(0, 0, "]", 3);
    EXPECT_EQ(pixelsOf(3, 4, 1, 4, 5).size(), 5u); // bar on the right
    EXPECT_TRUE(pixelsOf(3, 0, 1, 0, 5).empty());
}

TEST_F(Font, CodesWithoutAGlyphDrawNothing)
{
    // A glyph's code is its character less 33, so '{' (123) is 90 and the space (32) is -1; 92 is
    // '}', one past the codes 0..91 that the next test draws.
    drawGlyph(10, 10, 90, 3); // the left brace
    drawGlyph(10, 10, -1, 3); // the space
    drawGlyph(10, 10, 92, 3);
    // Bytes from 0x80 up may be negative as a char: 0x80 gives 128 - 33 = 95 or -128 - 33 = -161,
    // and neither may select a glyph.
    drawText(10, 10, "\x80\xff{}~ ", 3);
    EXPECT_TRUE(pixelsOf(3).empty());
}

// Every pixel of every glyph, at sizes 1 to 4, lies inside its cell
// (x..x + W, y..y + H), and every glyph but the brace draws something. Each
// glyph is drawn in a colour of its own, in cells well apart.
TEST_F(Font, EveryGlyphStaysInsideItsCell)
{
    for (int16_t size = 1; size <= 4; ++size) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        clearScreen();
        setFontSize(size);
        // Cells 36 pixels apart leave room around even the largest size, 10 by 14, so an overrun
        // lands in blank space and keeps the colour that tells which glyph it came from.
        auto cellX = [](int code) { return 20 + (code % 16) * 36; };
        auto cellY = [](int code) { return 20 + (code / 16) * 36; };
        for (int16_t code = 0; code < 92; ++code)
            drawGlyph(int16_t(cellX(code)), int16_t(cellY(code)), code, int16_t(code + 1));
        std::vector<int> drawn(92, 0);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int colour = at(x, y);
                if (colour == 0)
                    continue;
                int code = colour - 1;
                ASSERT_LT(code, 92);
                ++drawn[code];
                EXPECT_GE(x, cellX(code)) << char(code + 33);
                EXPECT_LE(x, cellX(code) + charWidth) << char(code + 33);
                EXPECT_GE(y, cellY(code)) << char(code + 33);
                EXPECT_LE(y, cellY(code) + charHeight) << char(code + 33);
            }
        // Compares two truths, so a glyph that drew nothing fails and so does a brace that drew
        // something.
        for (int code = 0; code < 92; ++code)
            EXPECT_EQ(drawn[code] == 0, code == 90) << char(code + 33);
    }
}

TEST_F(Font, ClearTextLine)
{
    fillRect(0, 0, 100, 40, 1);
    clearTextLine(10, 20, 3);
    EXPECT_EQ(pixelsOf(0, 0, 0, 100, 40).size(), size_t(19 * 8)); // x 10..28, y 20..27
    EXPECT_EQ(at(10, 20), 0);
    EXPECT_EQ(at(28, 27), 0);
    EXPECT_EQ(at(29, 27), 1);
    EXPECT_EQ(at(28, 28), 1);
    clearTextCells(0, 0, 1, 1, 2); // cells 1-2 of line 1: x 6..18, y 10..17
    EXPECT_EQ(at(6, 10), 0);
    EXPECT_EQ(at(18, 17), 0);
    EXPECT_EQ(at(5, 10), 1);
}

// The parser skips the text before the number, takes the minus that stands before the first digit
// and stops at the next character that is no digit; without digits the answer is 0.
TEST(ParseLong, Cases)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // Values beyond 32 bits wrap instead of saturating: 4294967297 is 2^32 + 1 and gives 1, and
    // the twenty nines leave their low 32 bits, 0x630FFFFF.
    const Case cases[] = {{"abc-12x", -12},
                          {"--5", -5},
                          {"5-", 5},
                          {"x", 0},
                          {"12 34", 12},
                          {"", 0},
                          {"2147483647", 2147483647},
                          {"-2147483648", INT32_MIN},
                          {"4294967297", 1},
                          {"99999999999999999999", int32_t(0x630FFFFFu)}};
    for (const Case& c : cases)
        EXPECT_EQ(parseLong(c.text), c.value) << '"' << c.text << '"';
}

std::deque<int> keys;
// Calling front on an empty deque is undefined, so an exhausted queue answers 13, the Enter key.
int nextKey()
{
    if (keys.empty())
        return 13;
    int key = keys.front();
    keys.pop_front();
    return key;
}

TEST_F(Font, PromptsReadKeysAndTestTheLimitBeforeNarrowing)
{
    setPromptKeyboard({nullptr, nextKey});
    // 70000 would narrow to 4464, within the limit; the limit sees 70000.
    keys = {'7', '0', '0', '0', '0', 13, ' ', '1', '2', 'x', 8, '3', 13};
    // The entry 70000 is turned down and a new one is read. There the x is not taken, so 8, the
    // backspace, removes the 2 and the 3 makes 13; had x been stored, the entry would be 123.
    EXPECT_EQ(promptInteger("Count", 100, 10, 10), 13);
    keys = {'-', '1', '2', '3', '4', '5', '6', '7', '8', '9', '9', 13};
    EXPECT_EQ(promptLong("Big", 0, 10, 10), -12345678); // nine characters at most
    keys = {'-', '5', 13};
    EXPECT_EQ(promptInteger("Any", 0, 10, 10), -5);
    char buffer[8] = "ab";
    keys = {'c', 'd', 8, 'e', 'f', 'g', 'h', 'i', 'j', 13};
    // The text already in the buffer is kept and extended: abcd, less d, then e, f and g reach the
    // limit of 6, and h, i and j are refused. Six characters and the terminator fit the 8 bytes.
    EXPECT_STREQ(promptString("Name", buffer, 6, 10, 10), "abcefg");
    // Everything the prompts drew is cleared again.
    EXPECT_TRUE(pixelsOf(promptColour).empty());
    // TearDown does not reset the keyboard hook; left set, it would feed later prompts from keys.
    setPromptKeyboard({});
}

// A picture for a person: a test pattern and every glyph at sizes 1 and 2.
TEST_F(Font, ScreenshotOfPatternAndGlyphs)
{
    setRgbRampPalette();
    setPaletteEntry(255, 63, 63, 63);
    setPaletteEntry(254, 48, 48, 48);
    setPaletteEntry(253, 32, 32, 32);
    for (int i = 0; i < 64; ++i) {
        fillRect(int16_t(10 * i), 0, int16_t(10 * i + 9), 19, int16_t(i));
        fillRect(int16_t(10 * i), 20, int16_t(10 * i + 9), 39, int16_t(64 + i));
        fillRect(int16_t(10 * i), 40, int16_t(10 * i + 9), 59, int16_t(128 + i));
    }
    drawRect(0, 60, 639, 479, 255);
    for (int k = 0; k < 24; ++k) {
        double a = k * 2 * M_PI / 24;
        drawLine(520, 380, int16_t(520 + 90 * std::cos(a)), int16_t(380 + 90 * std::sin(a)),
                 int16_t(k % 2 ? 63 : 127));
    }
    const int16_t hexagon[] = {380, 300, 440, 330, 440, 390, 380, 420, 320, 390, 320, 330};
    fillPolygon(hexagon, 6, 191);
    fillCircle(200, 380, 60, 254);
    drawCircle(200, 380, 70, 255);
    std::string all;
    for (int c = 33; c <= 124; ++c)
        all += char(c);
    for (int16_t size = 1; size <= 2; ++size) {
        setFontSize(size);
        // At size 1 a line holds 600 / 6 = 100 characters, so all 92 fit on one; at size 2 it
        // holds 600 / 8 = 75 and the rest goes 12 pixels lower.
        int perLine = 600 / (charWidth + 2);
        int top = size == 1 ? 80 : 130;
        for (size_t from = 0, line = 0; from < all.size(); from += perLine, ++line)
            drawText(10, int16_t(top + line * (charHeight + 4)), all.substr(from, perLine).c_str(),
                     255);
    }
    setFontSize(2);
    drawText(10, 200, "The quick brown fox jumps over the lazy dog.", 255);
    setFontSize(1);
    drawText(10, 220, "Compile successful.  File Compile Options Move Render", 255);
    std::string path = LUMO_BINARY_DIR "/font_screenshot.png", error;
    ASSERT_TRUE(host::saveScreenshot(path, error)) << error;

    // libpng reads the screenshot back: it is the screen, each palette index
    // one colour everywhere, the DAC's 6-bit components widened to 8 bits.
    png_image image{};
    // libpng's simplified reader wants a zeroed structure with its version set before the file is
    // opened. The format is chosen after that and before the size is computed, here 640 * 480 * 3
    // = 921600 bytes.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    using Rgb = std::array<int, 3>;
    std::map<uint8_t, Rgb> colourOf;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = &rgb[3 * (size_t(y) * 640 + x)];
            const Rgb colour{p[0], p[1], p[2]};
            auto [entry, first] = colourOf.emplace(at(x, y), colour);
            ASSERT_EQ(entry->second, colour)
                << "index " << int(at(x, y)) << " at " << x << ", " << y;
        }
    }
    // Widening repeats the top two of the six bits at the bottom: 63 becomes 252 + 3 = 255 and 48
    // becomes 192 + 3 = 195.
    const struct {
        int x, y;
        uint8_t index;
        Rgb colour;
    } places[] = {
        {0, 60, 255, {255, 255, 255}},                                 // the frame
        {200, 380, 254, {195, 195, 195}},                              // the filled circle
        {635, 5, 63, {255, 0, 0}},                                     // the brightest of each ramp
        {635, 25, 127, {0, 255, 0}},      {635, 45, 191, {0, 0, 255}}, // and the hexagon
        {380, 360, 191, {0, 0, 255}},     {5, 5, 0, {0, 0, 0}},
    };
    for (const auto& place : places) {
        EXPECT_EQ(at(place.x, place.y), place.index) << place.x << ", " << place.y;
        EXPECT_EQ(colourOf[place.index], place.colour) << "index " << int(place.index);
    }
    // The glyphs are there: white pixels in the rows of text.
    EXPECT_GT(pixelsOf(255, 10, 80, 630, 230).size(), 1000u);
}

} // namespace
