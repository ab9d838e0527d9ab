#include "traceimage/trace_image.h"

#include <algorithm>
#include <bit>
#include <emmintrin.h>

// Samples are little-endian words, as this host keeps them in memory: the
// bytes read from a file are the samples.
static_assert(std::endian::native == std::endian::little);

int64_t traceRowOffset(int width, int64_t row)
{
    return TRACE_IMAGE_HEADER_BYTES + int64_t{TRACE_PIXEL_BYTES} * width * row;
}

void encodeTraceImageHeader(int16_t width, int16_t height, uint8_t bytes[TRACE_IMAGE_HEADER_BYTES])
{
    const uint16_t words[2] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    encodeSamples(words, 2, bytes);
}

void decodeTraceImageHeader(const uint8_t bytes[TRACE_IMAGE_HEADER_BYTES], int& width, int& height)
{
    width = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
    height = static_cast<int16_t>(bytes[2] | bytes[3] << 8);
}

void encodeSamples(const uint16_t* samples, size_t count, uint8_t* bytes)
{
    for (size_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i] & 0xff);
        bytes[2 * i + 1] = static_cast<uint8_t>(samples[i] >> 8);
    }
}

size_t readSamples(std::FILE* file, uint16_t* samples, size_t count, HalfSample half)
{
    auto* bytes = reinterpret_cast<uint8_t*>(samples);
    const size_t wanted = count * TRACE_SAMPLE_BYTES;
    const size_t got = std::fread(bytes, 1, wanted, file);
    const size_t kept = half == HalfSample::LowByte ? got : got - got % TRACE_SAMPLE_BYTES;
    std::fill(bytes + kept, bytes + wanted, uint8_t{0});
    return got / TRACE_SAMPLE_BYTES;
}

uint16_t largestSample(const uint16_t* samples, size_t count)
{
    // Eight samples at a time; SSE2 has no unsigned 16-bit maximum, but
    // max(a, b) = (a -sat b) + b with unsigned saturation.
    __m128i lanes = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        lanes = _mm_add_epi16(_mm_subs_epu16(lanes, v), v);
    }
    alignas(16) uint16_t lane[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), lanes);
    uint16_t largest = 0;
    for (uint16_t value : lane)
        largest = std::max(largest, value);
    for (; i < count; ++i)
        largest = std::max(largest, samples[i]);
    return largest;
}
