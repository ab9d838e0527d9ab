// PIXTOR's conversion of a 1280 x 960 picture file into a BMP file, as the
// program does it: the file read, every sample scaled, the BMP written, the
// progress shown (to /dev/null here).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <fcntl.h>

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

// Standard output goes to /dev/null while it lives.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

void convertPicture(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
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
    {
        QuietStdout quiet;
        for (auto _ : state) {
            if (converters::convertBinToBmp(2, argv) != 0)
                state.SkipWithError("conversion failed");
        }
    }
    fs::current_path(home);
    fs::remove_all(folder);
    state.counters["pixels"] =
        benchmark::Counter(double(width) * height, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(convertPicture)->Args({1280, 960})->Args({320, 240})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
