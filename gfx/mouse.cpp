/*
 * Puts a function number and its arguments into a register block, raises interrupt 33h through one
 * helper and picks the answer out of the same block. No state is kept here; positions, counts and
 * ranges live in the driver.
 */
#include "gfx/mouse.h"

#include "platform/input/mouse_driver.h"

namespace {

// The casts keep all 16 bits, so -1 travels as 0xFFFF.
dos::MouseRegisters callDriver(dos::MouseFunction function, int16_t bx = 0, int16_t cx = 0,
                               int16_t dx = 0)
{
    dos::MouseRegisters r{static_cast<uint16_t>(function), static_cast<uint16_t>(bx),
                          static_cast<uint16_t>(cx), static_cast<uint16_t>(dx)};
    dos::int33(r);
    return r;
}

} // namespace

using dos::MouseFunction;

// A driver that is present answers 0xFFFF, returned as -1; test for non-zero, not for 1.
int16_t resetMouse()
{
    return static_cast<int16_t>(callDriver(MouseFunction::Reset).ax);
}

int16_t readMousePositionX()
{
    return static_cast<int16_t>(callDriver(MouseFunction::GetPositionAndButtons).cx);
}

// X and Y take separate driver calls, so a pair can straddle a movement.
int16_t readMousePositionY()
{
    return static_cast<int16_t>(callDriver(MouseFunction::GetPositionAndButtons).dx);
}

int16_t isMouseButtonDown(int16_t button)
{
    uint16_t state = callDriver(MouseFunction::GetPositionAndButtons).bx;
    return (state & static_cast<uint16_t>(button + 1)) != 0;
}

void setMousePosition(int16_t x, int16_t y)
{
    callDriver(MouseFunction::SetPosition, 0, x, y);
}

int16_t readMouseButtonPresses(int16_t button, int16_t* x, int16_t* y)
{
    // One request yields count and position together, because asking clears the driver's count.
    dos::MouseRegisters r = callDriver(MouseFunction::GetPressData, button);
    *x = static_cast<int16_t>(r.cx);
    *y = static_cast<int16_t>(r.dx);
    return static_cast<int16_t>(r.bx);
}

int16_t readMouseButtonReleases(int16_t button)
{
    return static_cast<int16_t>(callDriver(MouseFunction::GetReleaseData, button).bx);
}

void setMouseRange(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax)
{
    callDriver(MouseFunction::SetHorizontalRange, 0, xMin, xMax);
    callDriver(MouseFunction::SetVerticalRange, 0, yMin, yMax);
}

void readMouseMotion(int16_t* dx, int16_t* dy)
{
    // Counts cleared before the request, so that no reply reads as no motion.
    dos::MouseRegisters r = callDriver(MouseFunction::ReadMotionCounters, 0, 0, 0);
    *dx = static_cast<int16_t>(r.cx);
    *dy = static_cast<int16_t>(r.dx);
}

// Larger values slow the pointer: 16 takes two mickeys per pixel.
void setMouseSpeed(int16_t horizontal, int16_t vertical)
{
    callDriver(MouseFunction::SetMickeysPerEightPixels, 0, horizontal, vertical);
}

void setMouseDoubleSpeed(int16_t threshold)
{
    callDriver(MouseFunction::SetDoubleSpeedThreshold, 0, 0, threshold);
}
