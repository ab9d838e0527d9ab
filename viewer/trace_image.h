#pragma once
// Reading a TraceImage: the 16-bit little-endian width and height, then
// rows of R, G, B samples (16-bit little-endian each), read as unsigned.

#include <array>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>

namespace viewer {

using TraceSamples = std::array<uint32_t, 3>; // red, green, blue

class TraceImageReader {
public:
    // Reads from `file`, which stays the caller's.
    explicit TraceImageReader(std::FILE* file) : file(file) {}

    // The picture size; false when the file is shorter than its header.
    bool readHeader(int& width, int& height);

    // The largest sample S over every complete 16-bit word from here to the
    // end of the file; the position is kept.
    uint32_t largestSample();

    // The next pixel; false when the file ends before a whole pixel.
    bool readPixel(TraceSamples& samples);

    off_t position() const;
    void seek(off_t offset);

private:
    std::FILE* file;
};

} // namespace viewer
