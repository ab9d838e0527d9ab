// The writer's bytes on pictures that stress the code table (a table that
// fills and restarts, one colour, noise at every depth) against hashes of
// files that the writer produced before its code table was replaced. Any
// change of the code table that changes a single byte fails here; giflib and
// PIL decode the same files back to the pictures, so that the hashes pin
// pictures that are right, not only old output.
#include "viewer/gif_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gif_decoders.h"
#include "gif_test_support.h"
#include "tests/support/fnv1a.h"
#include "tests/support/temp_folder.h"

namespace {

struct WrittenGif {
    viewer::GifStatus status;
    std::vector<uint8_t> bytes;
    uint64_t hash;
};

WrittenGif writeToMemory(const TestPicture& picture)
{
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&bytes, &size);
    viewer::GifStatus status = writePicture(file, picture);
    std::fclose(file);
    WrittenGif written{status, std::vector<uint8_t>(bytes, bytes + size),
                       fnv1a(std::string_view(bytes, size))};
    std::free(bytes);
    return written;
}

TestPicture filled(std::string label, int width, int height, uint8_t (*index)(int x, int y))
{
    TestPicture picture = randomPicture(std::move(label), width, height, 8, 5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.indices[size_t(y) * size_t(width) + size_t(x)] = index(x, y);
    }
    return picture;
}

} // namespace

TEST(GifReferenceBytes, TrickyPicturesKeepTheirBytes)
{
    struct Case {
        TestPicture picture;
        size_t size;
        uint64_t hash;
        int clears; // clear codes in the data, the first one included
    };
    const Case cases[] = {
        // Noise: the table fills to code 4095 and restarts again and again.
        {randomPicture("noise", 640, 480, 8, 21), 423300, 0xc23435244b8be6f9ull, 78},
        {randomPicture("noise-4bit", 333, 201, 4, 22), 40901, 0x37fab9b8359b96acull, 8},
        {randomPicture("noise-2bit", 257, 263, 2, 23), 19603, 0x2b1db0108f39d94eull, 4},
        {randomPicture("noise-1bit", 512, 300, 1, 24), 22925, 0xe182e06f99dcaa1eull, 5},
        // One colour: ever longer strings; this size fills the whole table
        // (runs of 1 to 3838 pixels) and then sends the clear code.
        {filled("one-colour-full-table", 4096, 1800, [](int, int) -> uint8_t { return 77; }), 6297,
         0x405a17e4f57c982dull, 2},
        {filled("one-colour", 640, 480, [](int, int) -> uint8_t { return 0; }), 1751,
         0x813f158bfbd1407dull, 1},
        // Runs and repeating patterns: many strings found again.
        {randomPicture("runs", 640, 480, 8, 25, 40), 73698, 0x72aa2ff4ea5364d7ull, 14},
        {filled("diagonal", 640, 480, [](int x, int y) -> uint8_t { return uint8_t(x + y); }),
         56227, 0x393f0069a07546fcull, 11},
        {filled("checks", 640, 480,
                [](int x, int y) -> uint8_t { return uint8_t(((x / 3) ^ (y / 5)) & 7); }),
         21545, 0xc4384f6f7061e719ull, 4},
    };
    TempFolder folder("gif-reference");
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        WrittenGif written = writeToMemory(c.picture);
        ASSERT_EQ(written.status, viewer::GifStatus::Ok) << c.picture.label;
        EXPECT_EQ(written.bytes.size(), c.size) << c.picture.label;
        EXPECT_EQ(written.hash, c.hash) << c.picture.label << ": 0x" << std::hex << written.hash;
        GifLayout layout = parseGifLayout(written.bytes, c.picture.bits);
        ASSERT_EQ(layout.error, "") << c.picture.label;
        std::vector<int> codes = readLzwCodes(layout.data, layout.minimumCodeSize);
        int clearCode = 1 << layout.minimumCodeSize;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), clearCode), c.clears) << c.picture.label;
        paths.push_back(folder.file(c.picture.label + ".gif"));
        folder.write(c.picture.label + ".gif",
                     std::string(written.bytes.begin(), written.bytes.end()));
        expectDecodesTo(decodeWithGiflib(paths.back()), c.picture, "giflib");
    }
    const std::vector<DecodedGif> pil = decodeWithPil(paths);
    ASSERT_EQ(pil.size(), std::size(cases));
    for (size_t i = 0; i < pil.size(); ++i)
        expectDecodesTo(pil[i], cases[i].picture, "PIL");
}
