#include "tracer/render_work.h"

#include "tracer/camera.h"
#include "tracer/intelligent.h"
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
    traceRay(ray, 1);
    return ray.colour;
}

Vector3 superSamplePixel(int x, int y, int16_t width, int16_t height)
{
    // Sixteen rays on a regular 4 x 4 grid from the pixel's corner
    Vector3 sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            Ray ray = makePrimaryRay(x + j / 4.0, y + i / 4.0, width, height);
            traceRay(ray, 1);
            sum = sum + ray.colour;
        }
    }
    return sum / 16.0;
}

RenderOutcome computeRows(RendererKind kind, const RenderJob& job)
{
    if (kind == RendererKind::Intelligent)
        return renderIntelligentPasses(job);

    Vector3 (*pixel)(int, int, int16_t, int16_t) = kind == RendererKind::FirstHit ? firstHitPixel
                                                   : kind == RendererKind::Recursive
                                                       ? recursivePixel
                                                       : superSamplePixel;
    RowBuffer row(3 * static_cast<size_t>(job.width > 0 ? job.width : 0));
    for (int y = 0; y < job.height; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const Vector3 v = pixel(x, y, job.width, job.height);
            row[3 * x] = toSample(v.x);
            row[3 * x + 1] = toSample(v.y);
            row[3 * x + 2] = toSample(v.z);
            if (job.preview.shows(x, y))
                drawTracedCell(job.host, job.preview, x, y, v, job.dither);
            if (job.host.stopRequested())
                return RenderOutcome::Stopped;
        }
        job.file.writeRow(row);
    }
    return RenderOutcome::Finished;
}
