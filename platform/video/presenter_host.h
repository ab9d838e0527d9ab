#pragma once
// The presenter interface behind presenter.h; the SDL2 window lives in
// presenter_sdl.cpp, the only file of platform/video that includes SDL (the
// window's events are read by platform/input/sdl_source.cpp, the other one).

#include "platform/video/scan_out.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows `frame`, of which rows `first` to `end` - 1 changed since the
    // last frame shown (all of them after a change of size). An empty frame
    // is text mode: the window keeps the last picture it showed, lets the
    // host pointer go, and drops what is typed or clicked on it until a
    // picture comes again, the keyboard being the text-mode program's.
    virtual void show(const pc::Frame& frame, int first, int end) = 0;
    // Puts the last frame shown on the window again (the window system lost
    // what it showed).
    virtual void repaint() {}
    virtual bool isWindow() const = 0;
    virtual int scale() const = 0;
    // Frames the display shows a second.
    virtual int refreshRate() const { return 60; }
    virtual void setTitle(const std::string&) {}
};

// Null when no window can be opened (no display, SDL refuses), with
// `failure` saying why and naming the display.
std::unique_ptr<Presenter> makeWindowPresenter(int scale, const std::string& title,
                                               std::string& failure);

// Decides when a picture reaches the window: only when what is seen differs
// from the last frame shown, and no sooner than one display refresh after
// it (a new mode at once); a change that comes sooner is held and shown by
// the first offer after that.
class FrameGate {
public:
    enum class Decision { Unchanged, Held, Show };

    explicit FrameGate(int refreshRate);

    // Takes the visible state now; on Show, `first` and `end` are the rows
    // that changed, and the state becomes the one last shown. `atOnce`
    // shows a change without waiting for the display's rate.
    Decision offer(pc::VisibleState& state, int64_t nowMicroseconds, int& first, int& end,
                   bool atOnce = false);
    // Microseconds from `nowMicroseconds` until a held change can be shown;
    // nothing when no change is held.
    std::optional<int64_t> heldFor(int64_t nowMicroseconds) const;
    // The next offer shows the picture whole, changed or not.
    void forget() { whole = true; }
    // The state last shown, while the next offer may find it unchanged; a
    // caller that finds the screen still showing it tells unchanged().
    const pc::VisibleState* shownState() const { return shown && !whole ? &last : nullptr; }
    void unchanged() { held = false; }

private:
    int64_t interval;
    bool shown = false;
    bool held = false;
    bool whole = false;
    int64_t lastShown = 0;
    pc::VisibleState last;
};

// For tests: the presenter to use (a window stand-in that counts frames),
// and the clock the display's rate follows (microseconds).
void usePresenter(std::unique_ptr<Presenter> presenter);
void setPresenterClock(std::function<int64_t()> clock);

} // namespace host
