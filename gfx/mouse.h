#pragma once
// The mouse-driver operations of the window library (interrupt 33h). Button 0
// is the left, 1 the right button. The system uses resetMouse,
// readMouseButtonPresses, isMouseButtonDown and readMouseMotion; the others
// complete the set.

#include <cstdint>

constexpr int16_t LEFT_BUTTON = 0;
constexpr int16_t RIGHT_BUTTON = 1;

int16_t resetMouse();
int16_t readMousePositionX();
int16_t readMousePositionY();
// 1 when the button-state word ANDed with (button + 1) is non-zero: button 2
// therefore means either button.
int16_t isMouseButtonDown(int16_t button);
void setMousePosition(int16_t x, int16_t y);
// Presses of `button` since the last call; x and y get the driver's position
// at the last press.
int16_t readMouseButtonPresses(int16_t button, int16_t* x, int16_t* y);
int16_t readMouseButtonReleases(int16_t button);
void setMouseRange(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax);
// Mickeys moved since the last call; both read as 0 when no driver answers.
void readMouseMotion(int16_t* dx, int16_t* dy);
void setMouseSpeed(int16_t horizontal, int16_t vertical);
void setMouseDoubleSpeed(int16_t threshold);
