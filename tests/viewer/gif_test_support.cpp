/*
 * Makes reproducible test pictures, feeds them to the GIF writer and takes the resulting bytes
 * apart again. parseGifLayout checks the block structure and joins the data sub-blocks;
 * readLzwCodes then splits the joined bytes into codes without rebuilding any pixels. Problems in
 * the layout are returned as text, so the calling test decides how to fail.
 */
#include "gif_test_support.h"
#include "platform/core/dos_file.h"

#include <cstdio>

TestPicture randomPicture(std::string label, int width, int height, int bits, uint32_t seed,
                          int maxRun)
{
    TestPicture picture;
    picture.label = std::move(label);
    picture.width = width;
    picture.height = height;
    picture.bits = bits;
    // The standard fixes this generator's output, so a seed gives the same picture everywhere. The
    // order and number of draws matter too: the palette comes first, and changing either alters
    // the pictures behind the hashes in the reference test.
    std::mt19937 rng(seed);
    for (auto& entry : picture.palette) {
        for (uint8_t& component : entry)
            component = uint8_t(rng());
    }
    size_t count = size_t(width) * size_t(height);
    uint32_t mask = (1u << bits) - 1;
    while (picture.indices.size() < count) {
        uint8_t index = uint8_t(rng() & mask);
        // With maxRun 1 the remainder is 0 and the run is one pixel, yet the draw is still
        // consumed.
        size_t run = 1 + rng() % uint32_t(maxRun);
        for (size_t k = 0; k < run && picture.indices.size() < count; ++k)
            picture.indices.push_back(index);
    }
    return picture;
}

viewer::GifStatus writePicture(std::FILE* file, const TestPicture& picture)
{
    size_t at = 0;
    // Hands out one index per call, and -1 once the pixels are used up; the position lives in this
    // function, so each write starts at the first pixel.
    auto source = [&]() -> int16_t {
        return at < picture.indices.size() ? picture.indices[at++] : -1;
    };
    return viewer::writeGif(file, source, picture.width, picture.height, picture.bits,
                            picture.palette);
}

viewer::GifStatus writePicture(const std::string& path, const TestPicture& picture)
{
    std::FILE* file = dos::openFile(path.c_str(), "wb");
    if (!file)
        return viewer::GifStatus::ScreenDescriptorFailed;
    viewer::GifStatus status = writePicture(file, picture);
    std::fclose(file);
    return status;
}

GifLayout parseGifLayout(const std::vector<uint8_t>& file, int bits)
{
    GifLayout layout;
    // Header and screen descriptor take 13 bytes, then three per palette entry: at 8 bits the
    // image descriptor starts at 13 + 768 = 781. The 11 bytes checked next are that descriptor and
    // the code size.
    size_t at = 13 + 3 * (size_t(1) << bits);
    if (file.size() < at + 11 || file[at] != ',') {
        layout.error = "no image descriptor after the colour table";
        return layout;
    }
    at += 10;
    layout.minimumCodeSize = file[at++];
    for (;;) {
        if (at >= file.size()) {
            layout.error = "data runs past the end of the file";
            return layout;
        }
        int count = file[at++];
        if (count == 0)
            break;
        if (at + count > file.size()) {
            layout.error = "sub-block runs past the end of the file";
            return layout;
        }
        layout.blockSizes.push_back(count);
        layout.data.insert(layout.data.end(), file.begin() + at, file.begin() + at + count);
        at += count;
    }
    // The trailer has to be the very last byte, so extra bytes after it are an error as well.
    if (at + 1 != file.size() || file[at] != ';')
        layout.error = "no trailer right after the image data";
    return layout;
}

std::vector<int> readLzwCodes(const std::vector<uint8_t>& data, int minimumCodeSize)
{
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::vector<int> codes;
    size_t bit = 0;
    int width = minimumCodeSize + 1;
    int sinceClear = 0;
    auto read = [&](int bits) {
        int code = 0;
        for (int k = 0; k < bits; ++k, ++bit) {
            if (bit / 8 < data.size() && (data[bit / 8] >> (bit % 8)) & 1)
                code |= 1 << k;
        }
        return code;
    };
    // Lets the last read run up to 7 bits past the data; read() takes those bits as 0.
    while (bit + width <= data.size() * 8 + 7) {
        int code = read(width);
        // The end code may come one bit narrower than a decoder reads it (the
        // writer does not widen after the last string); the top bit read is
        // then padding, and the value is one no encoder could have sent yet.
        int narrow = code & ((1 << (width - 1)) - 1);
        if (code > clear + 1 + sinceClear && narrow == end)
            code = end;
        codes.push_back(code);
        if (code == end)
            break;
        if (code == clear) {
            width = minimumCodeSize + 1;
            sinceClear = 0;
            continue;
        }
        // After the k-th code following a clear the encoder has assigned
        // the code clear + 1 + k; reaching the width's limit widens the codes.
        ++sinceClear;
        // With a minimum code size of 8, clear is 256 and codes start at 9 bits; after 255 codes
        // 257 + 255 = 512, so the next is read with 10. At 12 bits the width stays until a clear
        // code resets it.
        if (clear + 1 + sinceClear == (1 << width) && width < 12)
            ++width;
    }
    return codes;
}
