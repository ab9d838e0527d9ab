/*
 * Maps shown picture pixels to 2 x 2 screen cells and turns their colours into palette indices,
 * one screen pixel per channel. previewGeometry fixes the step and position, and both drawing
 * functions find their cell from it through cellPixels. While dithering, the screen itself holds
 * the pending error: a pixel not yet drawn stores scaled shares, which drawTracedCell reads before
 * overwriting them with the final index. That works only if cells are drawn row by row, left to
 * right, on pixels that start at 0.
 */
#include "tracer/preview.h"

#include <algorithm>

#include "scene/fixed_point.h"

namespace {

constexpr double MAX_LEVEL = PREVIEW_LEVELS - 1;

// A palette index of a ramp: trunc(63 · v + ramp), never below the ramp.
uint8_t rampIndex(double v, int ramp)
{
    // Clamping after the ramp is added keeps a negative v inside its own ramp: v = -0.1 on the
    // green ramp gives trunc(57.7) = 57, a red index, which is raised to 64.
    return static_cast<uint8_t>(
        std::clamp<int32_t>(truncate32(MAX_LEVEL * v + ramp), ramp, ramp + PREVIEW_LEVELS - 1));
}

// Screen positions of the three drawn pixels of a cell, red, green, blue.
struct CellPixels {
    int16_t x[3];
    int16_t y[3];
};

CellPixels cellPixels(const PreviewGeometry& g, int cx, int cy)
{
    const auto left = static_cast<int16_t>(g.x0 + 2 * cx);
    const auto top = static_cast<int16_t>(g.y0 + 2 * cy);
    return {{left, static_cast<int16_t>(left + 1), left},
            {top, top, static_cast<int16_t>(top + 1)}};
}

// Adds trunc(share · 4080) to each channel's pixel of a cell that has not
// been drawn yet; a share below 0 adds nothing.
void addShares(PreviewSurface& surface, const PreviewGeometry& g, int cx, int cy,
               const double share[3])
{
    const CellPixels p = cellPixels(g, cx, cy);
    for (int c = 0; c < 3; ++c) {
        const int32_t add = std::max<int32_t>(truncate32(share[c] * DITHER_ERROR_SCALE), 0);
        const int32_t value = surface.getPixel(p.x[c], p.y[c]) + add;
        surface.putPixel(p.x[c], p.y[c], static_cast<uint8_t>(std::min<int32_t>(value, 255)));
    }
}

} // namespace

int16_t computePreviewStep(int16_t width, int16_t height, int16_t screenW, int16_t screenH)
{
    // A cell is two screen pixels wide and high, hence the halved room; adding 1 before truncating
    // takes the step past the larger ratio. A 640 x 480 picture on a 640 x 480 screen gives
    // max(640 / 309, 480 / 189) + 1 = 3.54, so step 3.
    const double across = width / static_cast<double>((screenW - 22) / 2);
    const double down = height / static_cast<double>((screenH - 102) / 2);
    return saturate16(truncate32(std::max(across, down) + 1));
}

PreviewGeometry previewGeometry(int16_t width, int16_t height, int16_t screenW, int16_t screenH)
{
    PreviewGeometry g{};
    // The step is a divisor below and in shows(), so it must not fall under 1.
    g.step = std::max<int16_t>(computePreviewStep(width, height, screenW, screenH), 1);
    g.cellsWide = static_cast<int16_t>(width / g.step);
    g.cellsHigh = static_cast<int16_t>(height / g.step);
    g.x0 = static_cast<int16_t>(screenW / 2 - g.cellsWide);
    g.y0 = static_cast<int16_t>(screenH / 2 - 15 - g.cellsHigh);
    // Rounds up where cellsWide rounds down: width 640 at step 3 has 213 whole cells but draws
    // 214, the last for pixel 639. The window's margin of 6 takes in the extra cell.
    g.drawnAcross = static_cast<int16_t>(width > 0 ? (width - 1) / g.step + 1 : 0);
    g.drawnDown = static_cast<int16_t>(height > 0 ? (height - 1) / g.step + 1 : 0);
    g.left = static_cast<int16_t>(screenW / 2 - g.cellsWide - 6);
    g.top = static_cast<int16_t>(screenH / 2 - 15 - g.cellsHigh - 6);
    g.right = static_cast<int16_t>(screenW / 2 + g.cellsWide + 6);
    g.bottom = static_cast<int16_t>(screenH / 2 + g.cellsHigh - 9);
    return g;
}

void drawTracedCell(PreviewSurface& surface, const PreviewGeometry& g, int x, int y, Vector3 v,
                    bool dither)
{
    const int cx = x / g.step;
    const int cy = y / g.step;
    const CellPixels p = cellPixels(g, cx, cy);
    double channel[3] = {v.x, v.y, v.z};

    // The errors earlier cells left in this cell's pixels
    if (dither) {
        for (int c = 0; c < 3; ++c)
            channel[c] +=
                surface.getPixel(p.x[c], p.y[c]) / static_cast<double>(DITHER_ERROR_SCALE);
    }

    // Clamp at full intensity and quantise to the 64 levels
    int32_t level[3];
    for (int c = 0; c < 3; ++c) {
        if (channel[c] > 1.0)
            channel[c] = 1.0;
        level[c] = std::max<int32_t>(truncate32(MAX_LEVEL * channel[c]), 0);
    }

    // Spread the error to the cells not yet drawn, Floyd-Steinberg fashion;
    // only cells that the preview draws receive a share.
    if (dither) {
        // A channel of 0.5 gets level 31 and leaves 0.5 - 31 / 63 = 0.0079; the right neighbour's
        // 7/16 of that is stored as trunc(14.17) = 14.
        double error[3];
        for (int c = 0; c < 3; ++c)
            error[c] = channel[c] - level[c] / MAX_LEVEL;
        auto give = [&](int tx, int ty, double weight) {
            const double share[3] = {error[0] * weight, error[1] * weight, error[2] * weight};
            addShares(surface, g, tx, ty, share);
        };
        const bool hasRight = cx + 1 < g.drawnAcross;
        const bool hasBelow = cy + 1 < g.drawnDown;
        if (hasRight)
            give(cx + 1, cy, 7.0 / 16.0);
        if (hasBelow) {
            if (cx > 0)
                give(cx - 1, cy + 1, 3.0 / 16.0);
            give(cx, cy + 1, 5.0 / 16.0);
            if (hasRight)
                give(cx + 1, cy + 1, 1.0 / 16.0);
        }
    }

    surface.putPixel(p.x[0], p.y[0], rampIndex(channel[0], RED_RAMP));
    surface.putPixel(p.x[1], p.y[1], rampIndex(channel[1], GREEN_RAMP));
    surface.putPixel(p.x[2], p.y[2], rampIndex(channel[2], BLUE_RAMP));
}

void drawSampleCell(PreviewSurface& surface, const PreviewGeometry& g, int x, int y, uint16_t red,
                    uint16_t green, uint16_t blue)
{
    const CellPixels p = cellPixels(g, x / g.step, y / g.step);
    const uint16_t samples[3] = {red, green, blue};
    const int ramps[3] = {RED_RAMP, GREEN_RAMP, BLUE_RAMP};
    for (int c = 0; c < 3; ++c) {
        // A sample of 4095 gives level 63; from 4160 on the quotient would reach 64 and spill into
        // the next ramp, so it is capped.
        const int level = std::min(samples[c] / 65, PREVIEW_LEVELS - 1);
        surface.putPixel(p.x[c], p.y[c], static_cast<uint8_t>(level + ramps[c]));
    }
}
