#pragma once
// The pixel rule of lines, shared by every line drawer: the clipping of the
// two ends onto the clip rectangle and Bresenham's walk from one end to the
// other. A walk is anything with plot(), column(step) and row(step), so the
// same rule runs over banked video memory, planes or a plain buffer.

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace line_walk {

// Clips against the top, bottom, left and right edges (inclusive) in that
// order, moving an end that lies outside onto the edge line; products in 64
// bits, quotients truncated toward zero. False when nothing is left.
inline bool clip(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t left, int64_t top,
                 int64_t right, int64_t bottom)
{
    auto rows = [&](int64_t edge, bool out1, bool out2) {
        if (out1 && out2)
            return false;
        if (out1) {
            x1 = x2 - (x2 - x1) * (y2 - edge) / (y2 - y1);
            y1 = edge;
        } else if (out2) {
            x2 = x1 + (x1 - x2) * (y1 - edge) / (y2 - y1);
            y2 = edge;
        }
        return true;
    };
    auto columns = [&](int64_t edge, bool out1, bool out2) {
        if (out1 && out2)
            return false;
        if (out1) {
            y1 = y2 - (y2 - y1) * (x2 - edge) / (x2 - x1);
            x1 = edge;
        } else if (out2) {
            y2 = y1 - (x1 - edge) * (y2 - y1) / (x2 - x1);
            x2 = edge;
        }
        return true;
    };
    if (right < left || bottom < top)
        return false;
    return rows(top, y1 < top, y2 < top) && rows(bottom, y1 > bottom, y2 > bottom) &&
           columns(left, x1 < left, x2 < left) && columns(right, x1 > right, x2 > right);
}

// Bresenham's walk: along the major axis one step per pixel; the minor axis
// moves only when the error is above 0.
template <class Walk> void walk(Walk walk, int dx, int dy)
{
    int stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
    int a = std::abs(dx), b = std::abs(dy);
    bool xMajor = a > b;
    if (!xMajor)
        std::swap(a, b);
    int err = 2 * b - a;
    for (int i = 0; i < a; ++i) {
        walk.plot();
        if (err > 0) {
            xMajor ? walk.row(stepY) : walk.column(stepX);
            err -= 2 * a;
        }
        err += 2 * b;
        xMajor ? walk.column(stepX) : walk.row(stepY);
    }
    walk.plot();
}

} // namespace line_walk
