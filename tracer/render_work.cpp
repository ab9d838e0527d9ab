/*
 * Computes a picture in one of four ways and delivers it to the file, the preview and the host.
 * The intelligent kind goes to its own routine; the other three share one row pass and differ only
 * in the pixel function handed to it. That pass either traces a pixel itself or takes samples
 * traced ahead, and stores and draws in both cases.
 */
#include "tracer/render_work.h"

#include "tracer/camera.h"
#include "tracer/intelligent.h"
#include "tracer/render_units.h"
#include "tracer/tracer.h"

Vector3 firstHitPixel(int x, int y, int16_t width, int16_t height)
{
    Ray ray = makePrimaryRay(x, y, width, height);
    Vector3 point;
    Vector3 normal;
    // Local shading of the nearest surface only; a miss stays black
    if (PrimitiveBase* object = findNearestHit(ray, point, normal))
        shadeLocal(ray, normal, point, shadingOf(*object, point));
    return ray.colour;
}

Vector3 recursivePixel(int x, int y, int16_t width, int16_t height)
{
    Ray ray = makePrimaryRay(x, y, width, height);
    // Depth counts from 1 and grows by one per reflected or refracted ray; traceRay returns at
    // once above MAX_TRACE_DEPTH.
    traceRay(ray, 1);
    return ray.colour;
}

Vector3 superSamplePixel(int x, int y, int16_t width, int16_t height)
{
    // Sixteen rays on a regular 4 x 4 grid from the pixel's corner
    Vector3 sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The divisor must stay floating: i = 1, j = 2 gives x + 0.5, y + 0.25, where integer
            // division would give no offset.
            Ray ray = makePrimaryRay(x + j / 4.0, y + i / 4.0, width, height);
            traceRay(ray, 1);
            sum = sum + ray.colour;
        }
    }
    return sum / 16.0;
}

namespace {

// The first three renderers: one unit per row, one pixel work per pixel.
class RowsPass {
public:
    // A negative width would become a huge size_t, so it counts as 0; width 320 gives 960 samples.
    RowsPass(Vector3 (*pixel)(int, int, int16_t, int16_t), const RenderJob& job)
        : pixel(pixel), job(job), row(3 * static_cast<size_t>(job.width > 0 ? job.width : 0))
    {
    }

    int unitCount() const { return job.height; }
    int itemCount(int) const { return job.width; }
    void load(int) {}
    // Leaves row and rowShown untouched; only begin and apply change them.
    PixelOutcome compute(int y, int x) const
    {
        return tracedOutcome(pixel(x, y, job.width, job.height));
    }
    void begin(int y) { rowShown = job.preview.shows(0, y); }
    void apply(int y, int x, const PixelResult* ahead)
    {
        if (ahead != nullptr) {
            storeSamples(x, row, ahead->samples);
            // A shown pixel must arrive with its colour, since it is dereferenced here.
            if (rowShown && job.preview.shows(x, y))
                drawTracedCell(job.host, job.preview, x, y, *ahead->colour, job.dither);
            return;
        }
        const Vector3 v = pixel(x, y, job.width, job.height);
        storeColour(x, row, v);
        if (rowShown && job.preview.shows(x, y))
            drawTracedCell(job.host, job.preview, x, y, v, job.dither);
    }
    bool pollsAfter(int, int) const { return true; }
    // The buffer is reused, so a pixel not stored would keep the previous row's samples.
    void end(int) { job.file.writeRow(row); }

private:
    Vector3 (*pixel)(int, int, int16_t, int16_t);
    // Held by reference: the job must outlive the pass.
    const RenderJob& job;
    RowBuffer row;
    bool rowShown = false; // the row has cells in the preview
};

} // namespace

RenderOutcome computeRows(RendererKind kind, const RenderJob& job)
{
    // The noise lattice is read from a copy, not from expanded memory
    const LatticeCopy lattice;
    if (kind == RendererKind::Intelligent)
        return renderIntelligentPasses(job);

    Vector3 (*pixel)(int, int, int16_t, int16_t) = kind == RendererKind::FirstHit ? firstHitPixel
                                                   : kind == RendererKind::Recursive
                                                       ? recursivePixel
                                                       : superSamplePixel;
    RowsPass pass(pixel, job);
    return runUnits(pass, job);
}
