#pragma once
// The keyword handlers: one statement of the statement file turned into scene
// objects (primitive keywords) or into changes of the newest objects
// (modifier keywords). Each handler is named in its keyword's row of
// keywordTable (keywords.h), which is defined here with them.

#include <cstdint>

#include "compiler/keywords.h"

// A colour value of the world file (1.0 full) as its byte: the low eight bits
// of the integer part of v * 255.
uint8_t colourByte(double v);
