// Renders traced on worker threads come out as on one thread: the same file
// bytes, the same preview cells, the same polls of the status window, also
// when the render is stopped; a fault in a worker ends the program with the
// one-thread message and status after the same rows; workers read the noise
// lattice without calling the expanded-memory manager.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/checked_math.h"
#include "platform/core/dos_file.h"
#include "platform/core/ems_manager.h"
#include "scene/noise.h"
#include "scene/primitive_base.h"
#include "scene/solid_texture.h"
#include "scene/sphere.h"
#include "test_scene.h"
#include "tests/support/fault_free.h"
#include "tests/support/faults.h"
#include "tests/support/temp_folder.h"
#include "tracer/camera.h"
#include "tracer/render_work.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

namespace {

constexpr int THREAD_COUNTS[] = {2, 3, 8};

// What one render left: the file, the screen and how often it polled.
struct Rendered {
    RenderResult result;
    std::vector<uint8_t> screen;
    long polls;
};

Rendered render(RendererKind kind, int16_t width, int16_t height, int threads, long stopAtPoll = -1)
{
    ScreenHost host;
    host.stopAtPoll = stopAtPoll;
    RenderResult r = renderPicture(kind, width, height, host, true, threads);
    return {r, host.pixels, host.polls};
}

void expectSame(const Rendered& one, const Rendered& many, const std::string& what)
{
    EXPECT_EQ(one.result.bytes, many.result.bytes) << what;
    EXPECT_EQ(one.result.outcome, many.result.outcome) << what;
    EXPECT_TRUE(one.screen == many.screen) << what << ": the preview differs";
    EXPECT_EQ(one.polls, many.polls) << what;
}

TEST(ThreadedRender, EveryRendererGivesTheOneThreadPictureScreenAndPolls)
{
    // An odd size leaves the intelligent renderer pixels to fill
    const int sizes[][2] = {{40, 30}, {37, 23}};
    for (RendererKind kind : ALL_KINDS) {
        for (const auto& size : sizes) {
            TestScene scene;
            buildShowcase(scene);
            const auto w = static_cast<int16_t>(size[0]);
            const auto h = static_cast<int16_t>(size[1]);
            const Rendered one = render(kind, w, h, 1);
            for (int threads : THREAD_COUNTS)
                expectSame(one, render(kind, w, h, threads),
                           std::string(kindName(kind)) + " " + std::to_string(size[0]) + "x" +
                               std::to_string(size[1]) + " at " + std::to_string(threads) +
                               " threads");
        }
    }
}

TEST(ThreadedRender, AStopLeavesTheSameFileAndScreenAsOnOneThread)
{
    for (RendererKind kind : ALL_KINDS) {
        TestScene scene;
        buildShowcase(scene);
        const long total = render(kind, 40, 30, 1).polls;
        // At the first poll, in the middle of a row, at a row's end, in the
        // intelligent renderer's refinement passes, and at the last poll
        for (long stop : {1L, 57L, 80L, total / 2, total - 1, total}) {
            const Rendered one = render(kind, 40, 30, 1, stop);
            ASSERT_EQ(one.result.outcome, RenderOutcome::Stopped) << kindName(kind) << stop;
            expectSame(one, render(kind, 40, 30, 4, stop),
                       std::string(kindName(kind)) + ", stopped at poll " + std::to_string(stop));
        }
    }
}

TEST(ThreadedRender, TheTracerCountersAddUpTheWorkersRays)
{
    TestScene scene;
    buildShowcase(scene);
    tracerCounters = {};
    render(RendererKind::Recursive, 40, 30, 1);
    const TracerCounters one = tracerCounters;
    tracerCounters = {};
    render(RendererKind::Recursive, 40, 30, 4);
    EXPECT_EQ(tracerCounters.nearestHitSearches, one.nearestHitSearches);
    EXPECT_EQ(tracerCounters.shadowSearches, one.shadowSearches);
}

// A test object that faults for the rays that go down steeply enough: the
// lower rows of a picture. The fault is a floating-point division by zero,
// a maths-library domain error, or an underflow the maths library reports
// and goes on from.
class Tripwire : public Base {
public:
    enum class Fault { DivideByZero, Domain, Underflow };
    Tripwire(Fault fault, double below)
        : Base({0, 0, 0}, {255, 255, 255}), fault(fault), below(below)
    {
    }
    int16_t intersect(const IntersectRay& ray, double&, double&, Vector3&, Vector3&) override
    {
        if (ray.direction.y < below) {
            switch (fault) {
            case Fault::DivideByZero:
                faults::divideByZero();
                break;
            case Fault::Domain:
                faults::sink = runtime::checkedSqrt(-ray.direction.y - 2.0);
                break;
            case Fault::Underflow:
                faults::sink = runtime::checkedPow(1e-200 * -ray.direction.y, 2.0);
                break;
            }
        }
        return 0;
    }

private:
    Fault fault;
    double below;
};

// Renders in a child with LUMO's handlers: the file is written to `path`,
// and the screen is written after it, to `path`.screen, as the program
// ends, however it ends.
ChildResult renderInChild(RendererKind kind, Tripwire::Fault fault, int threads,
                          const std::string& path)
{
    return runInChild([&] {
        installFatalHandlers();
        TestScene scene;
        buildShowcase(scene);
        scene.add<Tripwire>(fault, -0.2);
        static ScreenHost host;
        static std::string screenPath;
        screenPath = path + ".screen";
        std::atexit([] {
            std::ofstream(screenPath, std::ios::binary)
                .write(reinterpret_cast<const char*>(host.pixels.data()),
                       static_cast<std::streamsize>(host.pixels.size()));
        });
        std::FILE* out = dos::openFile(path.c_str(), "w+b");
        TraceImageFile file(out);
        file.writeHeader(40, 30);
        const RenderJob job{40, 30, file, host, previewGeometry(40, 30, 640, 480), true, threads};
        computeRows(kind, job);
        std::fclose(out);
        std::exit(0);
    });
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ThreadedRender, AFaultInAWorkerEndsTheProgramAsOnOneThread)
{
    TempFolder folder("threaded_faults");
    const struct {
        Tripwire::Fault fault;
        int status;
    } cases[] = {
        {Tripwire::Fault::DivideByZero, 1},
        {Tripwire::Fault::Domain, 2},
        {Tripwire::Fault::Underflow, 0},
    };
    for (const auto& c : cases) {
        for (RendererKind kind : ALL_KINDS) {
            const std::string what = std::string(kindName(kind)) + ", fault " +
                                     std::to_string(static_cast<int>(c.fault));
            const std::string onePath = folder.file("one.bin");
            const std::string manyPath = folder.file("many.bin");
            const ChildResult one = renderInChild(kind, c.fault, 1, onePath);
            const ChildResult many = renderInChild(kind, c.fault, 4, manyPath);
            EXPECT_TRUE(one.exited && one.exitCode == c.status) << what << ": " << one.exitCode;
            EXPECT_TRUE(many.exited && many.exitCode == c.status)
                << what << ": status " << many.exitCode << ", signal " << many.signal;
            EXPECT_EQ(contents(onePath), contents(manyPath)) << what << ": the rows written";
            EXPECT_EQ(contents(onePath + ".screen"), contents(manyPath + ".screen"))
                << what << ": the screen";
            // The faults come in the lower rows: some rows, not all, were written
            if (c.status != 0) {
                EXPECT_LT(contents(onePath).size(), 4u + 6 * 40 * 30) << what;
            }
        }
    }
}

TEST(ThreadedRender, WorkersReadTheNoiseLatticeWithoutTheExpandedMemoryManager)
{
    RenderLattice lattice;
    {
        TestScene scene;
        buildShowcase(scene);
        SolidTexture marble(bytes(250, 240, 230), bytes(60, 50, 90), 0.7, 0.6, 1.5, TEXTURE_PLANES);
        SolidTexture noise(bytes(255, 255, 255), bytes(0, 0, 0), 0.4);
        sceneRoot->objects->texture = &marble;           // the floor
        sceneRoot->objects->boundNext->texture = &noise; // the mirror ball
        for (RendererKind kind : ALL_KINDS) {
            // The colours the textures give, read through the page frame
            const Vector3 direct = marble.colourAt({0.3, -1.0, 0.7});
            emm::resetCounters();
            const Rendered one = render(kind, 40, 30, 1);
            emm::resetCounters();
            const Rendered many = render(kind, 40, 30, 4);
            // The lattice's four pages, mapped once for the copy
            EXPECT_EQ(emm::callCount(emm::EmsFunction::Map), 4) << kindName(kind);
            expectSame(one, many, std::string(kindName(kind)) + " with textures");
            // After the render the lattice is read through the frame again
            emm::resetCounters();
            const Vector3 after = marble.colourAt({0.3, -1.0, 0.7});
            EXPECT_GT(emm::callCount(emm::EmsFunction::Map), 0);
            EXPECT_TRUE(after.x == direct.x && after.y == direct.y && after.z == direct.z);
        }
    }
}

} // namespace
