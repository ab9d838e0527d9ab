/*
 * Reads a picture through the caller's FILE: the header first, then single pixels from the current
 * position or blocks of rows by offset. Short reads pass through checkRead, which keeps errors in
 * a flag that outlives the stream's own.
 */
#include "traceimage/trace_image_reader.h"

#include <algorithm>

#include "platform/core/dos_file.h"

namespace {

// The bytes read from the picture file at a time by a scan.
constexpr size_t SCAN_CHUNK_BYTES = 256 * 1024;

} // namespace

void TraceImageReader::checkRead()
{
    // A short fread looks the same at end of file and on error; ferror tells them apart.
    if (std::ferror(file))
        readFailed = true;
}

bool TraceImageReader::readHeader(int& width, int& height)
{
    uint8_t bytes[TRACE_IMAGE_HEADER_BYTES];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        checkRead();
        return false;
    }
    decodeTraceImageHeader(bytes, width, height);
    return true;
}

SampleScan TraceImageReader::scanSamples()
{
    const int64_t start = position();
    SampleScan scan;
    RowBuffer chunk(SCAN_CHUNK_BYTES / TRACE_SAMPLE_BYTES);
    auto* bytes = reinterpret_cast<uint8_t*>(chunk.data());
    size_t carried = 0; // a byte left over from the previous chunk
    for (;;) {
        const size_t got = std::fread(bytes + carried, 1, SCAN_CHUNK_BYTES - carried, file);
        if (got == 0)
            break;
        const size_t total = carried + got;
        scan.largest = std::max(scan.largest, largestSample(chunk.data(), total / 2));
        carried = total % 2;
        // With 5 bytes held, two samples were compared and byte 4 moves to the front; the next
        // read lands behind it and completes the word.
        if (carried)
            bytes[0] = bytes[total - 1];
    }
    // Both error checks must precede the seek, which clears the stream's error state.
    scan.readFailed = std::ferror(file) != 0;
    checkRead();
    seek(start);
    return scan;
}

bool TraceImageReader::readPixel(TraceSamples& samples)
{
    if (readSamples(file, samples.data(), samples.size()) == samples.size())
        return true;
    checkRead();
    return false;
}

bool TraceImageReader::readRows(int width, int top, int count, RowBuffer& samples)
{
    // Widening before multiplying avoids int overflow; width and count must not be negative.
    samples.resize(size_t(3) * size_t(width) * size_t(count));
    const bool readable = dos::seekFile(file, traceRowOffset(width, top));
    if (readable)
        readSamples(file, samples.data(), samples.size(), HalfSample::LowByte);
    else
        std::fill(samples.begin(), samples.end(), uint16_t{0});
    checkRead();
    return readable && !std::ferror(file);
}

int64_t TraceImageReader::position() const
{
    return dos::filePosition(file);
}

void TraceImageReader::seek(int64_t offset)
{
    std::clearerr(file);
    dos::seekFile(file, offset);
}
