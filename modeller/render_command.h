#pragma once
// The action of the menu bar item "Render" and the renderer choice that its
// dialog offers.

#include <cstdint>

// Which renderer runs: an index into the renderer table.
extern int16_t currentRenderer;

void renderCommand();
// The render camera from the view: the preview's centre of projection, two
// screen heights behind the eye, with the view's axes made unit vectors.
void setCameraFromView();
void changeRendererCommand();
