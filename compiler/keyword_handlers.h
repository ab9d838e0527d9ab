#pragma once
// The keyword handlers: one statement of the statement file turned into scene
// objects (primitive keywords) or into changes of the newest objects
// (modifier keywords). The tables run parallel to the keyword tables.

#include <cstdint>

#include "compiler/keywords.h"

// Makes the statement's objects; returns how many (0 or more) or -1 with
// errorMessage set. n numbers.
using PrimitiveHandler = int16_t (*)(int16_t n, double* numbers);
// Changes the k newest objects; returns the number of objects made (1 for
// SOLIDTEXTURE, else 0) or -1 with errorMessage set.
using ModifierHandler = int16_t (*)(int16_t k, int16_t n, double* numbers);

extern const PrimitiveHandler primitiveHandlers[PRIMITIVE_KEYWORD_COUNT];
extern const ModifierHandler modifierHandlers[MODIFIER_KEYWORD_COUNT];

// A colour value of the world file (1.0 full) as its byte: the low eight bits
// of the integer part of v * 255.
uint8_t colourByte(double v);
