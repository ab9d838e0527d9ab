/*
 * Takes one run from parsed options to an exit status. The options give the file name, the mode
 * and the display method; drawing yields the picture's size and read status, and the same palette
 * object goes to the drawing call and then to the GIF save. Once graphics mode is set, each way
 * out restores text mode before it prints.
 */
#include "viewer/viewer_main.h"

#include <cstdio>
#include <memory>

#include "platform/core/dos_file.h"
#include "viewer/command_line.h"
#include "viewer/display.h"
#include "viewer/gif_save.h"

namespace viewer {
namespace {

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed open never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openImage(const std::string& name)
{
    return FileHandle(dos::openRegularFile(name));
}

void reportSave(GifSaveResult result, const std::string& gifName, std::ostream& out)
{
    switch (result) {
    case GifSaveResult::Saved:
        break;
    case GifSaveResult::EmptyPicture:
        out << "\n The picture is empty; no GIF file written.\n";
        break;
    case GifSaveResult::WouldOverwriteImage:
        out << "\n " << gifName << " is the picture shown; it is not overwritten.\n";
        break;
    case GifSaveResult::CannotCreate:
        out << "\n Unable to create file " << gifName << ".\n";
        break;
    case GifSaveResult::WriteFailed:
        out << "\n Unable to write file " << gifName << ".\n";
        break;
    }
}

} // namespace

std::string imageFileName(std::string_view argument)
{
    std::string name(argument);
    // Only the last component counts, so a dot in a directory name does not stop the suffix: "PIC"
    // becomes "PIC.BIN", while "PIC." stays as it is.
    if (dos::lastPart(argument).find('.') == std::string::npos)
        name += ".BIN";
    return name;
}

int viewerMain(int argc, const char* const* argv, ViewerScreen& screen, const KeyReader& readKey,
               std::ostream& out)
{
    ViewerOptions options = parseViewerArguments(argc, argv, out);
    if (options.action != ViewerAction::Show)
        return 0;

    std::string name = imageFileName(options.fileName);
    // Opened before the mode switch, so a failure needs no text-mode restore.
    FileHandle file = openImage(name);
    if (!file) {
        out << "\n Unable to open file.\n";
        return 1;
    }

    screen.setGraphicsMode(options.videoDriver, options.videoMode);
    const bool trueColour = isTrueColourMode(options.videoMode);
    if (trueColour && options.displayMethod != DISPLAY_PLAIN) {
        screen.restoreTextMode();
        out << "Cannot perform operation in current mode.";
        return 1;
    }

    GifPalette gifPalette{};
    PictureScale picture =
        showTraceImage(screen, file.get(), options.videoMode, options.displayMethod, gifPalette);

    // Waits even after a failed read, so the partial picture stays up until a key is pressed.
    int key = readKey();
    if (picture.readFailed) {
        // What could be read was shown; a GIF of it would pass for the whole
        // picture, so none is offered.
        screen.restoreTextMode();
        out << "\n Unable to read file " << name << ".\n";
        return 1;
    }
    // Stays Saved when no save is asked for, which prints nothing and exits with 0.
    GifSaveResult saved = GifSaveResult::Saved;
    std::string gifName;
    if (!trueColour && (key == 'G' || key == 'g')) {
        // A 320 by 200 picture is saved as 320 by 200 with DISPLAY_8BIT, otherwise as 640 by 400.
        const int scale = options.displayMethod == DISPLAY_8BIT ? 1 : 2;
        // One non-positive side zeroes both.
        int width = picture.width > 0 && picture.height > 0 ? scale * picture.width : 0;
        int height = picture.width > 0 && picture.height > 0 ? scale * picture.height : 0;
        saved = saveScreenAsGif(screen, name, width, height, gifPalette, gifName);
    }
    screen.restoreTextMode();
    reportSave(saved, gifName, out);
    return saved == GifSaveResult::Saved ? 0 : 1;
}

} // namespace viewer
