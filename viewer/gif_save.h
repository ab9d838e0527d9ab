#pragma once
// Saving what OKULA shows as a GIF file: the output name, the screen as a
// pixel source (marking each finished row on the screen) and the save.

#include <string>
#include <string_view>

#include "viewer/gif_writer.h"
#include "viewer/viewer_screen.h"

namespace viewer {

// The image name with everything from the first '.' of its last component
// replaced by ".GIF" ('/' and '\' both separate components).
std::string gifOutputName(std::string_view imageName);

// Delivers the screen area (0, 0)-(width - 1, height - 1) row after row.
// After each row both of its end pixels are painted with index 255 as a
// progress mark; the row has been read by then, so the marks stay out of
// the file.
class ScreenPixelSource {
public:
    ScreenPixelSource(ViewerScreen& screen, int width, int height)
        : screen(screen), gifWidth(width), gifHeight(height)
    {
    }

    // The next palette index, or -1 after the last pixel.
    int16_t nextGifPixel();

private:
    ViewerScreen& screen;
    int gifWidth;
    int gifHeight;
    int x = 0;
    int y = 0;
};

enum class GifSaveResult {
    Saved,
    EmptyPicture,        // no pixels: no file is written
    WouldOverwriteImage, // the output name is the picture being shown
    CannotCreate,
    WriteFailed, // the earlier file, if any, is left as it was
};

// Writes the screen area (0, 0)-(width - 1, height - 1) as an 8-bit GIF
// with `gifPalette`; `gifName` receives the output name. The file replaces
// an earlier one of that name only when it was written whole.
GifSaveResult saveScreenAsGif(ViewerScreen& screen, std::string_view imageName, int width,
                              int height, const GifPalette& gifPalette, std::string& gifName);

} // namespace viewer
