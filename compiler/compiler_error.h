#pragma once
// How the compiler's operations fail: they return -1 with `errorMessage`
// pointing at a fixed text or at the text formatted into
// `errorMessageBuffer`.

#include <string>

#include "process/fatal.h"

// The last formatted message; `errorMessage` points into it after a
// formatted failure.
extern std::string errorMessageBuffer;

// errorMessage := message; returns -1.
int fail(const char* message);

// errorMessage := the formatted text (kept in errorMessageBuffer); returns -1.
int failFormatted(std::string text);
