// How the renderers scale with threads: each benchmark scene and the bundled
// sample world, rendered by each renderer on one thread and on many, in
// alternating runs. Reports the CPU time of a run at each count (all threads
// together), rays per second at both counts, the wall time ratio and the
// speed-up, and whether the two pictures are the same bytes.
//   render_threads [--threads N] [--repeat R] [--size W H] [--renderer K]
//                  [--scene NAME]
// N defaults to LUMO_THREADS or the machine's cores, R to 3 (the fastest run
// of each count is reported), the size to 640 x 480. The sample world is read
// from samples/WORLD.WLD of the source tree and compiled in a scratch folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_scenes.h"
#include "platform/core/host_settings.h"
#include "process/fatal.h"
#include "tracer/tracer.h"

namespace {

const char* const RENDERER_NAMES[] = {"first hit", "recursive", "super sample", "intelligent"};

struct Run {
    double wallSeconds;
    double cpuSeconds;
    uint64_t rays;
    std::string picture;
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string readAll(std::FILE* file)
{
    std::fflush(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::string bytes(static_cast<size_t>(size), '\0');
    std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    bytes.resize(got);
    return bytes;
}

Run render(RendererKind kind, int16_t width, int16_t height, int threads)
{
    std::FILE* out = std::tmpfile();
    if (out == nullptr) {
        std::fprintf(stderr, "render_threads: no temporary file\n");
        std::exit(1);
    }
    tracerCounters = {};
    const double cpu = cpuNow();
    const auto start = std::chrono::steady_clock::now();
    renderToFile(kind, width, height, out, threads);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    Run run{wall.count(), cpuNow() - cpu, tracerCounters.nearestHitSearches, readAll(out)};
    std::fclose(out);
    return run;
}

// The fastest of `repeat` runs of each thread count, alternating between them.
void compare(const char* scene, RendererKind kind, int16_t width, int16_t height, int threads,
             int repeat)
{
    Run one{1e300, 0, 0, {}};
    Run many{1e300, 0, 0, {}};
    bool same = true;
    for (int i = 0; i < repeat; ++i) {
        Run a = render(kind, width, height, 1);
        Run b = render(kind, width, height, threads);
        same = same && a.picture == b.picture && (one.picture.empty() || a.picture == one.picture);
        if (a.wallSeconds < one.wallSeconds)
            one = a;
        if (b.wallSeconds < many.wallSeconds)
            many = b;
    }
    std::printf("| %s | %s | %.3f | %.3f | %.2f | %.2f | %.2f | %.1fx | %s |\n", scene,
                RENDERER_NAMES[static_cast<int>(kind)], one.cpuSeconds, many.cpuSeconds,
                one.rays / one.wallSeconds / 1e6, many.rays / many.wallSeconds / 1e6,
                many.wallSeconds / one.wallSeconds, one.wallSeconds / many.wallSeconds,
                same ? "yes" : "NO");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int threads = host::renderThreads();
    int repeat = 3;
    int width = 640;
    int height = 480;
    int onlyRenderer = -1;
    const char* onlyScene = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc)
            onlyRenderer = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            onlyScene = argv[++i];
        else {
            std::fprintf(stderr, "usage: render_threads [--threads N] [--repeat R] [--size W H] "
                                 "[--renderer K] [--scene NAME]\n");
            return 2;
        }
    }
    if (threads < 1 || repeat < 1 || width < 1 || height < 1 || width > 2048 || height > 2048) {
        std::fprintf(stderr, "render_threads: threads and repeats from 1, sizes 1 to 2048\n");
        return 2;
    }
    // Under LUMO's traps, so that a scene ends this program as it would LUMO
    installFatalHandlers();

    std::printf("%d x %d, 1 thread against %d, fastest of %d alternating runs; %ld cores\n\n",
                width, height, threads, repeat,
                static_cast<long>(std::thread::hardware_concurrency()));
    std::printf("| scene | renderer | CPU s, 1 thread | CPU s, %d threads | Mrays/s, 1 thread "
                "| Mrays/s, %d threads | wall time ratio | speed-up | same picture |\n",
                threads, threads);
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const auto w = static_cast<int16_t>(width);
    const auto h = static_cast<int16_t>(height);
    auto renderers = [&](const char* name) {
        for (int r = 0; r < 4; ++r)
            if (onlyRenderer < 0 || onlyRenderer == r)
                compare(name, static_cast<RendererKind>(r), w, h, threads, repeat);
    };
    for (int s = 0; s < BENCH_SCENE_COUNT; ++s) {
        if (onlyScene != nullptr && std::strcmp(onlyScene, BENCH_SCENES[s].name) != 0)
            continue;
        prepareScene(BENCH_SCENES[s], h);
        renderers(BENCH_SCENES[s].name);
    }
    if (onlyScene == nullptr || std::strcmp(onlyScene, "sample") == 0) {
        // The sample world, compiled in a scratch folder of its own
        namespace fs = std::filesystem;
        std::ifstream world(std::string(LUMO_SOURCE_DIR) + "/samples/WORLD.WLD", std::ios::binary);
        std::error_code error;
        const fs::path here = fs::current_path(error);
        const fs::path folder = fs::temp_directory_path(error) / "lumo-render-threads";
        fs::remove_all(folder, error);
        if (world && fs::create_directory(folder, error)) {
            fs::current_path(folder, error);
            std::ofstream("WORLD.WLD", std::ios::binary) << world.rdbuf();
            const bool prepared = !error && prepareWorldFile("WORLD.WLD", h);
            fs::current_path(here, error);
            fs::remove_all(folder, error);
            if (error)
                return 1;
            if (prepared)
                renderers("sample");
        }
    }
    return 0;
}
