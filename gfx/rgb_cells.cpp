// Pictures on the ramp palette as 2 x 2 cells of red, green and blue
// sub-pixels.

#include "gfx/clipping.h"
#include "gfx/drawing.h"
#include "gfx/polygon_scan.h"
#include "gfx/svga.h"

namespace {

int16_t s16(int v)
{
    return static_cast<int16_t>(v);
}

// The component of a ramp index, 0 for an index outside the ramp.
int16_t rampComponent(int16_t index, int16_t rampStart)
{
    // Turns the index back into a component in steps of 4, so step 63 becomes 252. The two low
    // bits that putRgbPixel drops stay lost: a red of 255 is read back as 252.
    int step = index - rampStart;
    return step >= 0 && step < 64 ? s16(4 * step) : 0;
}

} // namespace

void fillRgbSpan(int16_t y, int16_t x1, int16_t x2, int16_t c0, int16_t c1, int16_t c2)
{
    const clipping::CellSpan s = clipping::cellSpan(y, x1, x2);
    for (int k = 0; k < s.cells; ++k) {
        int x = s.x + 2 * k;
        putPixel(s16(x), y, c0);
        putPixel(s16(x + 1), y, c1);
        putPixel(s16(x), s16(y + 1), c2);
    }
}

// Each component has 64 colours of its own: a green of 255 is stored as index 64 + 63 = 127. The
// fourth sub-pixel of the cell is not written and keeps its old colour.
void putRgbPixel(int16_t x, int16_t y, int16_t red, int16_t green, int16_t blue)
{
    putPixel(s16(2 * x), s16(2 * y), s16(red / 4));
    putPixel(s16(2 * x), s16(2 * y + 1), s16(64 + green / 4));
    putPixel(s16(2 * x + 1), s16(2 * y), s16(128 + blue / 4));
}

void getRgbPixel(int16_t x, int16_t y, int16_t& red, int16_t& green, int16_t& blue)
{
    red = rampComponent(getPixel(s16(2 * x), s16(2 * y)), 0);
    green = rampComponent(getPixel(s16(2 * x), s16(2 * y + 1)), 64);
    blue = rampComponent(getPixel(s16(2 * x + 1), s16(2 * y)), 128);
}

void fillRgbPolygon(const int16_t* points, int16_t n, int16_t red, int16_t green, int16_t blue)
{
    // Components are taken as unsigned bytes.
    int16_t c0 = s16(uint8_t(red) / 4), c1 = s16(64 + uint8_t(green) / 4),
            c2 = s16(128 + uint8_t(blue) / 4);
    // Cell rows count from the top of the clip rectangle. The shift rounds down, so a y one pixel
    // above it gives row -1; a division by 2 would give 0 and pull that point into the first row.
    int top = clipTop;
    polygon_scan::scan(
        points, n, [top](int y) { return (y - top) >> 1; }, (clipBottom - clipTop) / 2,
        [=](int row, int left, int right) {
            fillRgbSpan(s16(2 * row), s16(left), s16(right), c0, c1, c2);
        });
}
