/*
 * Keeps the state of the interrupt 33h mouse in one driver object that two sides share. The host
 * entry points add motion and button changes to it; int33 answers the program's calls from it.
 * Each int33 call first pumps the input source, which may itself call the host entry points, so
 * the answer takes in input that was due. Motion runs through one Axis for each direction, and a
 * release that follows an unreported press is held back until a call has returned the button as
 * down.
 */
#include "platform/input/mouse_driver.h"

#include <algorithm>

#include "platform/input/input_source.h"
#include "platform/input/interrupts.h"

namespace {

// The count stops at FFFFh. Reading clears the count but leaves the position of the last event.
struct ButtonEvents {
    uint16_t count = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// Holds minimum <= position <= maximum, and a ratio above 0 because move divides by it.
struct Axis {
    int16_t position = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t mickeysPerEightPixels = 8;
    int32_t motion = 0;     // mickeys since the last read of the counters (saturating)
    int32_t remainder = 0;  // eighths of a mickey not yet turned into position

    // Carries fractions of a pixel over to the next motion. At a ratio of 16, 3 mickeys make 24
    // eighths: 1 pixel with 8 left over; 3 more make 32: 2 pixels with 0 left. Division truncates
    // towards zero, so leftovers keep their sign and motion back is treated alike.
    void move(int32_t mickeys)
    {
        motion = std::clamp<int32_t>(motion + mickeys, -32768, 32767);
        remainder += mickeys * 8;
        int32_t pixels = remainder / mickeysPerEightPixels;
        remainder -= pixels * mickeysPerEightPixels;
        // Pixels beyond the edge are dropped, so the pointer answers at once when the motion turns
        // back. The motion counter above is not bound by the range.
        position = static_cast<int16_t>(std::clamp<int32_t>(position + pixels, minimum, maximum));
    }

    // The bounds may come in either order, and a pointer outside the new range is pulled to its
    // nearest edge.
    void setRange(int16_t a, int16_t b)
    {
        minimum = std::min(a, b);
        maximum = std::max(a, b);
        position = std::clamp(position, minimum, maximum);
    }
};

struct MouseDriver {
    bool installed = true;
    Axis horizontal;
    Axis vertical;
    uint16_t buttons = 0; // bit n set while button n reads as down
    // A button that went down and up again before any call reported the
    // button state still reads as down, once: these are its bits.
    uint16_t unreportedPresses = 0;
    // Bits set here are also set in buttons and unreportedPresses.
    uint16_t pendingReleases = 0;
    ButtonEvents presses[host::MOUSE_BUTTONS];
    ButtonEvents releases[host::MOUSE_BUTTONS];
    uint16_t doubleSpeedThreshold = 64;

    // Function 00h: the state a reset leaves, pointer in the middle of the
    // default 640 x 200 range.
    void reset()
    {
        // Button state, held-back releases and the installed flag are left as they are.
        horizontal = Axis{320, 0, 639, 8, 0, 0};
        // The vertical ratio is twice the horizontal one: 16 mickeys move 16 positions across but
        // 8 down.
        vertical = Axis{100, 0, 199, 16, 0, 0};
        for (auto& p : presses)
            p = {};
        for (auto& r : releases)
            r = {};
        doubleSpeedThreshold = 64;
    }
};

// Without the reset both ranges would be 0 to 0 and the pointer could not move.
MouseDriver driver = [] {
    MouseDriver d;
    d.reset();
    return d;
}();

uint16_t word(int32_t value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); }

int32_t saturate16(int32_t value) { return std::clamp<int32_t>(value, -32768, 32767); }

// The button state as a call reports it; a release held back until the
// press had been reported takes effect now.
uint16_t reportButtons()
{
    // The state is copied before the held-back releases are applied. After a quick tap the first
    // report shows the button down, the next one up.
    uint16_t state = driver.buttons;
    driver.buttons &= static_cast<uint16_t>(~driver.pendingReleases);
    driver.pendingReleases = 0;
    driver.unreportedPresses = 0;
    return state;
}

void readButtonEvents(dos::MouseRegisters& r, ButtonEvents* events)
{
    // BX carries the button number in and the count out, so it is saved first.
    unsigned button = r.bx;
    // This counts as a report even for a button number that is out of range, so held-back releases
    // take effect here too.
    r.ax = reportButtons();
    if (button >= host::MOUSE_BUTTONS) {
        r.bx = r.cx = r.dx = 0;
        return;
    }
    r.bx = events[button].count;
    r.cx = word(events[button].x);
    r.dx = word(events[button].y);
    events[button].count = 0;
}

} // namespace

namespace dos {

void int33(MouseRegisters& r)
{
    host::inputSource().pump();
    host::safePoint();
    // Tested after the pump, because a script step played there can change the flag.
    if (!driver.installed) {
        r = MouseRegisters{};
        return;
    }
    // A function number without a case leaves the registers unchanged.
    switch (static_cast<MouseFunction>(r.ax)) {
    case MouseFunction::Reset:
        driver.reset();
        r.ax = MOUSE_DRIVER_INSTALLED;
        r.bx = host::MOUSE_BUTTONS;
        break;
    case MouseFunction::GetPositionAndButtons:
        r.bx = reportButtons();
        r.cx = word(driver.horizontal.position);
        r.dx = word(driver.vertical.position);
        break;
    case MouseFunction::SetPosition:
        // CX and DX are read as signed: FFFFh is -1 and lands on 0 in the default range.
        driver.horizontal.position = std::clamp(static_cast<int16_t>(r.cx),
                                                driver.horizontal.minimum, driver.horizontal.maximum);
        driver.vertical.position = std::clamp(static_cast<int16_t>(r.dx), driver.vertical.minimum,
                                              driver.vertical.maximum);
        break;
    case MouseFunction::GetPressData:
        readButtonEvents(r, driver.presses);
        break;
    case MouseFunction::GetReleaseData:
        readButtonEvents(r, driver.releases);
        break;
    case MouseFunction::SetHorizontalRange:
        driver.horizontal.setRange(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
        break;
    case MouseFunction::SetVerticalRange:
        driver.vertical.setRange(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
        break;
    case MouseFunction::ReadMotionCounters:
        // Reading clears both counters, so each call reports only the motion since the one before.
        r.cx = word(saturate16(driver.horizontal.motion));
        r.dx = word(saturate16(driver.vertical.motion));
        driver.horizontal.motion = 0;
        driver.vertical.motion = 0;
        break;
    case MouseFunction::SetMickeysPerEightPixels:
        // A ratio of 0 would stop the pointer for good; the driver keeps the old one.
        if (static_cast<int16_t>(r.cx) > 0)
            driver.horizontal.mickeysPerEightPixels = static_cast<int16_t>(r.cx);
        // Each axis is judged by itself, and values from 8000h up count as negative and are
        // refused too.
        if (static_cast<int16_t>(r.dx) > 0)
            driver.vertical.mickeysPerEightPixels = static_cast<int16_t>(r.dx);
        break;
    case MouseFunction::SetDoubleSpeedThreshold:
        driver.doubleSpeedThreshold = r.dx;
        break;
    }
}

} // namespace dos

namespace host {

// Motion and buttons are still tracked while no driver answers.
void setMouseDriverInstalled(bool installed) { driver.installed = installed; }

void mouseMotion(int dxPixels, int dyPixels)
{
    // Limiting before the multiplication keeps huge motions from overflowing. 20000 pixels become
    // 40000 mickeys, which mouseMickeys then limits to 32767.
    mouseMickeys(saturate16(dxPixels) * MICKEYS_PER_PIXEL, saturate16(dyPixels) * MICKEYS_PER_PIXEL);
}

void mouseMickeys(int dx, int dy)
{
    driver.horizontal.move(saturate16(dx));
    driver.vertical.move(saturate16(dy));
}

void mouseButton(int button, bool down)
{
    if (button < 0 || button >= MOUSE_BUTTONS)
        return;
    uint16_t bit = static_cast<uint16_t>(1u << button);
    // A held-back release counts as up here, so the second press of a quick double tap is still an
    // event.
    bool isDown = (driver.buttons & bit) != 0 && (driver.pendingReleases & bit) == 0;
    if (isDown == down)
        return; // no change, no event
    ButtonEvents& events = down ? driver.presses[button] : driver.releases[button];
    if (events.count < 0xFFFF)
        ++events.count;
    events.x = driver.horizontal.position;
    events.y = driver.vertical.position;
    auto without = [](uint16_t bits, uint16_t b) { return static_cast<uint16_t>(bits & ~b); };
    if (down) {
        driver.buttons |= bit;
        // A new press cancels the held-back release; otherwise the next report would lift a button
        // that is being held.
        driver.pendingReleases = without(driver.pendingReleases, bit);
        driver.unreportedPresses |= bit;
    } else if (driver.unreportedPresses & bit) {
        // The bit stays set in buttons until reportButtons has returned it once.
        driver.pendingReleases |= bit;
    } else {
        driver.buttons = without(driver.buttons, bit);
    }
}

void resetMouseDevice()
{
    // A fresh object also restores the installed flag and drops held-back releases, which reset
    // leaves alone; reset then sets the ranges.
    driver = MouseDriver{};
    driver.reset();
    driver.buttons = 0;
}

} // namespace host
