#pragma once
// Pictures for the TraceImage tests built byte by byte, independently of
// the code under test, in a temporary file.

#include <initializer_list>
#include <string>

#include "tests/support/temp_picture.h"

// A 16-bit little-endian word.
inline std::string word(unsigned value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// The words one after another: a header, samples, or both.
inline std::string words(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (unsigned v : values)
        bytes += word(v);
    return bytes;
}
