/*
 * Builds picture files in memory, byte by byte, and writes them to disk for the tests. Words go
 * through one little-endian helper, so the bytes do not depend on the host.
 */
#include "trace_fixtures.h"

#include <fstream>

namespace {
void put(std::vector<uint8_t>& bytes, uint16_t value)
{
    // Low byte first: 4095 (0x0FFF) becomes FF 0F.
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t(value >> 8));
}
} // namespace

std::vector<uint8_t> traceImageBytes(int width, int height, const std::vector<TracePixel>& pixels,
                                     const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> bytes;
    // The size is not checked against the pixel count, so a test can write a header that disagrees
    // with its data.
    put(bytes, uint16_t(width));
    put(bytes, uint16_t(height));
    for (const TracePixel& p : pixels) {
        put(bytes, p.red);
        put(bytes, p.green);
        put(bytes, p.blue);
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

std::vector<uint8_t> wordBytes(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words)
        put(bytes, w);
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
