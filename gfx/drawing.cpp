#include "gfx/drawing.h"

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

bool clipEmpty() { return clipRight < clipLeft || clipBottom < clipTop; }

bool insideClip(int x, int y)
{
    return x >= clipLeft && x <= clipRight && y >= clipTop && y <= clipBottom;
}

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
    if (!insideClip(x, y))
        return;
    if (planarMode()) {
        planarPut(x, y, static_cast<uint8_t>(colour));
        return;
    }
    videoWindow()[selectAddress(pixelAddress(x, y))] = static_cast<uint8_t>(colour);
}

int16_t getPixel(int16_t x, int16_t y)
{
    if (!insideClip(x, y))
        return 0;
    if (planarMode())
        return planarGet(x, y);
    return videoWindow()[selectAddress(pixelAddress(x, y))];
}

void drawHLine(int16_t y, int16_t x1, int16_t x2, int16_t colour)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y < clipTop || y > clipBottom)
        return;
    if (x1 < clipLeft) {
        if (x2 < clipLeft)
            return;
        x1 = clipLeft;
    }
    if (x2 > clipRight) {
        if (x1 > clipRight)
            return;
        x2 = clipRight;
    }
    if (x2 < x1) // an empty clip rectangle
        return;
    if (planarMode()) {
        for (int x = x1; x <= x2; ++x)
            planarPut(x, y, static_cast<uint8_t>(colour));
        return;
    }
    fillVideo(pixelAddress(x1, y), uint32_t(x2 - x1 + 1), static_cast<uint8_t>(colour));
}

void drawLine(int16_t x1in, int16_t y1in, int16_t x2in, int16_t y2in, int16_t colour)
{
    if (clipEmpty())
        return;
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
    for (int y = y1; y <= y2; ++y)
        drawHLine(static_cast<int16_t>(y), x1, x2, colour);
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
    if (clipEmpty())
        return;
    int width = clipRight - clipLeft + 1;
    for (int y = clipTop; y <= clipBottom; ++y) {
        if (planarMode()) {
            for (int x = clipLeft; x <= clipRight; ++x)
                planarPut(x, y, 0);
            continue;
        }
        fillVideo(pixelAddress(clipLeft, y), uint32_t(width), 0);
    }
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
    for (int y = clipTop; y < clipBottom; ++y) {
        if (!planarMode()) {
            drawHLine(static_cast<int16_t>(y), clipLeft, clipRight, 0);
            continue;
        }
        if (clipRight < clipLeft)
            return;
        uint16_t row = rowOffset(rowTable[activePage][y]);
        int from = clipLeft / 4, to = (clipRight + 1) / 4;
        planarFill(static_cast<uint16_t>(row + from), uint32_t(std::max(0, to - from)));
    }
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

// Moves the clip rectangle's rows between the screen and a packed array: a
// row within one bank as one block, a row across a bank end pixel by pixel.
template <Transfer direction, class Bytes>
void transferClipRect(Bytes* pixels)
{
    if (clipEmpty())
        return;
    int width = clipRight - clipLeft + 1;
    for (int y = clipTop; y <= clipBottom; ++y, pixels += width) {
        if (planarMode()) {
            for (int i = 0; i < width; ++i) {
                if constexpr (direction == Transfer::ToScreen)
                    planarPut(clipLeft + i, y, pixels[i]);
                else
                    pixels[i] = planarGet(clipLeft + i, y);
            }
            continue;
        }
        RowEntry entry = rowTable[activePage][y];
        uint32_t address = rowAddress(entry) + uint32_t(clipLeft);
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
