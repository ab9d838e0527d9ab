#pragma once
// OKULA from the command line to the end of the run: open the picture, set
// the mode, draw it once, wait for a key, and on G save what is shown.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "viewer/viewer_screen.h"

namespace viewer {

// Reads a key without echo: the DOS key byte.
using KeyReader = std::function<int()>;

// The file name as opened: ".BIN" appended when the name's last component
// has no '.'.
std::string imageFileName(std::string_view argument);

// The whole program; returns the exit status (0, or 1 when the picture
// cannot be opened, a method is asked for in a 24-bit mode, or a save fails).
// Messages go to `out` once text mode is back.
int viewerMain(int argc, const char* const* argv, ViewerScreen& screen, const KeyReader& readKey,
               std::ostream& out);

} // namespace viewer
