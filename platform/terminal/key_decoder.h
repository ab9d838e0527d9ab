#pragma once
// Turns the bytes a terminal sends into kit input events: plain characters
// (UTF-8 mapped to code page 437), ESC-prefixed Alt keys, the CSI and SS3
// sequences of xterm, rxvt, the Linux console and screen/tmux, and SGR mouse
// reports. Pure, so that it is tested without a terminal.

#include <cstddef>
#include <string_view>

#include "platform/terminal/terminal.h"

struct DecodedInput {
    // Bytes used from the front of the input; 0 means more bytes are needed.
    size_t consumed = 0;
    // Type::None when the bytes meant nothing the kit knows (they are dropped).
    InputEvent event;
};

// Decodes the first event of `bytes` (not empty). With `complete` false an
// unfinished sequence asks for more bytes; with `complete` true (the short
// delay after ESC has passed) it is taken as far as it goes, so that a lone
// ESC is the Esc key.
DecodedInput decodeTerminalInput(std::string_view bytes, bool complete);
