/*
 * Decodes little-endian words through one shared file position: the header comes first, then
 * pixels in sequence. The scan for the largest sample starts where the position stands, so it
 * belongs after the header, and it returns there so that the pixels can still be read.
 */
#include "viewer/trace_image.h"

#include <vector>

namespace viewer {
namespace {

uint32_t word(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

int16_t signedWord(const uint8_t* bytes)
{
    // Bytes FF FF give -1 here but 65535 from word, so a header size can be negative.
    return static_cast<int16_t>(word(bytes));
}

} // namespace

bool TraceImageReader::readHeader(int& width, int& height)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    width = signedWord(bytes);
    height = signedWord(bytes + 2);
    return true;
}

uint32_t TraceImageReader::largestSample()
{
    off_t start = position();
    std::vector<uint8_t> buffer(1 << 16);
    uint32_t largest = 0;
    size_t kept = 0; // a byte carried over to pair with the next read
    for (;;) {
        size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file);
        if (got == 0)
            break;
        size_t bytes = kept + got;
        for (size_t at = 0; at + 1 < bytes; at += 2) {
            uint32_t sample = word(&buffer[at]);
            if (sample > largest)
                largest = sample;
        }
        // An odd count splits a sample: of 5 bytes, two words are compared and the fifth moves to
        // the front for the next read to complete.
        kept = bytes % 2;
        if (kept)
            buffer[0] = buffer[bytes - 1];
    }
    seek(start);
    return largest;
}

bool TraceImageReader::readPixel(TraceSamples& samples)
{
    uint8_t bytes[6];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    for (int c = 0; c < 3; ++c)
        samples[c] = word(bytes + 2 * c);
    return true;
}

off_t TraceImageReader::position() const
{
    return ::ftello(file);
}

void TraceImageReader::seek(off_t offset)
{
    std::clearerr(file);
    ::fseeko(file, offset, SEEK_SET);
}

} // namespace viewer
