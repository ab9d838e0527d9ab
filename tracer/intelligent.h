#pragma once
// The intelligent-sample renderer's passes: coarse samples first, then
// refinement stages that decide for every other pixel from four neighbours
// whether to interpolate it, trace it once or super-sample it, reading the
// neighbours back from the picture file.

#include <cstdint>

#include "tracer/piece_pool.h"
#include "tracer/render_work.h"

// The sample operations of the passes: each stores pixel x of the row and
// draws the pixel's cell when it is shown. The traced two take the colour a
// thread of the pool worked out ahead, or trace it themselves when `ahead` is
// null (on one thread, and where a fault in a worker left the pixel undone).

// One traced ray at the pixel's corner.
void sampleSingle(int x, int y, RowBuffer& row, const RenderJob& job,
                  const PixelResult* ahead = nullptr);
// Nine rays on a 3 x 3 grid, averaged.
void sampleSuper(int x, int y, RowBuffer& row, const RenderJob& job,
                 const PixelResult* ahead = nullptr);
// Stores the given samples; no ray is traced.
void setInterpolatedPixel(int x, int y, RowBuffer& row, const RenderJob& job, uint16_t red,
                          uint16_t green, uint16_t blue);

// The coarse pass: the border pixels and every step-th pixel of every
// step-th row; 0 when done, -1 when stopped.
int intelligentFirstPass(const RenderJob& job, int step);
int refineCentres(const RenderJob& job, int step, int interpolateThreshold,
                  int supersampleThreshold);
int refineVerticalMidpoints(const RenderJob& job, int step, int interpolateThreshold,
                            int supersampleThreshold);
int refineHorizontalMidpoints(const RenderJob& job, int step, int interpolateThreshold,
                              int supersampleThreshold);
// Traces, in raster order, every pixel that the passes leave uncomputed
// (widths and heights that are not one more than a multiple of 4 have some).
int fillUncomputed(const RenderJob& job);

// True when the passes compute pixel (x, y) of a width x height picture.
bool computedByPasses(int x, int y, int width, int height);

// All passes in order.
RenderOutcome renderIntelligentPasses(const RenderJob& job);
