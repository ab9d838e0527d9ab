/*
 * Pictures are written through the GIF writer and the results are checked in two ways: byte by
 * byte or code by code against the GIF layout, and by decoding with giflib and PIL. The fixture
 * turns a picture's label into a file in its scratch folder, so tests can reopen a file by that
 * name. Later tests feed refused sizes, broken pixel sources and a full device, and compare the
 * status with what reached the file. The last test works on the LZW string table alone, without a
 * file.
 */
#include "platform/core/dos_file.h"
#include "viewer/gif_writer.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "gif_decoders.h"
#include "gif_test_support.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using viewer::GifStatus;

namespace {

class GifWriterTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (scratch.path() / name).string(); }

    // Writes the picture and returns the file's bytes.
    std::vector<uint8_t> write(const TestPicture& picture)
    {
        // The label becomes the file name, so two pictures with the same label in one test would
        // share a file.
        std::string file = path(picture.label + ".gif");
        // EXPECT is used because gtest's ASSERT macros need a function that returns void; after a
        // failure the file is still read.
        EXPECT_EQ(writePicture(file, picture), GifStatus::Ok) << picture.label;
        return readBytes(file);
    }

    WorkFolder scratch{"viewer-gif"};
};

TestPicture onePixelValue(const std::string& label, int width, int height, uint8_t value)
{
    // The palette made here is kept and only the indices are overwritten, so the palette checks
    // still have varied entries to compare.
    TestPicture picture = randomPicture(label, width, height, 8, 1);
    std::fill(picture.indices.begin(), picture.indices.end(), value);
    return picture;
}

std::vector<uint8_t> bytesAfterColourTable(const std::vector<uint8_t>& file)
{
    // Skips the 6-byte signature, the 7-byte screen descriptor and 256 colours of 3 bytes. It fits
    // 8-bit files only, and the file must hold at least those 781 bytes.
    return std::vector<uint8_t>(file.begin() + 13 + 768, file.end());
}

} // namespace

TEST_F(GifWriterTest, TwoBlackPixelsGiveTheExactFile)
{
    TestPicture picture = onePixelValue("two", 2, 1, 0);
    std::vector<uint8_t> file = write(picture);
    // 800 bytes: header, colour table, image descriptor, minimum code size, a sub-block of one
    // length byte and five data bytes, the empty block that ends the data, and the trailer. The
    // fixed offsets below rely on this size.
    ASSERT_EQ(file.size(), 13u + 768 + 10 + 1 + 6 + 1 + 1);

    std::vector<uint8_t> head(file.begin(), file.begin() + 13);
    // 0xF7 is 0x80 for a global colour table, 7 << 4 for the colour resolution and 7 for a table
    // of 2^8 entries.
    EXPECT_EQ(head,
              (std::vector<uint8_t>{0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 2, 0, 1, 0, 0xF7, 0, 0}));
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(file[13 + 3 * i + c], picture.palette[i][c]);
    }
    // The five data bytes hold four 9-bit codes, lowest bits first: 256 (clear), 0, 0 and 257
    // (end). That makes 36 bits, so the last byte is padded with zeros.
    EXPECT_EQ(bytesAfterColourTable(file),
              (std::vector<uint8_t>{0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x07, 0x08, 0x05, 0x00, 0x01,
                                    0x00, 0x08, 0x08, 0x00, 0x3B}));
}

TEST_F(GifWriterTest, RepeatedPairIsFoundAgain)
{
    std::vector<uint8_t> file = write(onePixelValue("run", 4, 1, 200));
    GifLayout layout = parseGifLayout(file, 8);
    ASSERT_EQ(layout.error, "");
    // The second pixel stores the pair 200, 200 as code 258, the first free one. Pixels two and
    // three are then sent as 258, and the fourth is left over as a plain 200.
    EXPECT_EQ(readLzwCodes(layout.data, 8), (std::vector<int>{256, 200, 258, 200, 257}));
}

TEST_F(GifWriterTest, DescriptorsFollowTheBitsPerPixel)
{
    for (int bits = 1; bits <= 8; ++bits) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        TestPicture picture = randomPicture("bits" + std::to_string(bits), 3, 2, bits, bits);
        std::vector<uint8_t> file = write(picture);
        // Three bytes for each of 2^bits colours: 6 bytes at 1 bit, 768 at 8 bits. The offsets
        // below move with it.
        size_t table = 3 * (size_t(1) << bits);
        ASSERT_GT(file.size(), 13 + table + 11);
        // At 3 bits this is 0x80 | 0x20 | 2 = 0xA2, the same depth stored twice, less one.
        EXPECT_EQ(file[10], 0x80 | ((bits - 1) << 4) | (bits - 1));
        EXPECT_EQ(file[13 + table], ',');
        // The top bit of this byte stays clear, which says that no local colour table follows the
        // image descriptor.
        EXPECT_EQ(file[13 + table + 9], bits - 1);
        // GIF has no minimum code size below 2, so a 1-bit picture is sent with 2 while its colour
        // table keeps two entries.
        EXPECT_EQ(file[13 + table + 10], std::max(bits, 2)) << "minimum code size";
        EXPECT_EQ(parseGifLayout(file, bits).error, "");
    }
}

TEST_F(GifWriterTest, RoundTripsThroughGiflibAndPil)
{
    // The shapes cover a single pixel, one column, one row, noise that fills the code table and
    // long runs that give long strings.
    std::vector<TestPicture> pictures = {
        randomPicture("noise", 320, 320, 8, 11),
        randomPicture("runs", 257, 199, 8, 12, 40),
        randomPicture("long-runs", 300, 200, 8, 13, 3000),
        randomPicture("single", 1, 1, 8, 14),
        randomPicture("column", 1, 5000, 8, 15),
        randomPicture("row", 5000, 1, 8, 16),
        randomPicture("row-runs", 5000, 1, 8, 17, 7),
    };
    for (int bits = 1; bits <= 8; ++bits) {
        // The depth is part of the label, so the files of all depths stay side by side until they
        // are decoded below.
        pictures.push_back(randomPicture("noise-bits" + std::to_string(bits), 131, 97, bits, bits));
        pictures.push_back(
            randomPicture("runs-bits" + std::to_string(bits), 97, 131, bits, 100 + bits, 5));
    }
    // 255 pixels without a repeated pair: the last string is the 255th code
    // after the clear, the point at which decoders widen their codes.
    TestPicture ramp = randomPicture("ramp", 255, 1, 8, 18);
    for (int i = 0; i < 255; ++i)
        ramp.indices[i] = uint8_t(i);
    pictures.push_back(ramp);

    // All files are written and their layout checked first; the decoders then work through the
    // same list, and result i is compared with picture i.
    std::vector<std::string> paths;
    for (const TestPicture& picture : pictures) {
        paths.push_back(path(picture.label + ".gif"));
        ASSERT_EQ(writePicture(paths.back(), picture), GifStatus::Ok) << picture.label;
        GifLayout layout = parseGifLayout(readBytes(paths.back()), picture.bits);
        EXPECT_EQ(layout.error, "") << picture.label;
        for (int size : layout.blockSizes)
            ASSERT_LE(size, 255) << picture.label;
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        expectDecodesTo(decodeWithGiflib(paths[i]), pictures[i], "giflib");
    std::vector<DecodedGif> pil = decodeWithPil(paths);
    for (size_t i = 0; i < pictures.size(); ++i)
        expectDecodesTo(pil[i], pictures[i], "PIL");
}

TEST_F(GifWriterTest, NoisyPictureRestartsTheTableAtTwelveBits)
{
    TestPicture picture = randomPicture("noise", 320, 320, 8, 11);
    GifLayout layout = parseGifLayout(write(picture), 8);
    ASSERT_EQ(layout.error, "");
    std::vector<int> codes = readLzwCodes(layout.data, 8);
    // front() and back() need at least one code.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 256);
    EXPECT_EQ(codes.back(), 257);
    // The count includes the clear that opens the stream.
    int clears = int(std::count(codes.begin(), codes.end(), 256));
    EXPECT_GT(clears, 10);
    // Between two clears the table fills to code 4095: 3838 codes are sent.
    std::vector<size_t> at;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 256)
            at.push_back(i);
    }
    // The subtraction counts the codes strictly between two clears. It gives 3839, one more than
    // the 3838 table entries from 258 to 4095. Codes after the last clear are not measured, as no
    // further clear ends them.
    for (size_t k = 1; k < at.size(); ++k)
        EXPECT_EQ(at[k] - at[k - 1] - 1, 3839u) << "reset " << k;
    // Full sub-blocks hold 254 or 255 bytes.
    for (size_t k = 0; k + 1 < layout.blockSizes.size(); ++k)
        EXPECT_GE(layout.blockSizes[k], 254) << "block " << k;
}

TEST_F(GifWriterTest, FinalCodesOfMoreThanOneSubBlockAreSplit)
{
    // This row leaves 256 bytes of codes after the end code, one more than a
    // sub-block carries.
    TestPicture picture = randomPicture("split", 5690, 1, 8, 1);
    std::vector<uint8_t> file = write(picture);
    GifLayout layout = parseGifLayout(file, 8);
    ASSERT_EQ(layout.error, "");
    // Reading the last block but one below needs two blocks.
    ASSERT_GE(layout.blockSizes.size(), 2u);
    // The 256 bytes left over must come out as 255 + 1, since a sub-block's length is a single
    // byte.
    EXPECT_EQ(layout.blockSizes[layout.blockSizes.size() - 2], 255);
    EXPECT_EQ(layout.blockSizes.back(), 1);
    expectDecodesTo(decodeWithGiflib(path("split.gif")), picture, "giflib");
    expectDecodesTo(decodeWithPil({path("split.gif")}).front(), picture, "PIL");
}

TEST_F(GifWriterTest, RefusesWhatGifCannotHoldAndWritesNothing)
{
    struct Case {
        int width, height, bits;
    } cases[] = {{2, 2, 0}, {2, 2, 9},  {2, 2, 16}, {0, 2, 8},
                 {2, 0, 8}, {-3, 2, 8}, {2, -1, 8}, {70000, 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", bits " << c.bits);
        TestPicture picture = randomPicture("refused", 2, 2, 8, 3);
        // Only the numbers are changed; the pixel buffer stays that of a 2 x 2 picture. The width
        // 70000 is above 65535, the most that a 16-bit GIF field holds.
        picture.width = c.width;
        picture.height = c.height;
        picture.bits = c.bits;
        EXPECT_EQ(writePicture(path("refused.gif"), picture), GifStatus::Refused);
        // The file exists but is empty, so the refusal must come before the first byte of the
        // header is written.
        EXPECT_EQ(fs::file_size(path("refused.gif")), 0u);
    }
}

TEST_F(GifWriterTest, SourceWithoutPixelsOrWithBadIndexFailsTheCompression)
{
    viewer::GifPalette palette{};
    struct Case {
        const char* label;
        std::vector<int16_t> pixels;
        int bits;
        size_t dataBytes; // what follows the image descriptor
    } cases[] = {
        {"no pixel", {}, 8, 1},
        {"first index too large", {4}, 2, 1},
        {"later index too large", {1, 0, 2}, 1, 1},
        {"negative index", {3, -2}, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::FILE* file = dos::openFile(path("bad.gif").c_str(), "wb");
        size_t at = 0;
        // Hands out the listed pixels and then -1, the end mark. None of the lists holds three
        // valid pixels for the 3 x 1 picture.
        auto source = [&]() -> int16_t { return at < c.pixels.size() ? c.pixels[at++] : -1; };
        EXPECT_EQ(viewer::writeGif(file, source, 3, 1, c.bits, palette),
                  GifStatus::CompressionFailed);
        // Closing flushes the stream, so the bytes read next are all that was written.
        std::fclose(file);
        std::vector<uint8_t> bytes = readBytes(path("bad.gif"));
        // At 1 bit this is 13 + 6 + 10 = 29, the offset of the minimum code size.
        size_t head = 13 + 3 * (size_t(1) << c.bits) + 10;
        // One byte after the descriptor means that no codes, end block or trailer follow, even
        // where valid pixels came before the bad one.
        ASSERT_EQ(bytes.size(), head + c.dataBytes);
        EXPECT_EQ(bytes[head], std::max(c.bits, 2)) << "only the minimum code size";
    }
}

TEST_F(GifWriterTest, WriteErrorsAreReturned)
{
    TestPicture picture = randomPicture("noise", 320, 320, 8, 11);
    auto writeTo = [&](bool buffered) {
        // On Linux this device accepts an open and fails writes with "no space left".
        std::FILE* file = dos::openFile("/dev/full", "wb");
        // Buffering has to be chosen before the first write to the stream.
        if (!buffered)
            std::setvbuf(file, nullptr, _IONBF, 0);
        // Local to the lambda, so both runs start at the first pixel.
        size_t at = 0;
        auto source = [&]() -> int16_t {
            return at < picture.indices.size() ? picture.indices[at++] : -1;
        };
        GifStatus status =
            viewer::writeGif(file, source, picture.width, picture.height, 8, picture.palette);
        std::fclose(file);
        return status;
    };
    // Unbuffered, the very first write fails. Buffered, the 791 bytes before the compressed data
    // stay in memory, and the error first shows when the codes of this large picture overflow the
    // buffer.
    EXPECT_EQ(writeTo(false), GifStatus::ScreenDescriptorFailed);
    EXPECT_EQ(writeTo(true), GifStatus::CompressionFailed);
}

TEST(LzwCodeTable, KeepsEveryStringApartUpToTheLastFreeSlot)
{
    viewer::LzwCodeTable table;
    // Every slot but one taken by distinct strings: each is found with its
    // own code, and a string not stored finds the one empty slot (the probe
    // wraps round the end of the table to reach it).
    const int stored = viewer::LZW_HASH_SIZE - 1;
    // Prefix and pixel together give k back, so no two strings are equal: k = 0 gives (0, 3) and k
    // = 4096 gives (0, 203). The pixel fits a byte for k below 8192.
    auto prefixOf = [](int k) { return k % 4096; };
    auto pixelOf = [](int k) { return k / 4096 * 200 + 3; };
    for (int k = 0; k < stored; ++k) {
        int slot = table.findSlot(prefixOf(k), pixelOf(k));
        // Code 0 marks a free slot. Any other value here would mean that two different strings
        // were taken for one.
        ASSERT_EQ(table.codeAt(slot), 0) << "string " << k << " found before it was stored";
        // Codes run from 1 to 4095 and then start again at 1, so a stored string never carries the
        // free mark 0.
        table.store(slot, prefixOf(k), pixelOf(k), 1 + k % 4095);
    }
    for (int k = 0; k < stored; ++k)
        ASSERT_EQ(table.codeAt(table.findSlot(prefixOf(k), pixelOf(k))), 1 + k % 4095) << k;
    // prefixOf and pixelOf never give this pair, because their pixels are 3 plus a multiple of
    // 200.
    const int prefix = 4095, pixel = 255;
    ASSERT_EQ(table.codeAt(table.findSlot(prefix, pixel)), 0);
    // This fills the last slot. Until clear() only a stored string is looked up, as no free slot
    // is left to end a search for another.
    table.store(table.findSlot(prefix, pixel), prefix, pixel, 4095);
    EXPECT_EQ(table.codeAt(table.findSlot(prefix, pixel)), 4095);

    table.clear();
    for (int k = 0; k < stored; k += 97)
        EXPECT_EQ(table.codeAt(table.findSlot(prefixOf(k), pixelOf(k))), 0) << k;
}
