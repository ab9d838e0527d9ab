#pragma once
// The library's own mouse pointer: a SafeSprite moved by the timer-tick
// handler from the motion the mouse driver counts. The library keeps the
// position in screen pixels. Main-line code draws only while the pointer is
// hidden, and changes mouseX and mouseY only then; showMouseCursor and
// hideMouseCursor are switches, not a counted pair.

#include <cstdint>

#include "gfx/sprite.h"
#include "platform/input/interrupts.h"

extern SafeSprite* mouseCursor;
extern int16_t cursorVisible;
extern int16_t mouseX;
extern int16_t mouseY;
extern int16_t cursorDrawnX;
extern int16_t cursorDrawnY;
extern dos::InterruptHandler oldTimerVector;

// Both apply the motion since the last reading, halved and clamped to the
// screen; the first returns mouseX, the second mouseY.
int16_t trackMouseX();
int16_t trackMouseY();

void showMouseCursor();
void hideMouseCursor();

// The timer-tick handler: moves the pointer while it is shown, then chains
// to oldTimerVector.
void onTimerTick();
