#pragma once
// Writing a TraceImage: the header, then rows, which a renderer may write
// again in place and read back.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "traceimage/trace_image.h"

namespace dos {
class SafeFile;
}

// An open picture file, positioned after its header when a renderer gets it.
// The file belongs to the caller. A row write, read or seek that fails is
// recorded, so that the caller can report the picture as not written.
class TraceImageFile {
public:
    explicit TraceImageFile(std::FILE* file) : file(file) {}
    // The temporary file of a safe writer, which finish() puts in place.
    explicit TraceImageFile(dos::SafeFile& picture);

    // The renderer has written its last row (or stopped): a safe writer's
    // picture is put in place now, before the renderer waits for its OK, so
    // that a run ended meanwhile keeps it. Nothing is written after this;
    // a plain file is left to its owner. Later calls do nothing.
    void finish();
    // The picture was put in place (false before finish(), and when a write
    // or the commit failed; nothing then replaced an earlier picture).
    bool committed() const { return inPlace; }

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
    dos::SafeFile* picture = nullptr;
    bool failedIo = false;
    bool done = false;
    bool inPlace = false;
};

// Writes the picture file `name` (a DOS name): its header, then what
// `render` writes, which may stop before the last row. The file replaces an
// earlier picture of that name only when every write succeeded; otherwise
// the earlier picture stays as it was and the answer is false. It is put in
// place when `render` calls finish(), or else when `render` returns.
bool writeTraceImage(const std::string& name, int16_t width, int16_t height,
                     const std::function<void(TraceImageFile&)>& render);
