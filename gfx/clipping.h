#pragma once
// The one clipping path of the drawing primitives and the sprite spans: a
// horizontal span of one row cut to the clip rectangle, and a rectangle cut
// to it row by row, each row as such a span, and the span of two-pixel RGB
// cells over two rows. A primitive states its own rule
// by what it asks for (drawHLine's ends in either order, a pixel as a span of
// one, the clear of the clip rectangle without its bottom row).

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gfx/svga.h"

namespace clipping {

// Columns x .. x + length - 1 of row y inside the clip rectangle; `skipped`
// pixels of the span asked for were dropped at its left end.
struct Span {
    int x = 0, y = 0, length = 0, skipped = 0;

    bool empty() const { return length <= 0; }
    int right() const { return x + length - 1; }
};

// The span of `length` pixels from (x, y), clipped: the pixels left of
// clipLeft are dropped, nothing is left when the rest is empty or lies below,
// above or right of the clip rectangle, and the pixels right of clipRight are
// cut. An empty clip rectangle leaves nothing.
inline Span span(int x, int y, int length)
{
    Span s{x, y, length, 0};
    if (s.x < clipLeft) {
        s.skipped = clipLeft - s.x;
        s.length -= s.skipped;
        s.x = clipLeft;
    }
    if (s.length <= 0 || y < clipTop || y > clipBottom || s.x > clipRight) {
        s.length = 0;
        return s;
    }
    if (s.right() > clipRight)
        s.length = clipRight - s.x + 1;
    return s;
}

// Whether pixel (x, y) lies inside the clip rectangle (edges inclusive).
inline bool contains(int x, int y)
{
    return !span(x, y, 1).empty();
}

// Cells two pixels wide on rows y and y + 1 (the RGB cells): `cells` of them
// from column x, cell k at x + 2k and x + 2k + 1.
struct CellSpan {
    int x = 0, y = 0, cells = 0;

    bool empty() const { return cells <= 0; }
};

// The cells from x1 up to x2 (ends in either order, x2 exclusive), clipped
// as the RGB cells are: nothing unless both rows lie in the clip rectangle;
// a left end before clipLeft moves to the even column at clipLeft + 1 or
// below it (nothing when the whole span lies left of clipLeft), a right end
// at or after clipRight to the even column at clipRight or below it (nothing
// when the span starts there). The pixels themselves are clipped once more
// as they are drawn.
inline CellSpan cellSpan(int y, int x1, int x2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y < clipTop || y >= clipBottom)
        return {};
    if (x1 < clipLeft) {
        if (x2 < clipLeft)
            return {};
        x1 = (clipLeft + 1) & ~1;
    }
    if (x2 >= clipRight) {
        if (x1 >= clipRight)
            return {};
        x2 = clipRight & ~1;
    }
    return {x1, y, (x2 - x1) / 2};
}

// Calls visit(span) for each row of the rectangle (x1, y1)-(x2, y2), edges
// inclusive, that keeps pixels inside the clip rectangle, top to bottom.
// Nothing when x2 < x1 or y2 < y1.
template <class Visit> void rows(int x1, int y1, int x2, int y2, Visit visit)
{
    const int top = std::max(y1, int(clipTop));
    const int bottom = std::min(y2, int(clipBottom));
    for (int y = top; y <= bottom; ++y) {
        const Span s = span(x1, y, x2 - x1 + 1);
        if (s.empty())
            return; // every row has the same columns
        visit(s);
    }
}

} // namespace clipping
