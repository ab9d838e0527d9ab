/*
 * Carries the card's picture to the window, reading video memory only when asked to present. A
 * request first compares the card with the state last shown, then lets the frame gate choose
 * between dropping, holding and showing the new state, and only a shown one is scanned out and
 * handed to the presenter. Gate, state and scanned frame live together in one lazily made monitor,
 * because a partial scan is right only while the frame matches the state the gate last let
 * through. A held change has no timer here: the caller asks for the remaining delay and presents
 * again.
 */
#include "platform/video/presenter.h"

#include "platform/core/host_settings.h"
#include "platform/video/presenter_host.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

class HeadlessPresenter final : public Presenter {
public:
    void show(const pc::Frame&, int, int) override {}
    bool isWindow() const override { return false; }
    int scale() const override { return 1; }
};

int64_t steadyMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The presenter with what it was last given. Chosen at the first use and
// kept to the end of the process, past the exit handlers that set text mode
// (which presents once more), so it is never destroyed.
struct Monitor {
    std::unique_ptr<Presenter> presenter;
    FrameGate gate;
    pc::VisibleState state;
    pc::Frame frame;
    long frames = 0;

    // The gate reads the rate through the member, so presenter must stay declared before gate; a
    // null presenter is not allowed.
    explicit Monitor(std::unique_ptr<Presenter> chosen)
        : presenter(std::move(chosen)), gate(presenter->refreshRate())
    {
    }
};

Monitor* current = nullptr;
std::string title;
std::string windowFailureText;
std::function<int64_t()> clock = steadyMicroseconds;

Monitor& monitor()
{
    if (!current) {
        std::unique_ptr<Presenter> window;
        if (displayChoice() == Display::Window) {
            std::string failure;
            window = makeWindowPresenter(
                windowScale(), title.empty() ? program_invocation_short_name : title, failure);
            // An input script plays on without the window; a run without
            // one ends at its first wait for input, saying this there.
            if (!window) {
                windowFailureText = failure;
                if (inputScriptPath())
                    std::fprintf(stderr, "%s: %s; running headless on the input script\n",
                                 program_invocation_short_name, failure.c_str());
            }
        }
        current = new Monitor(window ? std::move(window) : std::make_unique<HeadlessPresenter>());
    }
    return *current;
}

} // namespace

// 60 Hz gives 16666 microseconds; a rate of zero or less counts as 1 Hz, which avoids dividing by
// zero.
FrameGate::FrameGate(int refreshRate) : interval(1000000 / std::max(refreshRate, 1)) {}

FrameGate::Decision FrameGate::offer(pc::VisibleState& state, int64_t now, int& first, int& end,
                                     bool atOnce)
{
    bool sameMode = shown && state.mode == last.mode && state.rowBytes == last.rowBytes &&
                    state.height == last.height;
    bool sameShape = sameMode && state.header == last.header;
    if (sameShape && !whole && state.rows == last.rows) {
        held = false;
        return Decision::Unchanged;
    }
    // A new mode is shown at once: text mode must free the terminal even if
    // nothing presents again for a long while.
    if (sameMode && !atOnce && now - lastShown < interval) {
        // The last shown state stays untouched, so later offers compare against what the window
        // really shows and no held row is lost.
        held = true;
        return Decision::Held;
    }
    first = 0;
    end = state.height;
    // Trims to one band: if only rows 10 and 50 differ, first is 10 and end is 51. A changed
    // header, such as a new palette, can alter every row, so the full range stays.
    if (sameShape && !whole) {
        size_t rowBytes = size_t(state.rowBytes);
        auto rowDiffers = [&](int y) {
            return std::memcmp(state.rows.data() + y * rowBytes, last.rows.data() + y * rowBytes,
                               rowBytes) != 0;
        };
        while (first < end && !rowDiffers(first))
            ++first;
        while (end > first && !rowDiffers(end - 1))
            --end;
    }
    // The caller gets the previously shown state back in exchange, and its buffers can be reused
    // without a copy.
    std::swap(state, last);
    shown = true;
    whole = false;
    held = false;
    lastShown = now;
    return Decision::Show;
}

std::optional<int64_t> FrameGate::heldFor(int64_t now) const
{
    if (!held)
        return std::nullopt;
    // With an interval of 16666, a frame shown at 1000000 and now at 1010000, 6666 remain; an
    // overdue change gives 0.
    return std::max<int64_t>(0, lastShown + interval - now);
}

void usePresenter(std::unique_ptr<Presenter> presenter)
{
    delete current;
    current = new Monitor(std::move(presenter));
}

void setPresenterClock(std::function<int64_t()> microseconds)
{
    clock = microseconds ? std::move(microseconds) : steadyMicroseconds;
}

namespace {

void present(bool atOnce)
{
    Monitor& m = monitor();
    if (!m.presenter->isWindow())
        return;
    // The common case, a screen that stands still, costs one comparison.
    if (const pc::VisibleState* shown = m.gate.shownState(); shown && pc::visibleStateIs(*shown)) {
        // The screen may have returned to the shown picture while a change was held; without this,
        // heldFrameDelay would go on reporting it.
        m.gate.unchanged();
        return;
    }
    pc::readVisibleState(m.state);
    // Taken before the offer, which swaps the old state into m.state.
    int height = m.state.height;
    int first = 0, end = 0;
    if (m.gate.offer(m.state, clock(), first, end, atOnce) != FrameGate::Decision::Show)
        return;
    // A full range replaces the frame, size included; a partial one relies on the rows already in
    // it.
    if (first == 0 && end == height)
        m.frame = pc::scanOut();
    else
        pc::scanRows(m.frame, first, end);
    ++m.frames;
    m.presenter->show(m.frame, first, end);
}

} // namespace

void presentScreen()
{
    present(false);
}

void presentBeforeTextMode()
{
    present(true);
}

std::optional<int64_t> heldFrameDelay()
{
    return monitor().gate.heldFor(clock());
}

void repaintScreen()
{
    // This also disables the early comparison in present. The display's rate still applies, and
    // the request stays pending until a frame is shown.
    monitor().gate.forget();
    presentScreen();
}

void setWindowTitle(const std::string& text)
{
    title = text;
    if (current)
        current->presenter->setTitle(text);
}

long presentedFrames()
{
    return monitor().frames;
}

bool saveScreenshot(const std::string& path, std::string& error)
{
    // Scans the card afresh, so the file can be newer than the window when a change is held.
    return pc::writePng(path, pc::scanOut(), error);
}

bool windowPresenterActive()
{
    return monitor().presenter->isWindow();
}

std::string windowFailure()
{
    return windowFailureText;
}

int presenterScale()
{
    return monitor().presenter->scale();
}

} // namespace host
