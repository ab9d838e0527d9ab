// The GIF writer against giflib on the same 640 x 480 pictures: a shaded
// picture dithered to a 3-3-2 palette, as OKULA saves a rendered picture,
// and noise, the worst case of LZW (the code table fills again and again).
// Both write through the same stdio stream to /dev/null.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include "platform/core/dos_file.h"
#include "viewer/gif_writer.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

// One byte per pixel, row after row from the top, so the pixel at x, y is indices[y * WIDTH + x];
// each byte picks an entry of the palette.
struct Picture {
    std::vector<uint8_t> indices;
    viewer::GifPalette palette{};
};

// Splits the index into bits: 0 to 2 are red, 3 to 5 green, 6 and 7 blue, each stretched to
// 0..255. Index 100 has red 4, green 4 and blue 1, which gives 145, 145, 85. shadedPicture packs
// its pixels in this same layout, so the two must change together.
viewer::GifPalette palette332()
{
    viewer::GifPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<uint8_t>((i & 7) * 255 / 7),
                      static_cast<uint8_t>((i >> 3 & 7) * 255 / 7),
                      static_cast<uint8_t>((i >> 6) * 255 / 3)};
    }
    return palette;
}

// Two shaded spheres over a sky gradient, dithered Floyd-Steinberg fashion to
// 3 bits of red and green and 2 of blue.
Picture shadedPicture()
{
    std::vector<double> rgb(size_t(3) * WIDTH * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            double* p = &rgb[3 * (size_t(y) * WIDTH + x)];
            p[0] = 0.2 + 0.3 * y / HEIGHT;
            p[1] = 0.3 + 0.2 * y / HEIGHT;
            p[2] = 0.9 - 0.4 * y / HEIGHT;
            // Centre x, centre y, radius, and a flag that swaps the strong colour from red to
            // blue. The spheres overlap, and the later one wins there because it overwrites the
            // pixel.
            const double spheres[2][4] = {{220, 260, 150, 0}, {450, 200, 120, 1}};
            for (const auto& s : spheres) {
                double dx = (x - s[0]) / s[2], dy = (y - s[1]) / s[2];
                double r2 = dx * dx + dy * dy;
                if (r2 < 1) {
                    // The root is the height of the unit sphere at this point, so dx, dy and it
                    // form the surface normal; r2 < 1 keeps the root real. The max leaves the side
                    // turned away from the light at the 0.1 base.
                    double light = std::max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * std::sqrt(1 - r2));
                    double highlight = std::pow(light, 30);
                    p[0] = 0.1 + (s[3] ? 0.3 : 0.8) * light + highlight;
                    p[1] = 0.1 + 0.5 * light + highlight;
                    p[2] = 0.1 + (s[3] ? 0.8 : 0.2) * light + highlight;
                }
            }
        }
    }
    Picture picture;
    picture.palette = palette332();
    picture.indices.resize(size_t(WIDTH) * HEIGHT);
    const int levels[3] = {7, 7, 3};
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            double* p = &rgb[3 * (size_t(y) * WIDTH + x)];
            int q[3];
            for (int c = 0; c < 3; ++c) {
                double v = std::clamp(p[c], 0.0, 1.0);
                q[c] = int(v * levels[c] + 0.5);
                // Taken from the unclamped value, so what a highlight has above 1 is passed on
                // too. A red of 0.2 becomes level 1 of 7 and leaves 0.2 - 1/7, about 0.057.
                double error = p[c] - double(q[c]) / levels[c];
                auto spread = [&](int tx, int ty, double weight) {
                    if (tx >= 0 && tx < WIDTH && ty < HEIGHT)
                        rgb[3 * (size_t(ty) * WIDTH + tx) + c] += error * weight;
                };
                // The four weights add up to 1 and reach only pixels this scan has yet to
                // quantise, which is why it must run left to right and top to bottom. Shares that
                // would fall off the picture are dropped.
                spread(x + 1, y, 7.0 / 16);
                spread(x - 1, y + 1, 3.0 / 16);
                spread(x, y + 1, 5.0 / 16);
                spread(x + 1, y + 1, 1.0 / 16);
            }
            picture.indices[size_t(y) * WIDTH + x] = uint8_t(q[0] | q[1] << 3 | q[2] << 6);
        }
    }
    return picture;
}

Picture noisePicture()
{
    Picture picture;
    picture.palette = palette332();
    // The fixed seed gives the same noise on every run, so results can be compared.
    std::mt19937 rng(7);
    picture.indices.resize(size_t(WIDTH) * HEIGHT);
    for (uint8_t& i : picture.indices)
        i = uint8_t(rng());
    return picture;
}

const Picture& pictureFor(int which)
{
    // Both pictures are built on the first call, whichever is asked for, and kept until the
    // program ends. The benchmarks call this before their timed loop, so the building isn't
    // measured.
    static const Picture shaded = shadedPicture();
    static const Picture noise = noisePicture();
    return which == 0 ? shaded : noise;
}

std::FILE* nullFile()
{
    std::FILE* file = dos::openFile("/dev/null", "wb");
    if (!file)
        std::abort();
    return file;
}

void lumoWriter(benchmark::State& state)
{
    const Picture& picture = pictureFor(int(state.range(0)));
    std::FILE* file = nullFile();
    for (auto _ : state) {
        size_t at = 0;
        auto source = [&]() -> int16_t {
            // Indices are 0 to 255, so -1 can't be mistaken for a pixel and marks the end.
            return at < picture.indices.size() ? picture.indices[at++] : -1;
        };
        if (viewer::writeGif(file, source, WIDTH, HEIGHT, 8, picture.palette) !=
            viewer::GifStatus::Ok)
            state.SkipWithError("writeGif failed");
        // Puts the write of the buffered rest inside the measured time of its own frame, as the
        // giflib loop does.
        std::fflush(file);
    }
    std::fclose(file);
    state.counters["frames"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

int toStream(GifFileType* gif, const GifByteType* bytes, int count)
{
    // With an element size of 1, fwrite returns the bytes written, the count giflib compares with
    // what it asked for.
    return int(std::fwrite(bytes, 1, size_t(count), static_cast<std::FILE*>(gif->UserData)));
}

void giflibWriter(benchmark::State& state)
{
    const Picture& picture = pictureFor(int(state.range(0)));
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {picture.palette[i][0], picture.palette[i][1], picture.palette[i][2]};
    std::FILE* file = nullFile();
    // EGifPutLine takes a writable line and may mask its pixels in place, so each row is copied
    // out of the shared constant picture first.
    std::vector<GifPixelType> line(WIDTH);
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = EGifOpen(file, toStream, &error);
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        EGifSetGifVersion(gif, false);
        bool ok = gif && EGifPutScreenDesc(gif, WIDTH, HEIGHT, 8, 0, map) == GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, WIDTH, HEIGHT, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < HEIGHT; ++y) {
            std::copy_n(&picture.indices[size_t(y) * WIDTH], WIDTH, line.begin());
            ok = EGifPutLine(gif, line.data(), WIDTH) == GIF_OK;
        }
        ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
        // giflib keeps its own copy of the colour map, so this one is still ours to free.
        GifFreeMapObject(map);
        if (!ok)
            state.SkipWithError("giflib failed");
        std::fflush(file);
    }
    std::fclose(file);
    state.counters["frames"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(lumoWriter)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(giflibWriter)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
