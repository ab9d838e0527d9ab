#include "tracer/intelligent.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tracer/camera.h"
#include "tracer/render_units.h"
#include "tracer/tracer.h"

namespace {

constexpr int FIRST_STEP = 4;
constexpr int FIRST_INTERPOLATE_THRESHOLD = 5;
constexpr int FIRST_SUPERSAMPLE_THRESHOLD = 200;

constexpr int STOPPED = -1;

// Stores a traced pixel, worked out ahead or traced by `colour` now, and
// draws its cell, undithered, when it is shown.
template <typename Colour>
void storeTraced(int x, int y, RowBuffer& row, const RenderJob& job, const PixelResult* ahead,
                 Colour colour)
{
    if (ahead != nullptr) {
        storeSamples(x, row, ahead->samples);
        if (job.preview.shows(x, y))
            drawTracedCell(job.host, job.preview, x, y, *ahead->colour, false);
        return;
    }
    const Vector3 v = colour();
    storeColour(x, row, v);
    if (job.preview.shows(x, y))
        drawTracedCell(job.host, job.preview, x, y, v, false);
}

// The colour of one ray at the pixel's corner.
Vector3 singleSampleColour(int x, int y, const RenderJob& job)
{
    return recursivePixel(x, y, job.width, job.height);
}

// Nine rays on a 3 x 3 grid from the pixel's corner, averaged.
Vector3 superSampleColour(int x, int y, const RenderJob& job)
{
    Vector3 sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Ray ray = makePrimaryRay(x + j / 3.0, y + i / 3.0, job.width, job.height);
            traceRay(ray, 1);
            sum = sum + ray.colour;
        }
    }
    return sum / 9.0;
}

// How many of start, start + step, ... lie below limit.
int stepsBelow(int start, int limit, int step)
{
    return limit > start ? (limit - start + step - 1) / step : 0;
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

// The coarse pass: a unit per row, a pixel work per sample taken in it.
class FirstPass {
public:
    FirstPass(const RenderJob& job, int step)
        : job(job), step(step), row(3 * static_cast<size_t>(job.width))
    {
    }

    int unitCount() const { return job.height; }
    int itemCount(int y) const
    {
        int items = 2; // the left and right columns, in every row
        if (y == 0 || y == job.height - 1)
            items += std::max(job.width - 2, 0);
        else if (y % step == 0)
            items += stepsBelow(0, job.width, step);
        return items;
    }
    void load(int) {}
    PixelOutcome compute(int y, int item) const
    {
        const Sample s = sampleOf(y, item);
        return s.super ? tracedOutcome(superSampleColour(s.x, y, job), Sampling::Super)
                       : tracedOutcome(singleSampleColour(s.x, y, job), Sampling::Single);
    }
    void begin(int) { std::fill(row.begin(), row.end(), uint16_t{0}); }
    void apply(int y, int item, const PixelResult* ahead)
    {
        const Sample s = sampleOf(y, item);
        if (s.super)
            sampleSuper(s.x, y, row, job, ahead);
        else
            sampleSingle(s.x, y, row, job, ahead);
    }
    // The pair at the left and right columns is polled once, after both.
    bool pollsAfter(int y, int item) const { return item != itemCount(y) - 2; }
    void end(int) { job.file.writeRow(row); }

private:
    struct Sample {
        int x;
        bool super;
    };
    Sample sampleOf(int y, int item) const
    {
        const int pairFrom = itemCount(y) - 2;
        if (item >= pairFrom)
            return {item == pairFrom ? 0 : job.width - 1, false};
        // The top and bottom rows in full, the coarse rows super-sampled
        if (y == 0 || y == job.height - 1)
            return {item + 1, false};
        return {item * step, true};
    }

    const RenderJob& job;
    int step;
    RowBuffer row;
};

// What a pixel's four neighbours call for: a super sample, one ray, or their
// mean with nothing traced.
struct Decision {
    Sampling sampling;
    uint16_t average[3];
};

Decision decide(const uint16_t* const n[4], int interpolateThreshold, int supersampleThreshold)
{
    // Their mean per channel, summed in 32 bits, and how far each strays
    // from it
    int32_t average[3];
    for (int c = 0; c < 3; ++c)
        average[c] = (int32_t{n[0][c]} + n[1][c] + n[2][c] + n[3][c]) / 4;
    int32_t spread = 0;
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            spread = std::max(spread, std::abs(n[i][c] - average[c]));

    const Sampling sampling = spread > supersampleThreshold   ? Sampling::Super
                              : spread > interpolateThreshold ? Sampling::Single
                                                              : Sampling::Interpolated;
    return {sampling,
            {static_cast<uint16_t>(average[0]), static_cast<uint16_t>(average[1]),
             static_cast<uint16_t>(average[2])}};
}

// Rows of the picture read back from the file for a pass, each once, and
// kept while a unit that reads them may still be worked out.
class ReadBack {
public:
    explicit ReadBack(const RenderJob& job)
        : job(job), rows(static_cast<size_t>(std::max<int>(job.height, 0)))
    {
    }
    void read(int r)
    {
        RowBuffer& row = rows[static_cast<size_t>(r)];
        if (!row.empty())
            return;
        row.resize(3 * static_cast<size_t>(job.width));
        job.file.readRowAt(job.width, r, row);
    }
    const RowBuffer& at(int r) const { return rows[static_cast<size_t>(r)]; }
    // No unit reads rows up to and including r any more.
    void dropThrough(int r)
    {
        for (; dropped <= r; ++dropped)
            RowBuffer().swap(rows[static_cast<size_t>(dropped)]);
    }

private:
    const RenderJob& job;
    std::vector<RowBuffer> rows;
    int dropped = 0;
};

// A refinement pass: a unit per row it visits, a pixel work per pixel it
// decides there. It reads only rows it does not write, so every pixel can be
// decided from what the file held when the pass began.
class RefinePass {
public:
    RefinePass(Pass pass, const RenderJob& job, int step, int interpolateThreshold,
               int supersampleThreshold)
        : job(job), shape(passShape(pass, step)), step(step), half(step / 2),
          interpolateThreshold(interpolateThreshold), supersampleThreshold(supersampleThreshold),
          rowsVisited(stepsBelow(shape.rowStart, job.height - shape.rowMargin, step)),
          columnsVisited(stepsBelow(shape.columnStart, job.width - shape.columnMargin, step)),
          readBack(job)
    {
    }

    int unitCount() const { return rowsVisited; }
    int itemCount(int) const { return columnsVisited; }
    // The row and the rows half a step above and below it
    void load(int unit)
    {
        const int y = rowOf(unit);
        readBack.read(y - half);
        readBack.read(y);
        readBack.read(y + half);
    }
    PixelOutcome compute(int unit, int item) const
    {
        const int y = rowOf(unit);
        const int x = columnOf(item);
        const Decision d = decisionAt(x, y);
        switch (d.sampling) {
        case Sampling::Super:
            return tracedOutcome(superSampleColour(x, y, job), Sampling::Super);
        case Sampling::Single:
            return tracedOutcome(singleSampleColour(x, y, job), Sampling::Single);
        default:
            return {{0.0, 0.0, 0.0}, {d.average[0], d.average[1], d.average[2]}, d.sampling};
        }
    }
    void begin(int unit) { row = readBack.at(rowOf(unit)); }
    void apply(int unit, int item, const PixelResult* ahead)
    {
        const int y = rowOf(unit);
        const int x = columnOf(item);
        // The decision a thread made ahead, or made here
        const Decision d = ahead != nullptr
                               ? Decision{ahead->sampling,
                                          {ahead->samples[0], ahead->samples[1], ahead->samples[2]}}
                               : decisionAt(x, y);
        switch (d.sampling) {
        case Sampling::Super:
            sampleSuper(x, y, row, job, ahead);
            break;
        case Sampling::Single:
            sampleSingle(x, y, row, job, ahead);
            break;
        default:
            setInterpolatedPixel(x, y, row, job, d.average[0], d.average[1], d.average[2]);
            break;
        }
    }
    bool pollsAfter(int, int) const { return true; }
    void end(int unit)
    {
        const int y = rowOf(unit);
        job.file.writeRowAt(job.width, y, row);
        readBack.dropThrough(y);
    }

private:
    int rowOf(int unit) const { return shape.rowStart + unit * step; }
    int columnOf(int item) const { return shape.columnStart + item * step; }

    // Decides pixel (x, y) from its four neighbours' samples.
    Decision decisionAt(int x, int y) const
    {
        const RowBuffer& above = readBack.at(y - half);
        const RowBuffer& here = readBack.at(y);
        const RowBuffer& below = readBack.at(y + half);
        // The four neighbours' samples
        const uint16_t* n[4];
        if (shape.diagonal) {
            n[0] = &above[3 * (x - half)];
            n[1] = &above[3 * (x + half)];
            n[2] = &below[3 * (x - half)];
            n[3] = &below[3 * (x + half)];
        } else {
            n[0] = &above[3 * x];
            n[1] = &below[3 * x];
            n[2] = &here[3 * (x - half)];
            n[3] = &here[3 * (x + half)];
        }
        return decide(n, interpolateThreshold, supersampleThreshold);
    }

    const RenderJob& job;
    PassShape shape;
    int step;
    int half;
    int interpolateThreshold;
    int supersampleThreshold;
    int rowsVisited;
    int columnsVisited;
    ReadBack readBack;
    RowBuffer row;
};

int refine(Pass pass, const RenderJob& job, int step, int interpolateThreshold,
           int supersampleThreshold)
{
    RefinePass refinement(pass, job, step, interpolateThreshold, supersampleThreshold);
    return runUnits(refinement, job) == RenderOutcome::Stopped ? STOPPED : 0;
}

// The pixels the passes leave: a unit per row that has any, traced in
// raster order.
class FillPass {
public:
    explicit FillPass(const RenderJob& job) : job(job), readBack(job)
    {
        for (int y = 0; y < job.height; ++y) {
            std::vector<int> missing;
            for (int x = 0; x < job.width; ++x)
                if (!computedByPasses(x, y, job.width, job.height))
                    missing.push_back(x);
            if (!missing.empty())
                rows.push_back({y, std::move(missing)});
        }
    }

    int unitCount() const { return static_cast<int>(rows.size()); }
    int itemCount(int unit) const { return static_cast<int>(rows[unit].columns.size()); }
    void load(int unit) { readBack.read(rows[unit].y); }
    PixelOutcome compute(int unit, int item) const
    {
        return tracedOutcome(singleSampleColour(rows[unit].columns[item], rows[unit].y, job),
                             Sampling::Single);
    }
    void begin(int unit) { row = readBack.at(rows[unit].y); }
    void apply(int unit, int item, const PixelResult* ahead)
    {
        sampleSingle(rows[unit].columns[item], rows[unit].y, row, job, ahead);
    }
    bool pollsAfter(int, int) const { return true; }
    void end(int unit)
    {
        job.file.writeRowAt(job.width, rows[unit].y, row);
        readBack.dropThrough(rows[unit].y);
    }

private:
    struct Row {
        int y;
        std::vector<int> columns;
    };

    const RenderJob& job;
    std::vector<Row> rows;
    ReadBack readBack;
    RowBuffer row;
};

} // namespace

void sampleSingle(int x, int y, RowBuffer& row, const RenderJob& job, const PixelResult* ahead)
{
    storeTraced(x, y, row, job, ahead, [&] { return singleSampleColour(x, y, job); });
}

void sampleSuper(int x, int y, RowBuffer& row, const RenderJob& job, const PixelResult* ahead)
{
    storeTraced(x, y, row, job, ahead, [&] { return superSampleColour(x, y, job); });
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
    FirstPass pass(job, step);
    return runUnits(pass, job) == RenderOutcome::Stopped ? STOPPED : 0;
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
    FillPass pass(job);
    return runUnits(pass, job) == RenderOutcome::Stopped ? STOPPED : 0;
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
