// Filled and outlined circles by integer stepping (no multiplication per
// row): the state i, j walks one octant while d, e and f carry the error.

#include "gfx/drawing.h"

#include <initializer_list>

namespace {

struct CircleStep {
    int i, j, d, e, f;

    explicit CircleStep(int r) : i(0), j(r), d(2 * r - 3), e(-6), f(4 * r - 10) {}

    void advance()
    {
        if (d < 0) {
            d += f;
            f -= 8;
            j -= 1;
        } else {
            d += e;
            f -= 4;
        }
        e -= 4;
        i += 1;
    }
};

int16_t s16(int v)
{
    return static_cast<int16_t>(v);
}

// The rows of a filled disc, each handed to `row`(y, x1, x2).
template <class Row> void discRows(int x, int y, int r, bool atLeastOnce, Row row)
{
    CircleStep s(r);
    auto one = [&] {
        if (s.d < 0) {
            row(y - s.j, x - s.i, x + s.i);
            row(y + s.j, x - s.i, x + s.i);
        }
        s.advance();
        row(y + s.i, x - s.j, x + s.j);
        row(y - s.i, x - s.j, x + s.j);
    };
    if (atLeastOnce)
        one();
    while (s.i < s.j)
        one();
}

} // namespace

void fillCircle(int16_t x, int16_t y, int16_t r, int16_t colour)
{
    drawHLine(y, s16(x - r), s16(x + r), colour);
    discRows(x, y, r, false,
             [colour](int row, int x1, int x2) { drawHLine(s16(row), s16(x1), s16(x2), colour); });
}

void drawCircle(int16_t x, int16_t y, int16_t r, int16_t colour)
{
    putPixel(x, s16(y + r), colour);
    putPixel(s16(x + r), y, colour);
    putPixel(x, s16(y - r), colour);
    putPixel(s16(x - r), y, colour);
    CircleStep s(r);
    while (s.i < s.j) {
        s.advance();
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                putPixel(s16(x + sx * s.i), s16(y + sy * s.j), colour);
                putPixel(s16(x + sx * s.j), s16(y + sy * s.i), colour);
            }
    }
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            putPixel(s16(x + sx * s.i), s16(y + sy * s.j), colour);
}

void fillRgbCircle(int16_t x, int16_t y, int16_t r, int16_t red, int16_t green, int16_t blue)
{
    // In cell coordinates: cell row c covers screen rows 2c and 2c + 1.
    int16_t c0 = s16(red / 4), c1 = s16(64 + green / 4), c2 = s16(128 + blue / 4);
    discRows(x, y, r, true, [=](int row, int x1, int x2) {
        fillRgbSpan(s16(2 * row), s16(2 * x1), s16(2 * x2), c0, c1, c2);
    });
}
