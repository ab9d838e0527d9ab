#pragma once
// Writing a TraceImage: the header, then rows, which a renderer may write
// again in place and read back.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "traceimage/trace_image.h"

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
