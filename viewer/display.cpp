#include "viewer/display.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/svga.h"

namespace viewer {
namespace {

// The 16-bit samples scale to at most 4095 before they become indices.
constexpr int32_t SAMPLE_CEILING = 4095;

int32_t scaleSample(uint32_t sample, uint32_t k)
{
    return int32_t(sample * 4096u / k);
}

} // namespace

bool isTrueColourMode(int16_t mode)
{
    return mode == MODE_VESA_320_24BIT || mode == MODE_VESA_640_24BIT;
}

void setPalette332(ViewerScreen& screen, GifPalette& gifPalette)
{
    for (int i = 0; i < 256; ++i) {
        int r = i & 7, g = (i / 8) & 7, b = (i / 64) & 3;
        screen.setPaletteEntry(i, 9 * r, 9 * g, 21 * b);
        gifPalette[i] = {uint8_t(36 * r), uint8_t(36 * g), uint8_t(84 * b)};
    }
}

void setRampGifPalette(ViewerScreen& screen, GifPalette& gifPalette)
{
    screen.setPaletteEntry(255, 63, 63, 63);
    gifPalette = {};
    for (int i = 0; i < 64; ++i) {
        gifPalette[i][0] = uint8_t(4 * i);
        gifPalette[64 + i][1] = uint8_t(4 * i);
        gifPalette[128 + i][2] = uint8_t(4 * i);
    }
}

void showTrueColour(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture)
{
    const uint32_t d = picture.divisor;
    TraceSamples samples;
    for (int i = 0; i < picture.height; ++i) {
        for (int j = 0; j < picture.width; ++j) {
            if (!reader.readPixel(samples))
                return;
            if (i >= screen.screenHeight() || j >= screen.screenWidth())
                continue;
            // Rows of these modes are 2048 bytes, so a row never crosses a
            // bank: select the row's bank and write B, G, R at row + 3x.
            const RowEntry entry = screen.rowEntry(i);
            uint32_t offset = rowOffset(entry) + 3u * uint32_t(j);
            if (offset + 2 > 0xFFFF)
                continue;
            screen.setBank(rowBank(entry));
            uint8_t* window = screen.videoWindow();
            window[offset] = uint8_t(samples[2] * 256u / d);
            window[offset + 1] = uint8_t(samples[1] * 256u / d);
            window[offset + 2] = uint8_t(samples[0] * 256u / d);
        }
    }
}

void showRgbCells(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
                  RampDiffusion diffusion, GifPalette& gifPalette)
{
    const int w = picture.width, h = picture.height;
    const uint32_t k = picture.divisor * 64u / 63u;
    screen.setRgbRampPalette();
    setRampGifPalette(screen, gifPalette);

    // Adds an error share to the index on the screen; the dithered method
    // keeps its errors there until the cell is drawn.
    auto addToScreen = [&](int x, int y, int32_t share) {
        screen.putPixel(x, y, screen.getPixel(x, y) + share);
    };

    TraceSamples samples;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (!reader.readPixel(samples))
                return;
            // The cell's sub-pixels: red, green, blue.
            const int xs[3] = {2 * j, 2 * j + 1, 2 * j};
            const int ys[3] = {2 * i, 2 * i, 2 * i + 1};
            int32_t v[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = scaleSample(samples[c], k) + screen.getPixel(xs[c], ys[c]);
                if (diffusion == RampDiffusion::Off)
                    continue;
                // Spread the remainder to the same sub-pixel of the cells
                // right, lower right, below and lower left.
                int32_t r = v[c] % 64;
                if (j < w - 1)
                    addToScreen(xs[c] + 2, ys[c], r * 7 / 16);
                if (j < w - 1 && i < h - 1)
                    addToScreen(xs[c] + 2, ys[c] + 2, r * 3 / 16);
                if (i < h - 1)
                    addToScreen(xs[c], ys[c] + 2, r * 5 / 16);
                if (i < h - 1 && j > 0)
                    addToScreen(xs[c] - 2, ys[c] + 2, r / 16);
            }
            for (int32_t& value : v)
                value = std::min(value, SAMPLE_CEILING);
            screen.putPixel(xs[0], ys[0], v[0] / 64);
            screen.putPixel(xs[1], ys[1], v[1] == 0 ? 0 : v[1] / 64 + 64);
            screen.putPixel(xs[2], ys[2], v[2] == 0 ? 0 : v[2] / 64 + 128);
        }
    }
}

void show332(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
             PixelSize size, GifPalette& gifPalette)
{
    const int scale = size == PixelSize::Double ? 2 : 1;
    const int rowWidth = scale * picture.width;
    const int rows = scale * picture.height;
    const uint32_t k = picture.divisor * 16u / 15u;
    setPalette332(screen, gifPalette);

    // Error rows per channel: the current screen row and the next one. The
    // entry past the last pixel only takes the spill over the right edge.
    std::vector<int32_t> current[3], next[3];
    for (int c = 0; c < 3; ++c) {
        current[c].assign(size_t(rowWidth) + 2, 0);
        next[c].assign(size_t(rowWidth) + 2, 0);
    }

    TraceSamples samples;
    int64_t rowStart = 0;
    for (int y = 0; y < rows; ++y) {
        for (int c = 0; c < 3; ++c) {
            std::swap(current[c], next[c]);
            std::fill(next[c].begin(), next[c].end(), 0);
        }
        // At double size every image row is read twice, once per screen row.
        if (y % scale == 0)
            rowStart = reader.position();
        else
            reader.seek(rowStart);

        for (int x = 0; x < rowWidth; ++x) {
            if (x % scale == 0 && !reader.readPixel(samples))
                return;
            int32_t v[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = scaleSample(samples[c], k) + current[c][x];
                // Red and green keep 3 bits, blue 2: the remainder below
                // one step is diffused Floyd-Steinberg fashion.
                int32_t r = v[c] % (c == 2 ? 1024 : 512);
                current[c][x + 1] += r * 7 / 16;
                next[c][x + 1] += r / 16;
                next[c][x] += r * 5 / 16;
                if (x >= 1)
                    next[c][x - 1] += r * 3 / 16;
            }
            for (int32_t& value : v)
                value = std::min(value, SAMPLE_CEILING);
            screen.putPixel(x, y, v[0] / 512 + 8 * (v[1] / 512) + 64 * (v[2] / 1024));
        }
    }
}

void showPicture(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
                 int16_t mode, int16_t method, GifPalette& gifPalette)
{
    if (picture.width <= 0 || picture.height <= 0)
        return;
    if (isTrueColourMode(mode)) {
        showTrueColour(screen, reader, picture);
        return;
    }
    switch (method) {
    case DISPLAY_DITHER:
        showRgbCells(screen, reader, picture, RampDiffusion::ToNeighbourCells, gifPalette);
        break;
    case DISPLAY_8BIT:
        show332(screen, reader, picture, PixelSize::Single, gifPalette);
        break;
    case DISPLAY_8BIT2:
        show332(screen, reader, picture, PixelSize::Double, gifPalette);
        break;
    default:
        showRgbCells(screen, reader, picture, RampDiffusion::Off, gifPalette);
        break;
    }
}

PictureScale showTraceImage(ViewerScreen& screen, std::FILE* file, int16_t mode, int16_t method,
                            GifPalette& gifPalette)
{
    TraceImageReader reader(file);
    PictureScale picture;
    if (!reader.readHeader(picture.width, picture.height))
        picture.width = picture.height = 0;
    // D in 32 bits: a largest sample of 65535 gives 65536, not 0. A read
    // error ends the scan; the samples before it count.
    picture.divisor = uint32_t{reader.scanSamples().largest} + 1;
    showPicture(screen, reader, picture, mode, method, gifPalette);
    picture.readFailed = reader.failed();
    return picture;
}

} // namespace viewer
