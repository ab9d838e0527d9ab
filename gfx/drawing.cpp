#include "gfx/drawing.h"

#include "gfx/clipping.h"
#include "gfx/line_walk.h"
#include "gfx/polygon_scan.h"
#include "gfx/svga.h"
#include "platform/video/video_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t BANK_BYTES = 0x10000;
constexpr uint16_t SEQ_INDEX = 0x3C4, GC_INDEX = 0x3CE;

uint32_t pixelAddress(int x, int y) { return rowAddress(rowTable[activePage][y]) + uint32_t(x); }

// Selects the bank of a linear video address; returns its offset.
uint32_t selectAddress(uint32_t address)
{
    switchBank(static_cast<int16_t>(address >> 16));
    return address & 0xFFFF;
}

// Fills bytes from a linear video address, going on in the next bank when
// the fill reaches a bank end.
void fillVideo(uint32_t address, uint32_t count, uint8_t colour)
{
    uint32_t offset = selectAddress(address);
    uint32_t first = std::min(count, BANK_BYTES - offset);
    std::memset(videoWindow() + offset, colour, first);
    if (count > first) {
        nextBank();
        std::memset(videoWindow(), colour, count - first);
    }
}

// The unchained modes: pixel x of a row lies in plane x AND 3 at byte x / 4.
uint16_t planarOffset(int x, int y)
{
    return static_cast<uint16_t>(rowOffset(rowTable[activePage][y]) + x / 4);
}

void planarPut(int x, int y, uint8_t colour)
{
    pc::outw(SEQ_INDEX, static_cast<uint16_t>((1 << (x & 3)) << 8 | 0x02)); // map mask
    pc::planarWrite(planarOffset(x, y), colour);
}

uint8_t planarGet(int x, int y)
{
    pc::outw(GC_INDEX, static_cast<uint16_t>((x & 3) << 8 | 0x04)); // read map
    return pc::planarRead(planarOffset(x, y));
}

void planarFill(uint16_t from, uint32_t count)
{
    pc::outw(SEQ_INDEX, 0x0F02); // every plane
    for (uint32_t i = 0; i < count; ++i)
        pc::planarWrite(static_cast<uint16_t>(from + i), 0);
}

// Fills a clipped span of the active page.
void fillSpan(const clipping::Span& span, uint8_t colour)
{
    if (span.empty())
        return;
    if (planarMode()) {
        for (int x = span.x; x <= span.right(); ++x)
            planarPut(x, span.y, colour);
        return;
    }
    fillVideo(pixelAddress(span.x, span.y), uint32_t(span.length), colour);
}

// A pixel by pixel transfer that selects each pixel's bank (rows that cross
// a bank end).
void putPixelsBanked(uint32_t address, const uint8_t* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t at = address + uint32_t(i);
        setBank(static_cast<int16_t>(at >> 16));
        videoWindow()[at & 0xFFFF] = pixels[i];
    }
}

void getPixelsBanked(uint32_t address, uint8_t* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t at = address + uint32_t(i);
        setBank(static_cast<int16_t>(at >> 16));
        pixels[i] = videoWindow()[at & 0xFFFF];
    }
}

// The line walk over video memory: one column is one byte, one row
// screenWidth bytes; the bank follows the 16-bit offset when it wraps.
class LinearWalk {
public:
    LinearWalk(int x, int y, uint8_t colour) : colour_(colour)
    {
        offset_ = static_cast<int32_t>(selectAddress(pixelAddress(x, y)));
    }
    void plot() { videoWindow()[offset_] = colour_; }
    void column(int step) { move(step); }
    void row(int step) { move(step * screenWidth); }

private:
    void move(int32_t bytes)
    {
        offset_ += bytes;
        if (offset_ >= int32_t(BANK_BYTES)) {
            offset_ -= BANK_BYTES;
            nextBank();
        } else if (offset_ < 0) {
            offset_ += BANK_BYTES;
            previousBank();
        }
    }
    int32_t offset_;
    uint8_t colour_;
};

// The same walk in an unchained mode, by coordinates.
class PlanarWalk {
public:
    PlanarWalk(int x, int y, uint8_t colour) : x_(x), y_(y), colour_(colour) {}
    void plot() { planarPut(x_, y_, colour_); }
    void column(int step) { x_ += step; }
    void row(int step) { y_ += step; }

private:
    int x_, y_;
    uint8_t colour_;
};

} // namespace

void putPixel(int16_t x, int16_t y, int16_t colour)
{
    if (!clipping::contains(x, y))
        return;
    if (planarMode()) {
        planarPut(x, y, static_cast<uint8_t>(colour));
        return;
    }
    videoWindow()[selectAddress(pixelAddress(x, y))] = static_cast<uint8_t>(colour);
}

int16_t getPixel(int16_t x, int16_t y)
{
    if (!clipping::contains(x, y))
        return 0;
    if (planarMode())
        return planarGet(x, y);
    return videoWindow()[selectAddress(pixelAddress(x, y))];
}

void drawHLine(int16_t y, int16_t x1, int16_t x2, int16_t colour)
{
    if (x2 < x1)
        std::swap(x1, x2);
    fillSpan(clipping::span(x1, y, x2 - x1 + 1), static_cast<uint8_t>(colour));
}

void drawLine(int16_t x1in, int16_t y1in, int16_t x2in, int16_t y2in, int16_t colour)
{
    // A line is clipped by moving its ends onto the edges (an empty clip
    // rectangle leaves nothing), not span by span.
    int64_t x1 = x1in, y1 = y1in, x2 = x2in, y2 = y2in;
    if (!line_walk::clip(x1, y1, x2, y2, clipLeft, clipTop, clipRight, clipBottom))
        return;
    int dx = int(x2 - x1), dy = int(y2 - y1);
    if (dx == 0 && dy == 0)
        return;
    uint8_t c = static_cast<uint8_t>(colour);
    if (planarMode())
        line_walk::walk(PlanarWalk(int(x1), int(y1), c), dx, dy);
    else
        line_walk::walk(LinearWalk(int(x1), int(y1), c), dx, dy);
}

void drawRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    drawHLine(y1, x1, x2, colour);
    drawHLine(y2, x1, x2, colour);
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x2, y1, x2, y2, colour);
}

void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    // drawHLine(y, x1, x2) for each row: the ends in either order.
    clipping::rows(
        std::min(x1, x2), y1, std::max(x1, x2), y2,
        [colour](const clipping::Span& span) { fillSpan(span, static_cast<uint8_t>(colour)); });
}

void drawPolyline(const int16_t* points, int16_t n, int16_t colour)
{
    for (int i = 0; i + 1 < n; ++i)
        drawLine(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], colour);
}

void fillPolygon(const int16_t* points, int16_t n, int16_t colour)
{
    polygon_scan::scan(
        points, n, [](int y) { return y; }, clipBottom,
        [colour](int y, int left, int right) {
            drawHLine(static_cast<int16_t>(y), static_cast<int16_t>(left),
                      static_cast<int16_t>(right - 1), colour);
        });
}

void clearViewport()
{
    clipping::rows(clipLeft, clipTop, clipRight, clipBottom,
                   [](const clipping::Span& span) { fillSpan(span, 0); });
}

void clearScreen()
{
    if (planarMode()) {
        planarFill(static_cast<uint16_t>(activePage * 0x8000), 0x7FFF);
        return;
    }
    for (int y = 0; y < screenHeight; ++y)
        drawHLine(static_cast<int16_t>(y), 0, screenWidth, 0);
}

void clearClipRect()
{
    // The bottom edge row stays, as it always has.
    clipping::rows(clipLeft, clipTop, clipRight, clipBottom - 1, [](const clipping::Span& span) {
        if (!planarMode()) {
            fillSpan(span, 0);
            return;
        }
        // Whole plane bytes: four pixels each, a partial byte at the right
        // end left alone.
        uint16_t row = rowOffset(rowTable[activePage][span.y]);
        int from = span.x / 4, to = (span.right() + 1) / 4;
        planarFill(static_cast<uint16_t>(row + from), uint32_t(std::max(0, to - from)));
    });
}

void intersectClipRect(int16_t a, int16_t b, int16_t c, int16_t d)
{
    // Disjoint rectangles leave an empty clip rectangle.
    clipLeft = std::max(clipLeft, a);
    clipRight = std::min(clipRight, c);
    clipTop = std::max(clipTop, b);
    clipBottom = std::min(clipBottom, d);
}

namespace {

enum class Transfer { ToScreen, FromScreen };

// Moves one clipped row between the screen and a packed array: within one
// bank as one block, across a bank end pixel by pixel.
template <Transfer direction, class Bytes>
void transferRow(const clipping::Span& span, Bytes* pixels)
{
    const int width = span.length;
    if (planarMode()) {
        for (int i = 0; i < width; ++i) {
            if constexpr (direction == Transfer::ToScreen)
                planarPut(span.x + i, span.y, pixels[i]);
            else
                pixels[i] = planarGet(span.x + i, span.y);
        }
        return;
    }
    RowEntry entry = rowTable[activePage][span.y];
    uint32_t address = rowAddress(entry) + uint32_t(span.x);
    if constexpr (direction == Transfer::ToScreen) {
        if (rowCrossesBank(entry))
            putPixelsBanked(address, pixels, width);
        else
            std::memcpy(videoWindow() + selectAddress(address), pixels, size_t(width));
    } else {
        if (rowCrossesBank(entry))
            getPixelsBanked(address, pixels, width);
        else
            std::memcpy(pixels, videoWindow() + selectAddress(address), size_t(width));
    }
}

// Moves the clip rectangle's rows, top first, the array one row on each time.
template <Transfer direction, class Bytes> void transferClipRect(Bytes* pixels)
{
    clipping::rows(clipLeft, clipTop, clipRight, clipBottom, [&](const clipping::Span& span) {
        transferRow<direction>(span, pixels);
        pixels += span.length;
    });
}

} // namespace

void putImage(const uint8_t* pixels) { transferClipRect<Transfer::ToScreen>(pixels); }

void getImage(uint8_t* pixels) { transferClipRect<Transfer::FromScreen>(pixels); }

void putRow(const uint8_t* pixels, int16_t y, int16_t n)
{
    if (y < 0 || y >= screenHeight)
        return;
    int count = std::clamp<int>(n, 0, screenWidth);
    if (planarMode()) {
        for (int x = 0; x < count; ++x)
            putPixel(static_cast<int16_t>(x), y, pixels[x]);
        return;
    }
    RowEntry entry = rowTable[activePage][y];
    if (rowCrossesBank(entry))
        putPixelsBanked(rowAddress(entry), pixels, count);
    else
        std::memcpy(videoWindow() + selectAddress(rowAddress(entry)), pixels, size_t(count));
}
