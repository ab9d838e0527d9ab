// Renders a benchmark scene and writes it as a PNG file for a person to look
// at (and, when asked, as the TraceImage file itself):
//   render_sample OUT.png [SCENE [RENDERER [WIDTH HEIGHT [OUT.bin]]]]
// SCENE is a benchmark scene name or the path of a world file, RENDERER 0 to
// 3 in the renderers' order. It traces on LUMO_THREADS threads, as LUMO does
// (the picture is the same at any count).
// Samples are shown linearly, full intensity (4096) as 255, brighter clipped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "bench_scenes.h"
#include "platform/core/dos_file.h"
#include "platform/core/host_settings.h"
#include "process/fatal.h"
#include "traceimage/trace_image.h"

namespace {

bool writePng(const char* path, int width, int height, const std::vector<uint8_t>& rgb)
{
    std::FILE* out = dos::openFile(path, "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgb[3 * static_cast<size_t>(width) * y]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_sample OUT.png [SCENE [RENDERER [W H [OUT.bin]]]]\n");
        return 2;
    }
    const char* sceneName = argc > 2 ? argv[2] : "glass";
    const int renderer = argc > 3 ? std::atoi(argv[3]) : 2;
    const int width = argc > 5 ? std::atoi(argv[4]) : 320;
    const int height = argc > 5 ? std::atoi(argv[5]) : 240;
    if (renderer < 0 || renderer > 3 || width < 1 || height < 1 || width > 2048 || height > 2048) {
        std::fprintf(stderr, "render_sample: renderer 0 to 3, sizes 1 to 2048\n");
        return 2;
    }
    // The arithmetic runs under LUMO's traps, so that a scene that would end
    // the program ends this one the same way
    installFatalHandlers();
    const BenchScene* scene = nullptr;
    for (int s = 0; s < BENCH_SCENE_COUNT; ++s)
        if (std::strcmp(BENCH_SCENES[s].name, sceneName) == 0)
            scene = &BENCH_SCENES[s];
    if (scene != nullptr) {
        prepareScene(*scene, static_cast<int16_t>(height));
    } else if (std::FILE* world = dos::openFile(sceneName, "rb")) {
        std::fclose(world);
        if (!prepareWorldFile(sceneName, static_cast<int16_t>(height)))
            return 1;
    } else {
        std::fprintf(stderr, "render_sample: no scene or world file %s\n", sceneName);
        return 2;
    }

    std::FILE* picture = argc > 6 ? dos::openFile(argv[6], "w+b") : std::tmpfile();
    if (picture == nullptr) {
        std::fprintf(stderr, "render_sample: cannot open the picture file\n");
        return 1;
    }
    renderToFile(static_cast<RendererKind>(renderer), static_cast<int16_t>(width),
                 static_cast<int16_t>(height), picture, host::renderThreads());

    // Read the rows back and turn them into 8-bit RGB
    RowBuffer samples(3 * static_cast<size_t>(width) * height);
    std::fseek(picture, TRACE_IMAGE_HEADER_BYTES, SEEK_SET);
    const bool complete = readSamples(picture, samples.data(), samples.size()) == samples.size();
    std::fclose(picture);
    if (!complete) {
        std::fprintf(stderr, "render_sample: the picture file is short\n");
        return 1;
    }
    std::vector<uint8_t> rgb(samples.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        const unsigned sample = samples[i];
        rgb[i] = static_cast<uint8_t>(sample >= PIXEL_SCALE ? 255 : sample * 255 / PIXEL_SCALE);
    }
    if (!writePng(argv[1], width, height, rgb)) {
        std::fprintf(stderr, "render_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
