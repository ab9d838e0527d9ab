#pragma once
// Pictures for the GIF tests and a reader of the file structure the writer
// produces (blocks and codes), written from the GIF format itself.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "viewer/gif_writer.h"

struct TestPicture {
    std::string label;
    int width = 0;
    int height = 0;
    int bits = 8;
    std::vector<uint8_t> indices;
    viewer::GifPalette palette{};
};

// Noise (every pixel drawn anew) or runs of one index with random lengths up
// to `maxRun`, and a random palette.
TestPicture randomPicture(std::string label, int width, int height, int bits, uint32_t seed,
                          int maxRun = 1);

// Writes the picture with writeGif to `path`, or to an open file.
viewer::GifStatus writePicture(const std::string& path, const TestPicture& picture);
viewer::GifStatus writePicture(std::FILE* file, const TestPicture& picture);

// The parts of a GIF file as this writer lays them out.
struct GifLayout {
    std::string error; // empty when the layout is as expected
    int minimumCodeSize = 0;
    std::vector<int> blockSizes; // data sub-blocks, without the terminator
    std::vector<uint8_t> data;   // their bytes joined
};

GifLayout parseGifLayout(const std::vector<uint8_t>& file, int bits);

// The codes of the image data, with the code width growing as a decoder
// expects; stops after the end code or at the end of the data.
std::vector<int> readLzwCodes(const std::vector<uint8_t>& data, int minimumCodeSize);
