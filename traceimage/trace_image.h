#pragma once
// The TraceImage picture file, the one description of its layout: a header
// of two 16-bit little-endian words (width, height), then the rows from the
// top, each pixel three 16-bit little-endian samples R, G, B with 4096 as
// full intensity. The tracer writes it; OKULA and PIXTOR read it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int PIXEL_SCALE = 4096; // stored value of full intensity
constexpr int TRACE_IMAGE_HEADER_BYTES = 4;
constexpr int TRACE_SAMPLE_BYTES = 2;
constexpr int TRACE_PIXEL_BYTES = 3 * TRACE_SAMPLE_BYTES;

// One row of samples in memory: red, green, blue of each pixel, leftmost
// pixel first, as in the file.
using RowBuffer = std::vector<uint16_t>;

// Byte offset of row r of a picture of the given width, in 64 bits: the
// rows of a large picture lie beyond 4 GB.
int64_t traceRowOffset(int width, int64_t row);

// The header's bytes for a picture size, and the size a header holds. The
// words are read as signed, so a header can hold a size that is no picture
// (0 or less); the reader decides what to do with it.
void encodeTraceImageHeader(int16_t width, int16_t height, uint8_t bytes[TRACE_IMAGE_HEADER_BYTES]);
void decodeTraceImageHeader(const uint8_t bytes[TRACE_IMAGE_HEADER_BYTES], int& width, int& height);

// `count` samples to their bytes in the file.
void encodeSamples(const uint16_t* samples, size_t count, uint8_t* bytes);

// How a sample cut short at the end of the file reads.
enum class HalfSample {
    Zero,    // only whole samples are read; the rest is 0
    LowByte, // the byte that is there is the sample's low byte
};

// Reads up to `count` samples at the file's position into `samples`; what
// the file lacks is 0 (with `half` saying what a last odd byte gives).
// Returns the whole samples read.
size_t readSamples(std::FILE* file, uint16_t* samples, size_t count,
                   HalfSample half = HalfSample::Zero);

// The largest of `count` samples, compared unsigned; 0 for none.
uint16_t largestSample(const uint16_t* samples, size_t count);
