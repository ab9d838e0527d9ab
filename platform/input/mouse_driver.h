#pragma once
// The mouse driver of the virtual PC (interrupt 33h). The host reports motion
// in its own pixels; the driver counts two mickeys per host pixel, keeps its
// own pointer position in its coordinate range, the button state, and for
// each button the presses and releases since they were last read with the
// position at the last of them. A button that goes down and up before any
// call has reported the button state (a tap) counts both, and reads as down
// to the next call that reports the state, so that no poll misses a click.
// Without a driver every function leaves all
// its output registers zero, as a caller that clears them first sees when
// nothing answers.

#include <cstdint>

namespace dos {

// The registers a mouse call reads and writes.
struct MouseRegisters {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
};

// Driver functions this driver answers (AX on entry).
enum class MouseFunction : uint16_t {
    Reset = 0x00,
    GetPositionAndButtons = 0x03,
    SetPosition = 0x04,
    GetPressData = 0x05,
    GetReleaseData = 0x06,
    SetHorizontalRange = 0x07,
    SetVerticalRange = 0x08,
    ReadMotionCounters = 0x0B,
    SetMickeysPerEightPixels = 0x0F,
    SetDoubleSpeedThreshold = 0x13,
};

// Status word of a successful reset: a driver is installed.
constexpr uint16_t MOUSE_DRIVER_INSTALLED = 0xFFFF;

void int33(MouseRegisters& registers);

} // namespace dos

namespace host {

constexpr int MICKEYS_PER_PIXEL = 2;
constexpr int MOUSE_BUTTONS = 2; // 0 left, 1 right

// Whether a driver answers interrupt 33h; installed at power-on.
void setMouseDriverInstalled(bool installed);

// Host entry points: motion in host pixels (or in mickeys, finer than any
// host reports), and a button going down or up.
void mouseMotion(int dxPixels, int dyPixels);
void mouseMickeys(int dx, int dy);
void mouseButton(int button, bool down);

// The power-on state of the driver. For tests.
void resetMouseDevice();

} // namespace host
