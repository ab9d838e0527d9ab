#pragma once
// GIF87a writer: one image with a global colour table, compressed with GIF's
// variable-code-size LZW. The pixels come from a source function, so the
// encoder does not care where they live (OKULA reads them off the screen).

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace viewer {

// Red, green and blue (8 bits each) of every palette index.
using GifPalette = std::array<std::array<uint8_t, 3>, 256>;

// The next palette index, or -1 after the last pixel.
using GifPixelSource = std::function<int16_t()>;

// Slots of the code table: a power of two, so that a probe wraps with a mask;
// at most 3838 codes are in use at once, so the table stays under half full.
constexpr int LZW_HASH_SIZE = 8192;
constexpr int LZW_MAX_CODE = 4095;
constexpr int LZW_MAX_CODE_SIZE = 12;

// Results of writeGif.
enum class GifStatus : int16_t {
    Ok = 0,
    ScreenDescriptorFailed = 1,
    ImageDescriptorFailed = 2,
    CompressionFailed = 3,
    TrailerFailed = 4,
    // Bits outside 1..8 or a size outside 1..65535: nothing is written.
    Refused = -1,
};

// Writes a whole GIF87a file of `width` x `height` pixels with `bits` bits
// per pixel (1..8) and the first 2^bits entries of `palette` as the global
// colour table.
GifStatus writeGif(std::FILE* file, const GifPixelSource& source, int width, int height, int bits,
                   const GifPalette& palette);

// The signature, the logical screen descriptor and the global colour table
// when one is given. Returns the file's error state (0 when fine).
int writeGifScreenDescriptor(std::FILE* file, int width, int height, int bits, int background,
                             const GifPalette* palette);

// The image separator, the image descriptor and the local colour table when
// one is given. Returns the file's error state.
int writeGifImageDescriptor(std::FILE* file, int left, int top, int width, int height, int bits,
                            const GifPalette* localPalette);

// The minimum code size and the image data sub-blocks. -1 for bits outside
// 1..8, for a source that delivers no pixel at all, and for a pixel outside
// 0..2^bits - 1; otherwise the file's error state.
int compressLzw(std::FILE* file, const GifPixelSource& source, int bits);

// The table of (prefix code, suffix pixel) -> code: open addressing over
// LZW_HASH_SIZE slots of one 32-bit word each (the 20-bit string key above
// its 12-bit code, 0 for an empty slot), small enough to stay in the
// processor's first-level cache. Exposed for tests of the probe.
class LzwCodeTable {
public:
    LzwCodeTable() { clear(); }

    void clear() { slots.fill(0); }

    // The slot that holds (prefix, pixel), or the empty slot where it
    // belongs. Always ends: the table never fills.
    int findSlot(int prefix, int pixel) const
    {
        const uint32_t key = stringKey(prefix, pixel);
        // Fibonacci hashing: the key's bits spread over the slot number.
        uint32_t h = (key * 0x9E3779B1u) >> (32 - SLOT_BITS);
        for (;;) {
            const uint32_t slot = slots[h];
            if (slot == 0 || slot >> CODE_BITS == key)
                return static_cast<int>(h);
            h = (h + 1) & (LZW_HASH_SIZE - 1);
        }
    }

    // The code in a slot, 0 when the slot is empty.
    int codeAt(int slot) const { return static_cast<int>(slots[slot] & CODE_MASK); }
    void store(int slot, int prefix, int pixel, int code)
    {
        slots[slot] = stringKey(prefix, pixel) << CODE_BITS | static_cast<uint32_t>(code);
    }

private:
    static constexpr int SLOT_BITS = 13;
    static constexpr int CODE_BITS = 12;
    static constexpr uint32_t CODE_MASK = (1u << CODE_BITS) - 1;
    static_assert(1 << SLOT_BITS == LZW_HASH_SIZE);

    // A prefix code (12 bits) and a pixel (8 bits) as one 20-bit key.
    static uint32_t stringKey(int prefix, int pixel)
    {
        return static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(pixel);
    }

    std::array<uint32_t, LZW_HASH_SIZE> slots;
};

} // namespace viewer
