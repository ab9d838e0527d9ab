#pragma once
// TraceImage files for the viewer tests.

#include <cstdint>
#include <string>
#include <vector>

struct TracePixel {
    uint16_t red, green, blue;
};

// A 2 x 2 picture whose largest sample is 4095.
inline const std::vector<TracePixel> twoByTwo = {
    {4095, 4095, 4095}, {0, 0, 0}, {2048, 1000, 64}, {4095, 0, 1}};

// Header and pixels, little-endian; `tail` bytes are appended as they are
// (a cut-off pixel).
std::vector<uint8_t> traceImageBytes(int width, int height, const std::vector<TracePixel>& pixels,
                                     const std::vector<uint8_t>& tail = {});

// A little-endian word as two bytes, for tails.
std::vector<uint8_t> wordBytes(std::initializer_list<uint16_t> words);

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
