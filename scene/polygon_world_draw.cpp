// The wire-frame drawing of one preview chunk: every stored vertex turned into
// view space once, projected in perspective, and every polygon whose vertices
// are all in front of the eye drawn as a closed outline. Integer arithmetic
// only, so that the preview can follow the mouse.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/drawing.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "scene/polygon_world.h"

namespace {

// A projected vertex: its screen point, and whether it may be drawn at all.
struct ScreenVertex {
    int16_t x;
    int16_t y;
    bool visible;
};

// Collects the points of one outline and draws them through drawPolyline in
// pieces of at most PREVIEW_POLYLINE_POINTS points; each piece starts where
// the one before ended, so the outline is unbroken however long it is.
class OutlineWriter {
public:
    explicit OutlineWriter(int16_t colour) : colour(colour) {}

    void add(int16_t x, int16_t y)
    {
        if (count == PREVIEW_POLYLINE_POINTS) {
            flush();
            // The last point drawn begins the next piece.
            points[0] = points[2 * (PREVIEW_POLYLINE_POINTS - 1)];
            points[1] = points[2 * (PREVIEW_POLYLINE_POINTS - 1) + 1];
            count = 1;
        }
        points[2 * count] = x;
        points[2 * count + 1] = y;
        ++count;
    }

    void flush()
    {
        if (count > 0)
            drawPolyline(points, static_cast<int16_t>(count), colour);
    }

private:
    int16_t points[2 * PREVIEW_POLYLINE_POINTS] = {};
    int count = 0;
    int16_t colour;
};

} // namespace

void PolygonWorld::draw(const FixedMatrix& view, const LongVector& eye, int16_t colour)
{
    // The chunk is reachable only through its own pages; when they cannot be
    // mapped the frame shows somebody else's memory, so nothing is drawn.
    for (int16_t page = 0; page < PREVIEW_CHUNK_PAGES; ++page)
        if (!mapEmsPage(emsHandle, page, page))
            return;
    if (!vertices || storedVertices <= 0)
        return;

    const int64_t f = focalLength;
    const int16_t nearLimit = static_cast<int16_t>(4 * focalLength);
    const int16_t centreX = static_cast<int16_t>(screenWidth / 2);
    const int16_t centreY = static_cast<int16_t>((screenHeight - 90) / 2 + 30);

    // Each vertex is turned into view space once for all the polygons that
    // share it.
    std::vector<ScreenVertex> screen(static_cast<size_t>(storedVertices));
    for (int16_t i = 0; i < storedVertices; ++i) {
        LongVector v = transformVector(view, vertices[i] - eye);
        ScreenVertex& s = screen[static_cast<size_t>(i)];
        s.visible = v.z > nearLimit;
        if (!s.visible)
            continue;
        int64_t depth = f + v.z;
        int16_t px = saturate16(f * v.x / depth);
        int16_t py = saturate16(f * v.y / depth);
        s.x = saturate16(int64_t{px} + centreX);
        s.y = saturate16(int64_t{-py} + centreY);
    }

    indexCursor = indices;
    for (int16_t p = 0; p < storedPolygons; ++p) {
        const int16_t n = polygonSizes[p];
        const int16_t* polygon = indexCursor;
        indexCursor += n > 0 ? n : 0;
        if (n <= 0)
            continue;
        bool drawable = true;
        for (int16_t k = 0; k < n && drawable; ++k)
            drawable = polygon[k] >= 0 && polygon[k] < storedVertices &&
                       screen[static_cast<size_t>(polygon[k])].visible;
        if (!drawable)
            continue;
        OutlineWriter outline(colour);
        for (int16_t k = 0; k < n; ++k) {
            const ScreenVertex& s = screen[static_cast<size_t>(polygon[k])];
            outline.add(s.x, s.y);
        }
        const ScreenVertex& first = screen[static_cast<size_t>(polygon[0])];
        outline.add(first.x, first.y);
        outline.flush();
    }
}
