// One drawing script on every chip at 640 x 480 gives the same picture on the
// monitor, byte for byte, as the same script on a plain linear frame buffer.
// The buffer shares the drawing layer's pixel rules (the line rule and the
// polygon scan) but none of its addressing: what differs between the two is
// exactly the banks, the row table and each chip's bank switch.

#include "gfx/drawing.h"
#include "gfx/line_walk.h"
#include "gfx/polygon_scan.h"
#include "gfx/svga.h"
#include "platform/video/scan_out.h"
#include "screen_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int W = 640, H = 480;

// The script's operations on the real screen.
struct ScreenPainter {
    void clip(int x1, int y1, int x2, int y2) { setClipRect(s(x1), s(y1), s(x2), s(y2)); }
    void pixel(int x, int y, int c) { putPixel(s(x), s(y), s(c)); }
    void hline(int y, int x1, int x2, int c) { drawHLine(s(y), s(x1), s(x2), s(c)); }
    void line(int x1, int y1, int x2, int y2, int c) { drawLine(s(x1), s(y1), s(x2), s(y2), s(c)); }
    void rect(int x1, int y1, int x2, int y2, int c) { drawRect(s(x1), s(y1), s(x2), s(y2), s(c)); }
    void fill(int x1, int y1, int x2, int y2, int c) { fillRect(s(x1), s(y1), s(x2), s(y2), s(c)); }
    void polygon(const std::vector<int16_t>& p, int c)
    {
        fillPolygon(p.data(), s(int(p.size() / 2)), s(c));
    }
    void clear() { clearViewport(); }
    void save(std::vector<uint8_t>& image) { getImage(image.data()); }
    void restore(const std::vector<uint8_t>& image) { putImage(image.data()); }
    static int16_t s(int v) { return static_cast<int16_t>(v); }
};

// The same operations on a plain W x H byte array.
struct LinearPainter {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H, 0);
    int left = 0, top = 0, right = W - 1, bottom = H - 1;

    bool inside(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    void clip(int x1, int y1, int x2, int y2)
    {
        left = std::max(x1, 0), top = std::max(y1, 0);
        right = std::min(x2, W) - 1, bottom = std::min(y2, H) - 1;
    }
    void pixel(int x, int y, int c)
    {
        if (inside(x, y))
            pixels[y * W + x] = uint8_t(c);
    }
    void hline(int y, int x1, int x2, int c)
    {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            pixel(x, y, c);
    }
    struct Walk {
        LinearPainter* p;
        int x, y, c;
        void plot() { p->pixel(x, y, c); }
        void column(int step) { x += step; }
        void row(int step) { y += step; }
    };
    void line(int x1, int y1, int x2, int y2, int c)
    {
        int64_t a = x1, b = y1, d = x2, e = y2;
        if (!line_walk::clip(a, b, d, e, left, top, right, bottom) || (a == d && b == e))
            return;
        line_walk::walk(Walk{this, int(a), int(b), c}, int(d - a), int(e - b));
    }
    void rect(int x1, int y1, int x2, int y2, int c)
    {
        hline(y1, x1, x2, c);
        hline(y2, x1, x2, c);
        line(x1, y1, x1, y2, c);
        line(x2, y1, x2, y2, c);
    }
    void fill(int x1, int y1, int x2, int y2, int c)
    {
        for (int y = y1; y <= y2; ++y)
            hline(y, x1, x2, c);
    }
    void polygon(const std::vector<int16_t>& p, int c)
    {
        polygon_scan::scan(
            p.data(), int(p.size() / 2), [](int y) { return y; }, bottom,
            [&](int y, int l, int r) { hline(y, l, r - 1, c); });
    }
    void clear() { fill(left, top, right, bottom, 0); }
    void save(std::vector<uint8_t>& image)
    {
        size_t i = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                image[i++] = pixels[y * W + x];
    }
    void restore(const std::vector<uint8_t>& image)
    {
        size_t i = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                pixels[y * W + x] = image[i++];
    }
};

// Lines in all octants, rectangles, polygons, clears, image save and restore
// across bank ends (rows 102, 204, 307 and 409 cross one), clipped and not.
template <class Painter> void drawingScript(Painter& p)
{
    p.clip(0, 0, W, H);
    p.fill(0, 0, W - 1, H - 1, 1);
    for (int y = 90; y < 120; y += 3)
        p.hline(y, -20, 700, 2 + y % 7);
    for (int k = 0; k < 48; ++k) {
        double angle = k * 2 * M_PI / 48;
        p.line(320, 240, 320 + int(std::lround(360 * std::cos(angle))),
               240 + int(std::lround(300 * std::sin(angle))), 10 + k);
    }
    p.line(0, 101, 639, 104, 60);
    p.line(639, 100, 0, 105, 61);
    p.line(256, 0, 256, 479, 62);
    p.line(0, 409, 639, 410, 63);
    p.rect(100, 95, 540, 110, 64);
    p.fill(200, 200, 260, 420, 65);
    p.fill(600, 300, 10, 310, 66);
    p.polygon({300, 80, 380, 110, 380, 170, 300, 200, 220, 170, 220, 110}, 70);
    p.polygon({10, 400, 200, 380, 230, 470, 5, 479}, 71);
    p.polygon({500, 90, 630, 90, 630, 130, 500, 130}, 72);
    p.polygon({600, 200, 700, 300, 600, 520, 560, 300}, 73); // partly off the screen
    p.polygon({40, 300, 41, 300, 41, 301}, 74);
    for (int i = 0; i < 40; ++i)
        p.pixel(250 + i, 102, 80 + i % 5);
    p.pixel(639, 479, 90);
    p.pixel(640, 0, 91);

    p.clip(50, 60, 590, 420);
    for (int k = 0; k < 16; ++k) {
        double angle = k * 2 * M_PI / 16 + 0.1;
        p.line(320 - int(700 * std::cos(angle)), 240 - int(600 * std::sin(angle)),
               320 + int(700 * std::cos(angle)), 240 + int(600 * std::sin(angle)), 100 + k);
    }
    p.polygon({30, 50, 300, 40, 330, 200, 20, 250}, 120);
    p.hline(300, -100, 1000, 121);
    p.rect(0, 0, 639, 479, 122);
    p.rect(40, 100, 620, 150, 123);
    p.clip(300, 98, 420, 110);
    p.clear();

    // Save an area whose rows cross a bank end and put it back elsewhere.
    std::vector<uint8_t> image(131 * 12);
    p.clip(200, 96, 331, 108);
    p.save(image);
    p.clip(10, 300, 141, 312);
    p.restore(image);
    p.clip(150, 400, 281, 412);
    p.restore(image);

    p.clip(10, 20, 10, 40); // empty: nothing below draws
    p.fill(0, 0, 639, 479, 130);
    p.line(0, 0, 639, 479, 130);
    p.clear();
    p.clip(0, 0, W, H);
}

void setTestPalette()
{
    // Every index its own colour.
    for (int i = 0; i < 256; ++i)
        setPaletteEntry(int16_t(i), int16_t(i & 63), int16_t((i >> 6) * 21),
                        int16_t(63 - (i & 63)));
}

std::vector<uint8_t> referenceScanOut()
{
    LinearPainter linear;
    drawingScript(linear);
    const pc::VideoDac& dac = pc::videoCard().dac;
    std::vector<uint8_t> rgb;
    rgb.reserve(W * H * 3);
    for (uint8_t index : linear.pixels) {
        rgb.push_back(pc::VideoDac::toEightBits(dac.entry(index).red));
        rgb.push_back(pc::VideoDac::toEightBits(dac.entry(index).green));
        rgb.push_back(pc::VideoDac::toEightBits(dac.entry(index).blue));
    }
    return rgb;
}

size_t firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    return size_t(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
}

TEST(CrossChip, DrawingScriptScansOutAsOnALinearFrameBuffer)
{
    for (const auto& m : screen_test::vga640x480Modes()) {
        if (m.chip == CHIP_EVEREX)
            continue; // see EverexShowsOnlyFourBanks
        SCOPED_TRACE(m.name);
        screen_test::useScreen(m.chip, m.mode);
        setTestPalette();
        ScreenPainter screen;
        drawingScript(screen);
        pc::Frame frame = pc::scanOut();
        ASSERT_EQ(frame.width, W);
        ASSERT_EQ(frame.height, H);
        std::vector<uint8_t> expected = referenceScanOut();
        size_t at = firstDifference(frame.rgb, expected);
        EXPECT_EQ(at, frame.rgb.size())
            << "first difference at pixel (" << (at / 3) % W << ", " << (at / 3) / W << ")";
    }
}

// The Everex bank switch sets two bank bits, so 640 x 480 (five banks) is
// shown with its fifth bank folded onto the first: what is drawn below row
// 409 appears again near the top, and the bottom of the screen stays black.
TEST(CrossChip, EverexShowsOnlyFourBanks)
{
    screen_test::useScreen(CHIP_EVEREX, 0x16);
    setTestPalette();
    fillRect(0, 420, 639, 479, 5);
    pc::Frame frame = pc::scanOut();
    auto red = [&](int x, int y) { return frame.rgb[(size_t(y) * W + x) * 3]; };
    uint8_t five = pc::VideoDac::toEightBits(5);
    EXPECT_EQ(red(0, 450), 0); // the fifth bank is never reached
    EXPECT_EQ(red(0, 479), 0);
    EXPECT_EQ(red(0, 11), five); // 420 x 640 - 4 banks = row 10.4
    EXPECT_EQ(red(0, 70), five); // 480 x 640 - 4 banks = row 70.4
    EXPECT_EQ(red(0, 5), 0);
    EXPECT_EQ(red(0, 100), 0);
}

} // namespace
