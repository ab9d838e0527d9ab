/*
 * Saves the displayed picture by letting writeGif pull palette indices one at a time from a
 * ScreenPixelSource. Empty sizes and name clashes return before a file is opened. Only an Ok
 * status from writeGif leads to commit.
 */
#include "viewer/gif_save.h"

#include <cstdio>

#include "platform/core/dos_file.h"
#include "platform/core/safe_file.h"

namespace viewer {

std::string gifOutputName(std::string_view imageName)
{
    return dos::outputName(imageName, ".GIF");
}

int16_t ScreenPixelSource::nextGifPixel()
{
    if (y >= gifHeight)
        return -1;
    // Must be read before the marks below: at width 1 both of them paint over this very pixel.
    int16_t value = int16_t(screen.getPixel(x, y));
    ++x;
    if (x == gifWidth) {
        screen.putPixel(x - 1, y, 255);
        screen.putPixel(0, y, 255);
        x = 0;
        ++y;
    }
    return value;
}

GifSaveResult saveScreenAsGif(ViewerScreen& screen, std::string_view imageName, int width,
                              int height, const GifPalette& gifPalette, std::string& gifName)
{
    // Filled in ahead of the checks, so the caller has the name whatever the result.
    gifName = gifOutputName(imageName);
    if (width <= 0 || height <= 0)
        return GifSaveResult::EmptyPicture;
    // An image called PIC.GIF gives PIC.GIF again and stops here.
    if (dos::sameFile(gifName, imageName))
        return GifSaveResult::WouldOverwriteImage;

    dos::SafeFile file;
    if (!file.open(gifName))
        return GifSaveResult::CannotCreate;
    ScreenPixelSource source(screen, width, height);
    GifStatus status = writeGif(
        file.file(), [&] { return source.nextGifPixel(); }, width, height, 8, gifPalette);
    if (status != GifStatus::Ok) {
        file.abandon();
        return GifSaveResult::WriteFailed;
    }
    if (!file.commit())
        return GifSaveResult::WriteFailed;
    return GifSaveResult::Saved;
}

} // namespace viewer
