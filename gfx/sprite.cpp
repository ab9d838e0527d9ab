/*
 * Captures a screen rectangle as runs of non-zero pixels and replays those runs at other
 * positions. The sprite constructor fills the run arrays and one flat pixel array; walkRuns then
 * hands each run's place and its index in that array to draw or erase, which go through putSpan
 * and drawHLine. SafeSprite adds a second sprite with the same runs, whose pixels receive the
 * screen contents under each run during draw. Its erase draws them back, so it has to follow a
 * draw at the same position.
 */
#include "gfx/sprite.h"

#include <cstring>

#include "gfx/clipping.h"
#include "gfx/drawing.h"
#include "gfx/svga.h"

namespace {

// Moves a clipped span between the caller's buffer and page 0: as one block
// through the window when the row lies in one bank, else pixel by pixel. The
// pixels dropped at the left of the span are skipped in the buffer too.
template <bool Write> void transferSpan(int16_t x, int16_t y, int16_t length, uint8_t* pixels)
{
    const clipping::Span span = clipping::span(x, y, length);
    if (span.empty())
        return;
    pixels += span.skipped;
    RowEntry entry = rowTable[0][y];
    if (rowCrossesBank(entry)) {
        for (int i = 0; i < span.length; ++i) {
            auto px = static_cast<int16_t>(span.x + i);
            if constexpr (Write)
                putPixel(px, y, pixels[i]);
            else
                pixels[i] = static_cast<uint8_t>(getPixel(px, y));
        }
        return;
    }
    // An unflagged row ends inside its bank, so one bank switch is enough and offset plus x stays
    // within the 64 KB window.
    setBank(rowBank(entry));
    uint8_t* video = videoWindow() + rowOffset(entry) + span.x;
    if constexpr (Write)
        std::memcpy(video, pixels, static_cast<size_t>(span.length));
    else
        std::memcpy(pixels, video, static_cast<size_t>(span.length));
}

} // namespace

void putSpan(int16_t x, int16_t y, int16_t length, const uint8_t* pixels)
{
    // Dropping const is sound because the Write variant only reads the buffer.
    transferSpan<true>(x, y, length, const_cast<uint8_t*>(pixels));
}

void getSpan(int16_t x, int16_t y, int16_t length, uint8_t* pixels)
{
    transferSpan<false>(x, y, length, pixels);
}

sprite::sprite(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    rows = static_cast<int16_t>(y2 > y1 ? y2 - y1 : 0);
    runsPerRow.assign(static_cast<size_t>(rows), 0);
    // One pass collects the runs; the arrays end up exactly as two counting
    // passes would size them.
    for (int16_t row = 0; row < rows; ++row) {
        bool open = false;
        for (int16_t x = x1; x < x2; ++x) {
            auto colour = static_cast<uint8_t>(getPixel(x, static_cast<int16_t>(y1 + row)));
            // A zero ends the run and is not stored: the row 0 0 5 6 0 7 gives runs at 2 (length
            // 2) and 5 (length 1), and the pixels 5 6 7.
            if (colour == 0) {
                open = false;
                continue;
            }
            if (!open) {
                runX.push_back(static_cast<int16_t>(x - x1));
                runLength.push_back(0);
                ++runsPerRow[row];
                open = true;
            }
            ++runLength.back();
            pixels.push_back(colour);
        }
    }
    runCount = static_cast<int16_t>(runX.size());
    pixelCount = static_cast<int16_t>(pixels.size());
}

sprite::sprite(const sprite& source)
    : rows(source.rows), runCount(source.runCount), pixelCount(source.pixelCount),
      yOffset(source.yOffset), runsPerRow(source.runsPerRow), runX(source.runX),
      runLength(source.runLength), pixels(static_cast<size_t>(source.pixelCount), 0)
{
}

void sprite::setHotSpot(int16_t dx, int16_t dy)
{
    for (auto& x : runX)
        x = static_cast<int16_t>(x - dx);
    yOffset = static_cast<int16_t>(-dy);
}

void sprite::draw(int16_t x, int16_t y)
{
    walkRuns(x, y, [&](int16_t rx, int16_t ry, int16_t length, int pixel) {
        putSpan(rx, ry, length, &pixels[pixel]);
    });
}

void sprite::erase(int16_t x, int16_t y)
{
    walkRuns(x, y, [](int16_t rx, int16_t ry, int16_t length, int) {
        // The end column is passed inclusive, hence the - 1: a run at 10 of length 3 ends at 12.
        drawHLine(ry, rx, static_cast<int16_t>(rx + length - 1), 0);
    });
}

void sprite::move(int16_t oldX, int16_t oldY, int16_t newX, int16_t newY)
{
    // Erasing comes first, or it would blank new pixels where the two positions overlap.
    erase(oldX, oldY);
    draw(newX, newY);
}

Icon::Icon(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height)
    : sprite(x1, y1, x2, y2), width(width), height(height)
{
}

SafeSprite::SafeSprite(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : sprite(x1, y1, x2, y2), background(std::make_unique<sprite>(*this))
{
}

void SafeSprite::draw(int16_t x, int16_t y)
{
    walkRuns(x, y, [&](int16_t rx, int16_t ry, int16_t length, int pixel) {
        // The screen is read before it is overwritten, and one index serves both arrays because
        // the background was copied from this sprite's runs.
        getSpan(rx, ry, length, &background->pixels[pixel]);
        putSpan(rx, ry, length, &pixels[pixel]);
    });
}

void SafeSprite::erase(int16_t x, int16_t y) { background->draw(x, y); }

void SafeSprite::move(int16_t oldX, int16_t oldY, int16_t newX, int16_t newY)
{
    // draw overwrites the saved pixels, so the old place must be restored before it.
    background->draw(oldX, oldY);
    draw(newX, newY);
}
