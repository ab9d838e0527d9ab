#pragma once
// OKULA's command line: an image file name, then in any order a driver name,
// a mode word and a display method.

#include <cstdint>
#include <ostream>
#include <string>

#include "gfx/video_drivers.h"

namespace viewer {

enum class ViewerAction {
    Show,            // show the picture
    Usage,           // the usage text was written; end with status 0
    UnsupportedMode, // the two lines were written; end with status 0
};

struct ViewerOptions {
    ViewerAction action = ViewerAction::Usage;
    std::string fileName;     // upper-cased
    int16_t videoDriver = -2; // the ChipType once parsed
    int16_t videoMode = -2;
    int16_t displayMethod = 0;
};

// Writes the banner, upper-cases the arguments and interprets them; writes
// the usage text or the unsupported-mode lines when the run ends there.
ViewerOptions parseViewerArguments(int argc, const char* const* argv, std::ostream& out);

void printViewerUsage(std::ostream& out);

} // namespace viewer
