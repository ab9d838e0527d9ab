#pragma once
// The kit's colour table: for each window class four colour roles, each a
// foreground and a background PC colour (0-15). Its fixed order (class,
// role, foreground then background) is what a configuration stores.

#include <cstdint>

#include "textkit/messages.h"

enum ColourRole : int { STANDARD_COLOUR, SELECTED_COLOUR, FRAME_COLOUR, HIGHLIGHT_COLOUR };
constexpr int COLOUR_ROLES = 4;

using ColourTable = uint8_t[WINDOW_CLASS_COUNT][COLOUR_ROLES][2];

extern ColourTable kitColours;
// The built-in schemes: colour and monochrome.
extern const ColourTable builtInColourSchemes[2];
// Colour mode 0 colour, 1 monochrome, 2 monochrome reversed.
void selectColourScheme(int mode);
// The text attribute (foreground | background << 4) of a class and role.
uint8_t colourAttribute(WindowClass cls, ColourRole role);
