#pragma once
// The action of the menu bar item "Render" and the renderer choice that its
// dialog offers.

#include <cstdint>

// Which renderer runs: an index into the renderer table.
extern int16_t currentRenderer;

void renderCommand();
void changeRendererCommand();
