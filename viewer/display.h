#pragma once
// The display methods of OKULA: true colour in the 24-bit modes, and in the
// 256-colour modes RGB cells from the colour ramps (plain or with error
// diffusion) or a 3-3-2 palette with Floyd-Steinberg diffusion (at single or
// double size). Each method also fills the palette a saved GIF carries.

#include <cstdint>

#include "traceimage/trace_image_reader.h"
#include "viewer/gif_writer.h"
#include "viewer/viewer_screen.h"

namespace viewer {

enum DisplayMethod : int16_t {
    DISPLAY_PLAIN = 0,
    DISPLAY_DITHER = 1,
    DISPLAY_8BIT = 2,
    DISPLAY_8BIT2 = 3,
};

// The VESA direct-colour modes with three bytes per pixel.
constexpr int16_t MODE_VESA_320_24BIT = 0x10F;
constexpr int16_t MODE_VESA_640_24BIT = 0x112;

bool isTrueColourMode(int16_t mode);

// The picture as read from the header, with D = S + 1 for the largest
// sample S of the file.
enum class RampDiffusion { Off, ToNeighbourCells };
enum class PixelSize { Single, Double };

struct PictureScale {
    int width = 0;
    int height = 0;
    uint32_t divisor = 1;    // D
    bool readFailed = false; // a read error, not the end of the file, cut it short
};

// Loads the 3-3-2 palette into the DAC and `gifPalette`.
void setPalette332(ViewerScreen& screen, GifPalette& gifPalette);

// Sets DAC entry 255 to white and fills `gifPalette` with the colour ramps.
void setRampGifPalette(ViewerScreen& screen, GifPalette& gifPalette);

// Each method reads the pixels from `reader` row after row and stops at the
// first incomplete pixel; what was drawn stays.
void showTrueColour(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture);
void showRgbCells(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
                  RampDiffusion diffusion, GifPalette& gifPalette);
void show332(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
             PixelSize size, GifPalette& gifPalette);

// The method for `mode` and `method` (the caller has refused display methods
// in the 24-bit modes). A picture without pixels shows nothing.
void showPicture(ViewerScreen& screen, TraceImageReader& reader, const PictureScale& picture,
                 int16_t mode, int16_t method, GifPalette& gifPalette);

// Reads the TraceImage in `file` from its start: the header (a file too
// short for one holds no picture), the largest sample, then the picture
// with showPicture. Returns the size and scale.
PictureScale showTraceImage(ViewerScreen& screen, std::FILE* file, int16_t mode, int16_t method,
                            GifPalette& gifPalette);

} // namespace viewer
