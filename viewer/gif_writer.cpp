#include "viewer/gif_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace viewer {
namespace {

// Sub-blocks carry at most this many bytes.
constexpr int GIF_BLOCK_BYTES = 255;

void putWord(std::FILE* file, int value)
{
    std::fputc(value & 0xFF, file);
    std::fputc((value >> 8) & 0xFF, file);
}

void putColourTable(std::FILE* file, const GifPalette& palette, int bits)
{
    for (int i = 0; i < (1 << bits); ++i)
        std::fwrite(palette[i].data(), 1, 3, file);
}

// One compression run: the code state, the bit packer and the code table.
class LzwEncoder {
public:
    explicit LzwEncoder(std::FILE* file) : file(file) {}

    void resetLzwTable(int bits);
    void emitLzwCode(int code);
    // Writes the codes still in the buffer, in sub-blocks of at most 255.
    void flushLzwCodes();

    std::FILE* file;
    int codeSize = 0;
    int clearCode = 0;
    int endCode = 0;
    int nextCode = 0;
    int codeLimit = 0;
    LzwCodeTable table;

private:
    void writeGifDataBlock(const uint8_t* bytes, int count);

    int bitPosition = 0;
    // Room for 255 whole bytes and the bytes a 12-bit code spills into.
    uint8_t buffer[GIF_BLOCK_BYTES + 3] = {};
};

void LzwEncoder::resetLzwTable(int bits)
{
    codeSize = bits + 1;
    clearCode = 1 << bits;
    endCode = clearCode + 1;
    nextCode = clearCode + 2;
    codeLimit = 1 << codeSize;
    table.clear();
}

void LzwEncoder::writeGifDataBlock(const uint8_t* bytes, int count)
{
    std::fputc(count, file);
    std::fwrite(bytes, 1, count, file);
}

void LzwEncoder::emitLzwCode(int code)
{
    // Send the whole bytes once 254 or more have gathered; the byte with the
    // remaining bits moves to the front and the rest of the buffer is
    // cleared for the codes to come.
    int wholeBytes = bitPosition / 8;
    if (wholeBytes >= GIF_BLOCK_BYTES - 1) {
        writeGifDataBlock(buffer, wholeBytes);
        uint8_t partial = buffer[wholeBytes];
        std::memset(buffer, 0, sizeof buffer);
        buffer[0] = partial;
        bitPosition %= 8;
    }

    // Least significant bit first; a code spans two or three bytes.
    uint32_t shifted = static_cast<uint32_t>(code) << (bitPosition % 8);
    int at = bitPosition / 8;
    buffer[at] |= shifted & 0xFF;
    buffer[at + 1] |= (shifted >> 8) & 0xFF;
    buffer[at + 2] |= (shifted >> 16) & 0xFF;
    bitPosition += codeSize;
}

void LzwEncoder::flushLzwCodes()
{
    int count = (bitPosition + 7) / 8;
    for (int sent = 0; sent < count; sent += GIF_BLOCK_BYTES)
        writeGifDataBlock(buffer + sent, std::min(GIF_BLOCK_BYTES, count - sent));
    bitPosition = 0;
}

} // namespace

int writeGifScreenDescriptor(std::FILE* file, int width, int height, int bits, int background,
                             const GifPalette* palette)
{
    std::fwrite("GIF87a", 1, 6, file);
    putWord(file, width);
    putWord(file, height);
    int packed = palette ? 0x80 | ((bits - 1) * 16) | ((bits - 1) & 7) : ((bits - 1) & 7) * 16;
    std::fputc(packed, file);
    std::fputc(background, file);
    std::fputc(0, file); // pixel aspect ratio
    if (palette)
        putColourTable(file, *palette, bits);
    return std::ferror(file);
}

int writeGifImageDescriptor(std::FILE* file, int left, int top, int width, int height, int bits,
                            const GifPalette* localPalette)
{
    std::fputc(',', file);
    putWord(file, left);
    putWord(file, top);
    putWord(file, width);
    putWord(file, height);
    std::fputc(localPalette ? 0x80 | ((bits - 1) & 7) : bits - 1, file);
    if (localPalette)
        putColourTable(file, *localPalette, bits);
    return std::ferror(file);
}

int compressLzw(std::FILE* file, const GifPixelSource& source, int bits)
{
    if (bits < 1 || bits > 8)
        return -1;
    const int pixelLimit = 1 << bits;
    // GIF's smallest minimum code size is 2.
    const int codeBits = std::max(bits, 2);

    auto encoder = std::make_unique<LzwEncoder>(file);
    LzwEncoder& lzw = *encoder;
    std::fputc(codeBits, file);
    lzw.resetLzwTable(codeBits);
    lzw.emitLzwCode(lzw.clearCode);

    int prefix = source();
    if (prefix < 0 || prefix >= pixelLimit)
        return -1;

    for (int pixel = source(); pixel != -1; pixel = source()) {
        if (pixel < 0 || pixel >= pixelLimit)
            return -1;

        // A known string grows by one pixel.
        int slot = lzw.table.findSlot(prefix, pixel);
        if (lzw.table.codeAt(slot) != 0) {
            prefix = lzw.table.codeAt(slot);
            continue;
        }

        // A new string: send its prefix and give the string the next code.
        lzw.emitLzwCode(prefix);
        int assigned = lzw.nextCode;
        if (assigned <= LZW_MAX_CODE) {
            lzw.table.store(slot, prefix, pixel, assigned);
            ++lzw.nextCode;
        }
        // Widen the codes once the code limit is reached; at 12 bits start
        // the table afresh instead.
        if (assigned == lzw.codeLimit) {
            if (lzw.codeSize == LZW_MAX_CODE_SIZE) {
                lzw.emitLzwCode(lzw.clearCode);
                lzw.resetLzwTable(codeBits);
            } else {
                ++lzw.codeSize;
                lzw.codeLimit *= 2;
            }
        }
        prefix = pixel;
    }

    lzw.emitLzwCode(prefix);
    lzw.emitLzwCode(lzw.endCode);
    lzw.flushLzwCodes();
    std::fputc(0, file); // the terminating sub-block
    return std::ferror(file);
}

GifStatus writeGif(std::FILE* file, const GifPixelSource& source, int width, int height, int bits,
                   const GifPalette& palette)
{
    if (bits < 1 || bits > 8 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return GifStatus::Refused;
    if (writeGifScreenDescriptor(file, width, height, bits, 0, &palette) != 0)
        return GifStatus::ScreenDescriptorFailed;
    if (writeGifImageDescriptor(file, 0, 0, width, height, bits, nullptr) != 0)
        return GifStatus::ImageDescriptorFailed;
    if (compressLzw(file, source, bits) != 0)
        return GifStatus::CompressionFailed;
    std::fputc(';', file);
    return std::ferror(file) ? GifStatus::TrailerFailed : GifStatus::Ok;
}

} // namespace viewer
