#include "tracer/intelligent.h"

#include <algorithm>
#include <cstdlib>

#include "tracer/camera.h"
#include "tracer/tracer.h"

namespace {

constexpr int FIRST_STEP = 4;
constexpr int FIRST_INTERPOLATE_THRESHOLD = 5;
constexpr int FIRST_SUPERSAMPLE_THRESHOLD = 200;

constexpr int STOPPED = -1;

void storeTraced(int x, int y, RowBuffer& row, const RenderJob& job, const Vector3& v)
{
    row[3 * x] = toSample(v.x);
    row[3 * x + 1] = toSample(v.y);
    row[3 * x + 2] = toSample(v.z);
    if (job.preview.shows(x, y))
        drawTracedCell(job.host, job.preview, x, y, v, false);
}

// The pixels a refinement pass visits and the neighbours it decides from.
struct PassShape {
    int rowStart;  // in steps of `step` from here
    int rowMargin; // while y < height - rowMargin
    int columnStart;
    int columnMargin;
    bool diagonal; // neighbours at the corners (centres) or the sides (midpoints)
};

enum class Pass { Centres, VerticalMidpoints, HorizontalMidpoints };

PassShape passShape(Pass pass, int step)
{
    const int half = step / 2;
    switch (pass) {
    case Pass::Centres:
        return {half, half, half, half, true};
    case Pass::VerticalMidpoints:
        return {half, half, step, step, false};
    case Pass::HorizontalMidpoints:
        return {step, step, half, half, false};
    }
    return {half, half, half, half, true};
}

bool onLattice(int v, int start, int step, int limit)
{
    return v >= start && (v - start) % step == 0 && v < limit;
}

bool visits(Pass pass, int step, int x, int y, int width, int height)
{
    const PassShape s = passShape(pass, step);
    return onLattice(y, s.rowStart, step, height - s.rowMargin) &&
           onLattice(x, s.columnStart, step, width - s.columnMargin);
}

// The refinement stages: (step, interpolate threshold, super-sample
// threshold) = (4, 5, 200), then (2, 33, 80).
template <typename Visit> int forEachStage(Visit visit)
{
    int interpolate = FIRST_INTERPOLATE_THRESHOLD;
    int supersample = FIRST_SUPERSAMPLE_THRESHOLD;
    for (int step = FIRST_STEP; step > 1; step /= 2) {
        if (visit(step, interpolate, supersample) == STOPPED)
            return STOPPED;
        supersample = supersample * 2 / 5;
        interpolate = interpolate + 28;
    }
    return 0;
}

int refine(Pass pass, const RenderJob& job, int step, int interpolateThreshold,
           int supersampleThreshold)
{
    const int half = step / 2;
    const PassShape s = passShape(pass, step);
    const size_t samples = 3 * static_cast<size_t>(job.width);
    RowBuffer above(samples);
    RowBuffer row(samples);
    RowBuffer below(samples);

    for (int y = s.rowStart; y < job.height - s.rowMargin; y += step) {
        job.file.readRowAt(job.width, y - half, above);
        job.file.readRowAt(job.width, y, row);
        job.file.readRowAt(job.width, y + half, below);

        for (int x = s.columnStart; x < job.width - s.columnMargin; x += step) {
            // The four neighbours' samples
            const uint16_t* n[4];
            if (s.diagonal) {
                n[0] = &above[3 * (x - half)];
                n[1] = &above[3 * (x + half)];
                n[2] = &below[3 * (x - half)];
                n[3] = &below[3 * (x + half)];
            } else {
                n[0] = &above[3 * x];
                n[1] = &below[3 * x];
                n[2] = &row[3 * (x - half)];
                n[3] = &row[3 * (x + half)];
            }

            // Their mean per channel, summed in 32 bits, and how far each
            // strays from it
            int32_t average[3];
            for (int c = 0; c < 3; ++c)
                average[c] = (int32_t{n[0][c]} + n[1][c] + n[2][c] + n[3][c]) / 4;
            int32_t spread = 0;
            for (int i = 0; i < 4; ++i)
                for (int c = 0; c < 3; ++c)
                    spread = std::max(spread, std::abs(n[i][c] - average[c]));

            if (spread > supersampleThreshold)
                sampleSuper(x, y, row, job);
            else if (spread > interpolateThreshold)
                sampleSingle(x, y, row, job);
            else
                setInterpolatedPixel(x, y, row, job, static_cast<uint16_t>(average[0]),
                                     static_cast<uint16_t>(average[1]),
                                     static_cast<uint16_t>(average[2]));
            if (job.host.stopRequested())
                return STOPPED;
        }
        job.file.writeRowAt(job.width, y, row);
    }
    return 0;
}

} // namespace

void sampleSingle(int x, int y, RowBuffer& row, const RenderJob& job)
{
    Ray ray = makePrimaryRay(x, y, job.width, job.height);
    traceRay(ray, 1);
    storeTraced(x, y, row, job, ray.colour);
}

void sampleSuper(int x, int y, RowBuffer& row, const RenderJob& job)
{
    Vector3 sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Ray ray = makePrimaryRay(x + j / 3.0, y + i / 3.0, job.width, job.height);
            traceRay(ray, 1);
            sum = sum + ray.colour;
        }
    }
    storeTraced(x, y, row, job, sum / 9.0);
}

void setInterpolatedPixel(int x, int y, RowBuffer& row, const RenderJob& job, uint16_t red,
                          uint16_t green, uint16_t blue)
{
    row[3 * x] = red;
    row[3 * x + 1] = green;
    row[3 * x + 2] = blue;
    if (job.preview.shows(x, y))
        drawSampleCell(job.host, job.preview, x, y, red, green, blue);
}

int intelligentFirstPass(const RenderJob& job, int step)
{
    RowBuffer row(3 * static_cast<size_t>(job.width));
    const int last = job.width - 1;
    for (int y = 0; y < job.height; ++y) {
        std::fill(row.begin(), row.end(), uint16_t{0});
        if (y == 0 || y == job.height - 1) {
            // The top and bottom rows in full
            for (int x = 1; x < last; ++x) {
                sampleSingle(x, y, row, job);
                if (job.host.stopRequested())
                    return STOPPED;
            }
        } else if (y % step == 0) {
            // Coarse samples, super-sampled
            for (int x = 0; x < job.width; x += step) {
                sampleSuper(x, y, row, job);
                if (job.host.stopRequested())
                    return STOPPED;
            }
        }
        // The left and right columns in every row
        sampleSingle(0, y, row, job);
        sampleSingle(last, y, row, job);
        if (job.host.stopRequested())
            return STOPPED;
        job.file.writeRow(row);
    }
    return 0;
}

int refineCentres(const RenderJob& job, int step, int interpolateThreshold,
                  int supersampleThreshold)
{
    return refine(Pass::Centres, job, step, interpolateThreshold, supersampleThreshold);
}

int refineVerticalMidpoints(const RenderJob& job, int step, int interpolateThreshold,
                            int supersampleThreshold)
{
    return refine(Pass::VerticalMidpoints, job, step, interpolateThreshold, supersampleThreshold);
}

int refineHorizontalMidpoints(const RenderJob& job, int step, int interpolateThreshold,
                              int supersampleThreshold)
{
    return refine(Pass::HorizontalMidpoints, job, step, interpolateThreshold, supersampleThreshold);
}

bool computedByPasses(int x, int y, int width, int height)
{
    // The coarse pass
    if (y == 0 || y == height - 1 || x == 0 || x == width - 1 ||
        (y % FIRST_STEP == 0 && x % FIRST_STEP == 0))
        return true;
    // The refinement stages
    bool visited = false;
    forEachStage([&](int step, int, int) {
        for (Pass pass : {Pass::Centres, Pass::VerticalMidpoints, Pass::HorizontalMidpoints})
            visited = visited || visits(pass, step, x, y, width, height);
        return 0;
    });
    return visited;
}

int fillUncomputed(const RenderJob& job)
{
    RowBuffer row(3 * static_cast<size_t>(job.width));
    for (int y = 0; y < job.height; ++y) {
        bool read = false;
        for (int x = 0; x < job.width; ++x) {
            if (computedByPasses(x, y, job.width, job.height))
                continue;
            if (!read) {
                job.file.readRowAt(job.width, y, row);
                read = true;
            }
            sampleSingle(x, y, row, job);
            if (job.host.stopRequested())
                return STOPPED;
        }
        if (read)
            job.file.writeRowAt(job.width, y, row);
    }
    return 0;
}

RenderOutcome renderIntelligentPasses(const RenderJob& job)
{
    if (job.width < 1 || job.height < 1)
        return RenderOutcome::Finished;
    if (intelligentFirstPass(job, FIRST_STEP) == STOPPED)
        return RenderOutcome::Stopped;
    const int refined = forEachStage([&](int step, int interpolate, int supersample) {
        if (refineCentres(job, step, interpolate, supersample) == STOPPED ||
            refineVerticalMidpoints(job, step, interpolate, supersample) == STOPPED ||
            refineHorizontalMidpoints(job, step, interpolate, supersample) == STOPPED)
            return STOPPED;
        return 0;
    });
    if (refined == STOPPED || fillUncomputed(job) == STOPPED)
        return RenderOutcome::Stopped;
    return RenderOutcome::Finished;
}
