#pragma once
// The monitor: how the card's picture reaches the person at the machine.
// Two presenters, chosen once by host::displayChoice(): an SDL2 window with
// integer scaling (host::windowScale()), or headless (nothing shown). Both
// take screenshots. While the card is in text mode (the terminal is the text
// screen) the window keeps the last picture drawn before the mode set, so a
// program can say there what it waits for, and it lets the pointer and the
// keyboard go.
//
// Nothing is drawn on the host while the system draws: the picture is
// scanned out only when presentScreen is called. The input layer calls it at
// its idle points (waiting for a key, a tick, the mouse) and scripts call
// saveScreenshot; a mode set calls it too, so that a new mode shows at once.
// A frame reaches the window only when what is seen (the visible page, the
// palette, the mode, the pointer drawn into the page) changed, and at most
// at the display's rate, so a picture that stands still costs nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// Brings the monitor up to date with the card's visible page.
void presentScreen();

// Brings the monitor up to date now, whatever the display's rate: a mode
// set into text mode calls it before it clears video memory, so that the
// window keeps the picture the program last drew.
void presentBeforeTextMode();

// Microseconds until a change that the display's rate held back can be
// shown by presentScreen; nothing when no change waits.
std::optional<int64_t> heldFrameDelay();

// The window lost what it showed (it was covered or mapped again): the next
// presentScreen shows the picture whole.
void repaintScreen();

// The window's title; by default the name the program was started by.
void setWindowTitle(const std::string& title);

// Frames given to the window so far.
long presentedFrames();

// Writes what the monitor shows now to `path` as a PNG file. False with
// `error` set (text mode, or a file that cannot be written).
bool saveScreenshot(const std::string& path, std::string& error);

// True when a host window is in use (false when headless or when the window
// could not be opened).
bool windowPresenterActive();

// Why the window that the display choice asked for could not be opened,
// naming the display; empty when it opened, when none was asked for, or
// before the monitor was first used.
std::string windowFailure();

// The window's scale factor (host pixels per screen pixel), 1 when headless;
// the input layer needs it to turn host mouse motion into screen motion.
int presenterScale();

} // namespace host
