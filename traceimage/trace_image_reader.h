#pragma once
// Reading a TraceImage, as OKULA and PIXTOR do: the header, the largest
// sample of the file, then pixels one by one or rows a block at a time.

#include <array>
#include <cstdint>
#include <cstdio>

#include "traceimage/trace_image.h"

using TraceSamples = std::array<uint16_t, 3>; // red, green, blue

// What a pass over the samples found.
struct SampleScan {
    uint16_t largest = 0; // of every whole sample read
    bool readFailed = false;
};

class TraceImageReader {
public:
    // Reads from `file`, which stays the caller's.
    explicit TraceImageReader(std::FILE* file) : file(file) {}

    // The picture size, signed; false when the file is shorter than its
    // header.
    bool readHeader(int& width, int& height);

    // The largest sample over every whole 16-bit word from here to the end
    // of the file (a last odd byte is no sample); the position is kept.
    SampleScan scanSamples();

    // The next pixel; false when the file ends before a whole pixel.
    bool readPixel(TraceSamples& samples);

    // The samples of `count` rows from row `top` of a picture `width` pixels
    // wide. What a file shorter than its header promises lacks is 0, the
    // byte of a sample cut short its low byte. False when the file could not
    // be read there.
    bool readRows(int width, int top, int count, RowBuffer& samples);

    int64_t position() const;
    void seek(int64_t offset);

    // Whether any read so far failed, as against meeting the end of the
    // file; a seek does not clear it.
    bool failed() const { return readFailed; }

private:
    // Notes a read that came short because of an error.
    void checkRead();

    std::FILE* file;
    bool readFailed = false;
};
