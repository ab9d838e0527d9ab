#pragma once
// The host side of the virtual PC's input. One source at a time feeds the
// keyboard and the mouse through their host entry points (keyboard.h,
// mouse_driver.h) and owns the clock the timer tick follows: the SDL2 window
// in interactive runs, an input script in headless runs.

#include <functional>
#include <memory>
#include <string>

#include "platform/input/clock.h"

namespace host {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Takes the events that are waiting, without waiting.
    virtual void pump() = 0;
    // Waits until an event or the next tick; may end the run when no input
    // can ever come.
    virtual void idle() = 0;
    virtual Clock& clock() = 0;
};

// The current source; chosen on first use from the host settings: the input
// script when one is set, else the window when the display is a window and
// it could be opened, else a source that has no input at all.
InputSource& inputSource();
void setInputSource(std::unique_ptr<InputSource> source);

// The start of a program on the virtual PC: its window carries `name`,
// SIGTERM, SIGHUP and SIGINT end it cleanly (platform/core/termination.h),
// and its input source is chosen now, so that an input script that cannot
// be read is refused before the program does anything.
void startMachine(const std::string& name);

// The source for a run without a window and without a script: no events;
// the first wait for input ends the run.
std::unique_ptr<InputSource> makeNoInputSource();

// The source that reads the SDL2 event queue of the presenter's window; null
// when SDL runs a stand-in driver that no person can type into.
std::unique_ptr<InputSource> makeSdlInputSource();

// How the run ends when its input fails: the program waits for input that
// can never come (the script is exhausted, or there is no source), or the
// script cannot be read or asks for what cannot be done. The default prints
// `message` on standard error and exits with EXIT_INPUT_FAILED; tests may
// install a handler of their own (one that throws: should it return, the
// default still ends the run).
constexpr int EXIT_INPUT_FAILED = 3;
using InputFailureHandler = std::function<void(const std::string& message)>;
void setInputFailureHandler(InputFailureHandler handler);
[[noreturn]] void endRunForInput(const std::string& message);

// The monitor: presentFrame brings the presenter's window up to date (the
// window source calls it while it waits and about once a tick), and
// takeScreenshot writes the screen as seen to a PNG file (input scripts ask
// for it), false with `error` set when it cannot. Both go to the presenter
// unless a test installs hooks of its own.
using FrameHook = std::function<void()>;
using ScreenshotHook = std::function<bool(const std::string& path)>;
void setFrameHook(FrameHook hook);
void setScreenshotHook(ScreenshotHook hook);
void presentFrame();
bool takeScreenshot(const std::string& path, std::string& error);

} // namespace host
