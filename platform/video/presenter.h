#pragma once
// The monitor: how the card's picture reaches the person at the machine.
// Two presenters, chosen once by host::displayChoice(): an SDL2 window with
// integer scaling (host::windowScale()), hidden while the card is in text
// mode, or headless (nothing shown). Both take screenshots.
//
// Nothing is drawn on the host while the system draws: the picture is
// scanned out only when presentScreen is called. The input layer calls it at
// its idle points (waiting for a key, a tick, the mouse) and scripts call
// saveScreenshot; a mode set calls it too, so that text mode hides the window.

#include <string>

namespace host {

// Brings the monitor up to date with the card's visible page.
void presentScreen();

// Writes what the monitor shows now to `path` as a PNG file. False with
// `error` set (text mode, or a file that cannot be written).
bool saveScreenshot(const std::string& path, std::string& error);

// True when a host window is in use (false when headless or when the window
// could not be opened).
bool windowPresenterActive();

// The window's scale factor (host pixels per screen pixel), 1 when headless;
// the input layer needs it to turn host mouse motion into screen motion.
int presenterScale();

} // namespace host
