#pragma once
// Scan conversion of a convex polygon with two edge walkers, shared by the
// palette fill and the RGB-cell fill. Chain A walks the points from the top
// point in increasing index order, chain B in decreasing order, each while
// the points go down (or stay level); each row's span runs from B's x to A's
// x (exclusive). No sorting and no allocation: the points are copied three
// times into a work area so that both chains can run past the list's ends.

#include <cstdint>

namespace polygon_scan {

struct Point {
    int x, y;
};

// One edge walker.
struct Chain {
    int index = 0; // work-area index of the end point of the current edge
    int step = 1;  // +1 for chain A, -1 for chain B
    int x = 0, spanX = 0, err = 0, state = 0, rem = 0, dx = 0, dy = 0;
};

// Moves the chain onto the edge that starts at its current point. False when
// the chain has no further edge (the next point lies higher).
inline bool enterEdge(Chain& c, const Point* work, int count)
{
    int next = c.index + c.step;
    if (next < 0 || next >= count || work[next].y < work[c.index].y)
        return false;
    int dx = work[next].x - work[c.index].x;
    int dy = work[next].y - work[c.index].y;
    if (dx < 0 && -dx > dy) {
        c.state = 1, c.err = -dx - 2 * dy;
    } else if (dx < 0) {
        c.state = 2, c.err = -2 * dx - dy;
    } else if (dy < dx) {
        c.state = 4, c.err = 2 * dy - dx;
    } else {
        c.state = 3, c.err = dy - 2 * dx;
    }
    c.dx = dx, c.dy = dy, c.rem = dy;
    c.x = c.spanX = work[c.index].x;
    c.index = next;
    return true;
}

// One row of the walk: moves x along the edge and sets the span x.
inline void stepRow(Chain& c)
{
    int dx = c.dx, dy = c.dy;
    switch (c.state) {
    case 1:
        while (c.err > 0) {
            c.err -= 2 * dy;
            c.x -= 1;
        }
        c.spanX = c.x;
        c.err -= 2 * dy + 2 * dx;
        c.x -= 1;
        break;
    case 2:
        if (c.err > 0) {
            c.err -= 2 * dy + 2 * dx;
            c.x -= 1;
            c.spanX = c.x;
        } else {
            c.err -= 2 * dx;
        }
        break;
    case 3:
        if (c.err < 0) {
            c.err += 2 * dy - 2 * dx;
            c.x += 1;
            c.spanX = c.x;
        } else {
            c.err -= 2 * dx;
        }
        break;
    default:
        while (c.err < 0) {
            c.err += 2 * dy;
            c.x += 1;
        }
        c.spanX = c.x;
        c.err += 2 * dy - 2 * dx;
        c.x += 1;
        break;
    }
}

constexpr int MAX_POINTS = 21;

// Scans the polygon of n (x, y) pairs, each y taken through rowOf. Calls
// emit(row, xOfB, xOfA) for each row from the top row down, stopping after
// lastRow; the bottom row is not drawn. Fewer than 1 or more than MAX_POINTS
// points scan nothing.
template <class RowOf, class Emit>
void scan(const int16_t* points, int n, RowOf rowOf, int lastRow, Emit emit)
{
    if (n < 1 || n > MAX_POINTS)
        return;
    Point work[3 * MAX_POINTS];
    int count = 3 * n;
    for (int i = 0; i < count; ++i)
        work[i] = {points[2 * (i % n)], rowOf(points[2 * (i % n) + 1])};
    // The top point: the first with the smallest y; the height to the bottom.
    int top = 0, bottom = work[0].y;
    for (int i = 1; i < n; ++i) {
        if (work[i].y < work[top].y)
            top = i;
        if (work[i].y > bottom)
            bottom = work[i].y;
    }
    int height = bottom - work[top].y;
    if (height == 0)
        return;
    Chain a, b;
    a.index = b.index = n + top;
    a.step = 1;
    b.step = -1;
    if (!enterEdge(a, work, count) || !enterEdge(b, work, count))
        return;
    while (a.rem <= 0)
        if (!enterEdge(a, work, count))
            return;
    while (b.rem <= 0)
        if (!enterEdge(b, work, count))
            return;
    for (int row = work[top].y;; ++row) {
        stepRow(a);
        stepRow(b);
        if (row > lastRow)
            return;
        emit(row, b.spanX, a.spanX);
        if (--height <= 0)
            return;
        for (--a.rem; a.rem <= 0;)
            if (!enterEdge(a, work, count))
                return;
        for (--b.rem; b.rem <= 0;)
            if (!enterEdge(b, work, count))
                return;
    }
}

} // namespace polygon_scan
