// PIXTOR's conversion of a 1280 x 960 picture file into a BMP file, as the
// program does it: the file read, every sample scaled, the BMP written, the
// progress shown (to /dev/null here; the results go to standard error). Into a
// new BMP file, and over the BMP file of the run before.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "converters/bin_to_bmp.h"

namespace fs = std::filesystem;

namespace {

// Samples of a rendered picture's range (full intensity 4096), a smooth part
// and a noisy part, from a fixed sequence.
std::string tracePicture(int width, int height)
{
    std::string bytes;
    bytes.reserve(4 + size_t(6) * width * height);
    auto word = [&](uint32_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8 & 0xFF);
    };
    word(uint32_t(width));
    word(uint32_t(height));
    uint32_t state = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            word(uint32_t(x * 4096 / width));
            word(uint32_t(y * 4096 / height));
            word((state >> 8) % 4097);
        }
    }
    return bytes;
}

void convertPicture(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    // 1: the BMP of the previous run is there and gets replaced; 0: a new one.
    const bool replacing = state.range(2) != 0;
    char pattern[] = "/tmp/pixtor_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no work folder");
        return;
    }
    const fs::path folder = pattern;
    std::ofstream(folder / "PIC.BIN", std::ios::binary) << tracePicture(width, height);
    const fs::path home = fs::current_path();
    fs::current_path(folder);
    char program[] = "pixtor", name[] = "pic";
    char* argv[] = {program, name, nullptr};
    for (auto _ : state) {
        if (!replacing) {
            state.PauseTiming();
            fs::remove(folder / "PIC.BMP");
            state.ResumeTiming();
        }
        if (converters::convertBinToBmp(2, argv) != 0)
            state.SkipWithError("conversion failed");
    }
    fs::current_path(home);
    fs::remove_all(folder);
    state.counters["pixels"] =
        benchmark::Counter(double(width) * height, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(convertPicture)
    ->ArgNames({"width", "height", "replacing"})
    ->Args({1280, 960, 0})
    ->Args({1280, 960, 1})
    ->Args({320, 240, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // PIXTOR writes its banner and progress to standard output, which goes
    // to /dev/null for the whole run; the results are shown on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
