#pragma once
// LUMO's main screen: the menu bar with its five items, the preview window
// and the status window, and the endless loop that runs the menu bar.

#include <cstdint>

// Builds the main screen on the graphics screen that start-up set up and
// runs the menu bar for ever; the program ends only through exit.
[[noreturn]] void runMainScreen();

// Draws the main screen again after the screen was lost (the Edit command
// left graphics mode): the three frames, the menu bar labels, the status
// panel and the preview.
void repaintMainScreen();
