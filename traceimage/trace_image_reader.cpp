/*
 * Decodes a picture through the caller's stdio stream, whose position and error flag are the state
 * the methods share. Reading the header leaves the position at the first sample, so a scan begun
 * there covers all samples and returns there for pixel reads. Row reads seek for themselves and
 * move that position.
 */
#include "traceimage/trace_image_reader.h"

#include <algorithm>

static_assert(sizeof(off_t) >= 8, "picture files over 2 GB need 64-bit file offsets");

namespace {

// The bytes read from the picture file at a time by a scan.
constexpr size_t SCAN_CHUNK_BYTES = 256 * 1024;

} // namespace

bool TraceImageReader::readHeader(int& width, int& height)
{
    uint8_t bytes[TRACE_IMAGE_HEADER_BYTES];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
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
        // With 5 bytes in the chunk, two samples are compared and byte 4 moves to the front, where
        // the next read supplies its high byte.
        carried = total % 2;
        if (carried)
            bytes[0] = bytes[total - 1];
    }
    // Must come before seek(), which clears the error flag.
    scan.readFailed = std::ferror(file) != 0;
    seek(start);
    return scan;
}

bool TraceImageReader::readPixel(TraceSamples& samples)
{
    return readSamples(file, samples.data(), samples.size()) == samples.size();
}

bool TraceImageReader::readRows(int width, int top, int count, RowBuffer& samples)
{
    samples.resize(size_t(3) * size_t(width) * size_t(count));
    const bool readable =
        fseeko(file, static_cast<off_t>(traceRowOffset(width, top)), SEEK_SET) == 0;
    if (readable)
        readSamples(file, samples.data(), samples.size(), HalfSample::LowByte);
    else
        std::fill(samples.begin(), samples.end(), uint16_t{0});
    // A short file still gives true, its missing samples being 0; only a failed seek or a set
    // error flag gives false.
    return readable && !std::ferror(file);
}

int64_t TraceImageReader::position() const
{
    return ftello(file);
}

void TraceImageReader::seek(int64_t offset)
{
    std::clearerr(file);
    fseeko(file, static_cast<off_t>(offset), SEEK_SET);
}
