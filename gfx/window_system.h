#pragma once
// Start-up and shutdown of the window system: the pointer and the standard
// icons are drawn with the drawing primitives while the interface colours are
// still black, captured into sprites, and the timer tick that moves the
// pointer is hooked.

#include <cstdint>

#include "gfx/sprite.h"

// The interface colours, palette entries 252-255.
constexpr int16_t UI_BLACK = 252;
constexpr int16_t UI_DARK_GREY = 253;
constexpr int16_t UI_LIGHT_GREY = 254;
constexpr int16_t UI_WHITE = 255;

extern Icon* okIcon;
extern Icon* cancelIcon;
extern Icon* helpIcon;
extern Icon* yesIcon;
extern Icon* noIcon;
extern Icon* warningIcon;
extern Icon* upArrowIcon;
extern Icon* downArrowIcon;
extern Icon* leftArrowIcon;
extern Icon* rightArrowIcon;

// A raised face: filled in c - 1, bottom and right edges in c - 2, left and
// top edges in c. Does not hide the pointer.
void drawBevelBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c);

// Once per run, after the video mode is set and the palette is black.
void initWindowSystem();
// Puts the timer vector back (when initWindowSystem hooked it) and frees the
// pointer and the icons. Neither hides the pointer nor clears the screen.
void shutdownWindowSystem();
