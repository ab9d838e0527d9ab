// Renders each benchmark scene with each renderer at 320 x 240 and
// 640 x 480, and reports pixels and rays per second.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_scenes.h"
#include "tracer/tracer.h"

namespace {

const struct {
    RendererKind kind;
    const char* name;
} RENDERERS[] = {
    {RendererKind::FirstHit, "first_hit"},
    {RendererKind::Recursive, "recursive"},
    {RendererKind::SuperSample, "super_sample"},
    {RendererKind::Intelligent, "intelligent"},
};

// The scene is compiled before the timed loop, so only rendering and its temporary file are
// measured. The library may call this several times while it settles on an iteration count, and
// each call prepares the scene afresh.
void renderScene(benchmark::State& state, const BenchScene* scene, RendererKind kind)
{
    const auto width = static_cast<int16_t>(state.range(0));
    const auto height = static_cast<int16_t>(state.range(1));
    prepareScene(*scene, height);
    // Zeroed after the scene is ready, then summed over all iterations, which is why the ray
    // counts below are plain rates while the pixels, counted for one picture, are iteration
    // invariant.
    tracerCounters = {};
    for (auto _ : state) {
        std::FILE* out = std::tmpfile();
        renderToFile(kind, width, height, out);
        std::fclose(out);
    }
    using benchmark::Counter;
    state.counters["pixels"] =
        Counter(static_cast<double>(width) * height, Counter::kIsIterationInvariantRate);
    state.counters["rays"] =
        Counter(static_cast<double>(tracerCounters.nearestHitSearches), Counter::kIsRate);
    state.counters["shadow_rays"] =
        Counter(static_cast<double>(tracerCounters.shadowSearches), Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    // Registration has to come before the run. Four scenes, four renderers and two sizes make 32
    // benchmarks, with names that begin like glass/first_hit.
    for (int s = 0; s < BENCH_SCENE_COUNT; ++s) {
        for (const auto& r : RENDERERS) {
            const std::string name = std::string(BENCH_SCENES[s].name) + "/" + r.name;
            benchmark::RegisterBenchmark(name.c_str(), renderScene, &BENCH_SCENES[s], r.kind)
                ->Args({320, 240})
                ->Args({640, 480})
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
