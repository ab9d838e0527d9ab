#pragma once
// The TraceImage picture file: a header of two 16-bit little-endian words
// (width, height), then the rows from the top, each pixel three 16-bit
// little-endian samples R, G, B with 4096 as full intensity.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "scene/vector3.h"

constexpr int PIXEL_SCALE = 4096; // stored value of full intensity
constexpr int TRACE_IMAGE_HEADER_BYTES = 4;
constexpr int TRACE_PIXEL_BYTES = 6;

// One row of samples in memory: red, green, blue of each pixel, leftmost
// pixel first, as in the file.
using RowBuffer = std::vector<uint16_t>;

// A channel value as a stored sample: trunc(v · 4096), pinned to 0..65535 so
// that a very bright or a negative value never wraps round.
uint16_t toSample(double v);

// Byte offset of row r of a picture of the given width.
int64_t traceRowOffset(int width, int64_t row);

// An open picture file, positioned after its header when a renderer gets it.
// The file belongs to the caller. A row write, read or seek that fails is
// recorded, so that the caller can report the picture as not written.
class TraceImageFile {
public:
    explicit TraceImageFile(std::FILE* file) : file(file) {}

    // Writes width and height at the current position; false on failure.
    bool writeHeader(int16_t width, int16_t height);
    // Writes a row at the current position, in one write.
    void writeRow(const RowBuffer& row);
    // Writes row r in place.
    void writeRowAt(int width, int64_t row, const RowBuffer& samples);
    // Reads row r; what cannot be read is 0.
    void readRowAt(int width, int64_t row, RowBuffer& samples);

    bool failed() const { return failedIo; }
    std::FILE* handle() const { return file; }

private:
    bool seekTo(int64_t offset);

    std::FILE* file;
    bool failedIo = false;
};

// Writes the picture file `name` (a DOS name): its header, then what
// `render` writes, which may stop before the last row. The file replaces an
// earlier picture of that name only when every write succeeded; otherwise
// the earlier picture stays as it was and the answer is false.
bool writeTraceImage(const std::string& name, int16_t width, int16_t height,
                     const std::function<void(TraceImageFile&)>& render);
