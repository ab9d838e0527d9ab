#pragma once
// Independent readers of the GIF files the viewer writes: giflib and PIL.

#include <cstdint>
#include <string>
#include <vector>

#include "gif_test_support.h"

struct DecodedGif {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> palette; // red, green, blue per entry
    std::vector<uint8_t> indices; // row after row
    std::string error;            // empty when decoding worked
};

// Decodes with giflib's DGifSlurp.
DecodedGif decodeWithGiflib(const std::string& path);

// Decodes every file with one run of PIL (/usr/bin/python3), in order.
std::vector<DecodedGif> decodeWithPil(const std::vector<std::string>& paths);

std::vector<uint8_t> readBytes(const std::string& path);

// Expects `decoded` (by `decoder`) to be `picture`: its size, the palette
// entries of its depth and every pixel's index.
void expectDecodesTo(const DecodedGif& decoded, const TestPicture& picture, const char* decoder);
