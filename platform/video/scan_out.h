#pragma once
// The monitor side of the card: the picture of the visible page as 8-bit RGB.
// 256-colour modes go through the DAC; the direct-colour modes read their
// words or their blue, green, red bytes. Text mode shows no picture.

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, rows from the top

    bool empty() const { return width == 0 || height == 0; }
};

Frame scanOut();

// Writes `frame` as an 8-bit RGB PNG file. False with `error` set.
bool writePng(const std::string& path, const Frame& frame, std::string& error);

} // namespace pc
