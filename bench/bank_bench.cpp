// The bank switch under the renderers' heaviest use of it: the dithered
// preview cells of a 640 x 480 render on a 640 x 480 screen. Each cell reads
// and writes its own pixels and those of the next cell row, which near a bank
// end lies in the other bank. Reported per preview: the remaps of the window
// (each a system call) and the page faults of the process.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "platform/video/video_memory.h"
#include "platform/video/video_services.h"
#include "tracer/preview.h"

namespace {

constexpr int16_t RENDER_WIDTH = 640, RENDER_HEIGHT = 480;

class ScreenSurface : public PreviewSurface {
public:
    uint8_t getPixel(int16_t x, int16_t y) override
    {
        return static_cast<uint8_t>(::getPixel(x, y));
    }
    void putPixel(int16_t x, int16_t y, uint8_t colour) override { ::putPixel(x, y, colour); }
};

// The page faults of the process so far, minor and major, from the kernel's
// status line of the process: the fields after the program's name in
// parentheses are state, ppid, pgrp, session, tty, tpgid, flags, minflt,
// cminflt, majflt.
long minorFaults()
{
    std::ifstream in("/proc/self/stat");
    const std::string line(std::istreambuf_iterator<char>(in), {});
    const size_t name = line.rfind(')');
    if (name == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(name + 1));
    std::string skipped;
    for (int i = 0; i < 7; ++i)
        fields >> skipped;
    long minor = 0, childMinor = 0, major = 0;
    fields >> minor >> childMinor >> major;
    return minor + major;
}

// A smooth colour that leaves a quantisation error in every cell.
Vector3 cellColour(int x, int y)
{
    return {0.37 + 0.5 * x / RENDER_WIDTH, 0.21 + 0.6 * y / RENDER_HEIGHT,
            0.83 - 0.4 * (x + y) / (RENDER_WIDTH + RENDER_HEIGHT)};
}

void ditheredPreview(benchmark::State& state, ChipType chip, int16_t mode)
{
    setenv("LUMO_DISPLAY", "headless", 1);
    pc::installVideoCard(chip);
    setGraphicsMode(chip, mode);
    const PreviewGeometry g =
        previewGeometry(RENDER_WIDTH, RENDER_HEIGHT, screenWidth, screenHeight);
    ScreenSurface surface;
    const pc::VideoMemory& memory = pc::VideoMemory::instance();
    const uint64_t remapsBefore = memory.remapCount();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        clearViewport();
        for (int y = 0; y < RENDER_HEIGHT; y += g.step) {
            for (int x = 0; x < RENDER_WIDTH; x += g.step)
                drawTracedCell(surface, g, x, y, cellColour(x, y), true);
        }
    }
    using benchmark::Counter;
    state.counters["cells"] =
        Counter(double(g.drawnAcross) * g.drawnDown, Counter::kIsIterationInvariantRate);
    state.counters["remaps"] =
        Counter(double(memory.remapCount() - remapsBefore), Counter::kAvgIterations);
    state.counters["faults"] =
        Counter(double(minorFaults() - faultsBefore), Counter::kAvgIterations);
    restoreTextMode();
}

// Every chip family with a 640 x 480 mode of its own, and VESA.
const bool registered = [] {
    const struct {
        const char* name;
        ChipType chip;
        int16_t mode;
    } screens[] = {
        {"VESA", CHIP_VESA, 0x101},      {"ATI", CHIP_ATI, 0x62},
        {"ET4000", CHIP_TSENG4, 0x2E},   {"Trident", CHIP_TRIDENT, 0x5D},
        {"Video7", CHIP_VIDEO7, 0x67},   {"Paradise", CHIP_PARADISE, 0x5F},
        {"Ahead A", CHIP_AHEAD_A, 0x61}, {"Chips", CHIP_CHIPS, 0x79},
    };
    for (const auto& s : screens) {
        benchmark::RegisterBenchmark((std::string("dithered_preview/") + s.name).c_str(),
                                     ditheredPreview, s.chip, s.mode)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
