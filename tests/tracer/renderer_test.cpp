// The renderers' pixel work end to end on small scenes: the rows in the
// file, stopping, the intelligent renderer's passes, and golden hashes that
// lock the arithmetic.
#include <array>
#include <cstdio>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/plane.h"
#include "scene/sphere.h"
#include "test_scene.h"
#include "tracer/camera.h"
#include "tracer/intelligent.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

namespace {

// The renderers that compute each row once, in order.
constexpr RendererKind ROW_BY_ROW_KINDS[] = {RendererKind::FirstHit, RendererKind::Recursive,
                                             RendererKind::SuperSample};

} // namespace

TEST(Renderers, EmptySceneAndNoSceneGiveBlackPictures)
{
    for (bool withTree : {true, false}) {
        for (RendererKind kind : ALL_KINDS) {
            TestScene scene;
            scene.light(Vector3{0.0, 1.0, 0.0}, bytes(255, 255, 255));
            if (!withTree)
                sceneRoot = nullptr;
            ScreenHost host;
            const RenderResult r = renderPicture(kind, 3, 2, host);
            EXPECT_EQ(r.outcome, RenderOutcome::Finished) << kindName(kind);
            EXPECT_FALSE(r.failed) << kindName(kind);
            ASSERT_EQ(r.bytes.size(), 40u) << kindName(kind);
            EXPECT_EQ(r.bytes.substr(0, 4), std::string("\x03\x00\x02\x00", 4));
            EXPECT_EQ(r.bytes.substr(4), std::string(36, '\0')) << kindName(kind);
        }
    }
}

TEST(Renderers, EveryPixelIsPolledOnceAndShownCellsAreDrawn)
{
    TestScene scene;
    buildShowcase(scene);
    for (RendererKind kind : ROW_BY_ROW_KINDS) {
        ScreenHost host;
        renderPicture(kind, 7, 5, host, false);
        EXPECT_EQ(host.polls, 35) << kindName(kind);
        EXPECT_EQ(host.writes, 3 * 35) << kindName(kind);
    }
}

TEST(Renderers, StopDuringTheThirdRowLeavesTheHeaderAndTwoRows)
{
    TestScene scene;
    buildShowcase(scene);
    for (RendererKind kind : ROW_BY_ROW_KINDS) {
        ScreenHost host;
        host.stopAtPoll = 2 * 8 + 3;
        const RenderResult r = renderPicture(kind, 8, 6, host);
        EXPECT_EQ(r.outcome, RenderOutcome::Stopped) << kindName(kind);
        EXPECT_EQ(r.bytes.size(), 4u + 2 * 6 * 8) << kindName(kind);
        // Stopped at the first pixel: only the header
        ScreenHost first;
        first.stopAtPoll = 1;
        EXPECT_EQ(renderPicture(kind, 8, 6, first).bytes.size(), 4u) << kindName(kind);
    }
}

TEST(Renderers, AColourAboveFullIsStoredUnclamped)
{
    TestScene scene;
    ambientLevel = 1.5; // a white wall shows 1.5 everywhere
    scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -5.0);
    ScreenHost host;
    const RenderResult r = renderPicture(RendererKind::Recursive, 2, 2, host);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(sampleAt(r.bytes, 2, 1, 1, c), 6144);
    const PreviewGeometry g = previewGeometry(2, 2, 640, 480);
    EXPECT_EQ(host.getPixel(g.x0, g.y0), 63);
}

TEST(Intelligent, PixelsLeftByThePassesAreFound)
{
    auto uncomputed = [](int w, int h) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += computedByPasses(x, y, w, h) ? 0 : 1;
        return n;
    };
    EXPECT_EQ(uncomputed(100, 100), 243);
    EXPECT_EQ(uncomputed(101, 101), 0);
    EXPECT_EQ(uncomputed(5, 5), 0);
    // At 100 x 100 they are the last-but-one row and column apart from their
    // end pixels, and a few more
    for (int i = 1; i < 99; ++i) {
        EXPECT_FALSE(computedByPasses(i, 98, 100, 100)) << i;
        EXPECT_FALSE(computedByPasses(98, i, 100, 100)) << i;
    }
}

TEST(Intelligent, EveryMissTracesOnlyTheFirstPass)
{
    TestScene scene;
    ScreenHost host;
    tracerCounters = {};
    const RenderResult r = renderPicture(RendererKind::Intelligent, 101, 101, host);
    // Rows 0 and 100 in full, 24 rows of 26 nine-ray samples and two
    // singles, and the end pixels of the other 75 rows
    EXPECT_EQ(tracerCounters.nearestHitSearches, 2u * 101 + 24u * (26 * 9 + 2) + 75u * 2);
    EXPECT_EQ(r.bytes.size(), 4u + 6u * 101 * 101);
    EXPECT_EQ(r.bytes.substr(4), std::string(6u * 101 * 101, '\0'));
    // 100 x 100 also traces the pixels the passes leave
    tracerCounters = {};
    renderPicture(RendererKind::Intelligent, 100, 100, host);
    EXPECT_EQ(tracerCounters.nearestHitSearches, 2u * 100 + 24u * (25 * 9 + 2) + 74u * 2 + 243u);
}

TEST(Intelligent, SmoothAreasAreInterpolated)
{
    // A flat wall: after the first pass every pixel is interpolated. At
    // ambient 5 the samples are 20480, and four of them sum beyond 16 bits.
    for (double ambient : {1.0, 5.0}) {
        TestScene scene;
        ambientLevel = ambient;
        Plane& wall = scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -5.0);
        wall.setColour(bytes(128, 128, 128));
        ScreenHost host;
        tracerCounters = {};
        const RenderResult r = renderPicture(RendererKind::Intelligent, 21, 21, host);
        const uint64_t firstPass = 2u * 21 + 4u * (6 * 9 + 2) + 15u * 2;
        EXPECT_EQ(tracerCounters.nearestHitSearches, firstPass) << ambient;
        const uint16_t want = toSample(ambient * (128 / 255.0));
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(sampleAt(r.bytes, 21, x, y, 0), want) << ambient << ": " << x << "," << y;
    }
}

TEST(Intelligent, TheSampleOperationsTraceOnlyWhatNoWorkerHandedThem)
{
    TestScene scene;
    buildShowcase(scene);
    ScreenHost host;
    TempPicture picture;
    TraceImageFile file(picture.file);
    const int16_t width = 9, height = 9;
    const RenderJob job{width, height, file, host, previewGeometry(width, height, 640, 480), false};
    const PreviewGeometry& g = job.preview;
    // The palette indices drawn in pixel (x, y)'s cell: red, green, blue
    auto cell = [&](int x, int y) {
        const int sx = g.x0 + 2 * (x / g.step), sy = g.y0 + 2 * (y / g.step);
        return std::array<int, 3>{host.pixels[sy * 640 + sx], host.pixels[sy * 640 + sx + 1],
                                  host.pixels[(sy + 1) * 640 + sx]};
    };
    RowBuffer row(3 * width, 0);

    // Traced here: one ray for a single sample, nine for a super sample
    tracerCounters = {};
    sampleSingle(4, 4, row, job);
    EXPECT_GT(tracerCounters.nearestHitSearches, 0u);
    const uint64_t single = tracerCounters.nearestHitSearches;
    sampleSuper(5, 4, row, job);
    EXPECT_GE(tracerCounters.nearestHitSearches - single, 9u);

    // Handed over: the samples stored and the cell drawn as handed, no ray
    const uint16_t samples[3] = {4096, 2048, 0};
    const Vector3 colour = {1.5, 0.5, 0.0};
    for (Sampling sampling : {Sampling::Single, Sampling::Super}) {
        const PixelResult ahead{samples, &colour, sampling};
        tracerCounters = {};
        if (sampling == Sampling::Single)
            sampleSingle(2, 2, row, job, &ahead);
        else
            sampleSuper(2, 2, row, job, &ahead);
        EXPECT_EQ(tracerCounters.nearestHitSearches, 0u);
        EXPECT_EQ(row[6], 4096);
        EXPECT_EQ(row[7], 2048);
        EXPECT_EQ(row[8], 0);
        // Red lowered to 1.0 is level 63; green trunc(63 * 0.5 + 64)
        EXPECT_EQ(cell(2, 2), (std::array<int, 3>{63, 95, 128}));
    }

    // Interpolated: stored as given, drawn as the samples over 65
    tracerCounters = {};
    setInterpolatedPixel(3, 3, row, job, 4096, 4094, 65);
    EXPECT_EQ(tracerCounters.nearestHitSearches, 0u);
    EXPECT_EQ(row[9], 4096);
    EXPECT_EQ(row[10], 4094);
    EXPECT_EQ(row[11], 65);
    EXPECT_EQ(cell(3, 3), (std::array<int, 3>{63, 64 + 62, 128 + 1}));
}

TEST(Intelligent, StopInARefinementPassKeepsTheRowsWrittenSoFar)
{
    TestScene scene;
    buildShowcase(scene);
    ScreenHost full;
    const RenderResult whole = renderPicture(RendererKind::Intelligent, 21, 21, full);
    // The first pass polls 19 rows + 2 per row: stop just after it
    ScreenHost host;
    host.stopAtPoll = 2 * 20 + 4 * 7 + 15 + 3;
    const RenderResult r = renderPicture(RendererKind::Intelligent, 21, 21, host);
    EXPECT_EQ(r.outcome, RenderOutcome::Stopped);
    EXPECT_EQ(r.bytes.size(), whole.bytes.size());
    EXPECT_NE(r.bytes, whole.bytes);
}

TEST(Renderers, SameRenderTwiceGivesTheSameBytes)
{
    for (RendererKind kind : ALL_KINDS) {
        TestScene scene;
        buildShowcase(scene);
        ScreenHost a;
        ScreenHost b;
        const RenderResult first = renderPicture(kind, 24, 18, a);
        const RenderResult second = renderPicture(kind, 24, 18, b);
        EXPECT_EQ(first.bytes, second.bytes) << kindName(kind);
        EXPECT_EQ(a.pixels, b.pixels) << kindName(kind);
    }
}

// Hashes of the 40 x 30 showcase by each renderer. A change here means the
// pictures changed: the arithmetic or its order is not what it was.
TEST(Renderers, GoldenPictures)
{
    struct Case {
        RendererKind kind;
        uint64_t hash;
    } cases[] = {
        {RendererKind::FirstHit, 0x8776ae7507677617ull},
        {RendererKind::Recursive, 0x79efc1c1dfb785c1ull},
        {RendererKind::SuperSample, 0xa8e8fec43ed500fcull},
        {RendererKind::Intelligent, 0x1d731da314bc1afeull},
    };
    for (const Case& c : cases) {
        TestScene scene;
        buildShowcase(scene);
        ScreenHost host;
        const RenderResult r = renderPicture(c.kind, 40, 30, host);
        EXPECT_EQ(fnv1a(r.bytes), c.hash)
            << kindName(c.kind) << ": 0x" << std::hex << fnv1a(r.bytes);
    }
}
