// Reading the picture file as OKULA and PIXTOR do: the header, the largest
// sample, pixels and blocks of rows, on pictures built byte by byte and on
// what the writer writes.

#include "platform/core/dos_file.h"
#include "traceimage/trace_image_reader.h"

#include <gtest/gtest.h>

#include "picture_bytes.h"
#include "traceimage/trace_image_file.h"

namespace {

TEST(TraceImageLayout, HeadersAreSignedLittleEndianWords)
{
    struct Case {
        std::string bytes;
        int width, height;
    } cases[] = {
        {words({3, 2}), 3, 2},
        {words({0x0102, 0x7fff}), 258, 32767},
        {words({0x8000, 0xffff}), -32768, -1},
        {words({0, 0}), 0, 0},
    };
    for (const Case& c : cases) {
        int width = 99, height = 99;
        decodeTraceImageHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), width, height);
        EXPECT_EQ(width, c.width) << c.width;
        EXPECT_EQ(height, c.height) << c.width;
        // The writer's header is the same bytes.
        uint8_t encoded[TRACE_IMAGE_HEADER_BYTES];
        encodeTraceImageHeader(int16_t(c.width), int16_t(c.height), encoded);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(encoded), 4), c.bytes) << c.width;
    }
}

TEST(TraceImageLayout, TheLargestSampleIsComparedUnsigned)
{
    // Every length up to three vectors and a bit, the largest at every place.
    for (size_t count = 0; count <= 27; ++count) {
        for (size_t at = 0; at < count; ++at) {
            RowBuffer samples(count, 0x7fff);
            samples[at] = 0x8001;
            EXPECT_EQ(largestSample(samples.data(), count), 0x8001) << count << " at " << at;
            samples[at] = 65535;
            EXPECT_EQ(largestSample(samples.data(), count), 65535) << count << " at " << at;
        }
    }
    EXPECT_EQ(largestSample(nullptr, 0), 0);
    const RowBuffer small = {3, 1, 4, 1, 5, 9, 2, 6, 5};
    EXPECT_EQ(largestSample(small.data(), small.size()), 9);
}

TEST(TraceImageLayout, ASampleCutShortIsZeroOrItsLowByte)
{
    struct Case {
        const char* label;
        std::string bytes;
        HalfSample half;
        size_t whole;
        RowBuffer samples;
    } cases[] = {
        {"all there", words({1, 0x0203, 0xfffe}), HalfSample::Zero, 3, {1, 0x0203, 0xfffe}},
        {"half a sample, zero", words({7}) + "\x42", HalfSample::Zero, 1, {7, 0, 0}},
        {"half a sample, low byte", words({7}) + "\x42", HalfSample::LowByte, 1, {7, 0x42, 0}},
        {"nothing", "", HalfSample::LowByte, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TempPicture picture(c.bytes);
        RowBuffer samples(3, 0x5555);
        EXPECT_EQ(readSamples(picture.file, samples.data(), samples.size(), c.half), c.whole)
            << c.label;
        EXPECT_EQ(samples, c.samples) << c.label;
    }
}

TEST(TraceImageReader, ReadsWhatTheWriterWrote)
{
    TempPicture picture;
    {
        TraceImageFile file(picture.file);
        ASSERT_TRUE(file.writeHeader(2, 2));
        file.writeRow({10, 20, 30, 40, 50, 60});
        file.writeRow({70, 80, 90, 65535, 0, 4096});
        ASSERT_FALSE(file.failed());
    }
    std::rewind(picture.file);
    TraceImageReader reader(picture.file);
    int width = 0, height = 0;
    ASSERT_TRUE(reader.readHeader(width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    const SampleScan scan = reader.scanSamples();
    EXPECT_EQ(scan.largest, 65535);
    EXPECT_FALSE(scan.readFailed);
    // The scan keeps the position: the pixels follow.
    EXPECT_EQ(reader.position(), TRACE_IMAGE_HEADER_BYTES);
    const TraceSamples expected[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {65535, 0, 4096}};
    for (const TraceSamples& want : expected) {
        TraceSamples got;
        ASSERT_TRUE(reader.readPixel(got));
        EXPECT_EQ(got, want);
    }
    TraceSamples after;
    EXPECT_FALSE(reader.readPixel(after));
    // A row read again from where it starts.
    reader.seek(traceRowOffset(2, 1));
    TraceSamples again;
    ASSERT_TRUE(reader.readPixel(again));
    EXPECT_EQ(again, (TraceSamples{70, 80, 90}));

    RowBuffer rows;
    ASSERT_TRUE(reader.readRows(2, 0, 2, rows));
    EXPECT_EQ(rows, (RowBuffer{10, 20, 30, 40, 50, 60, 70, 80, 90, 65535, 0, 4096}));
    ASSERT_TRUE(reader.readRows(2, 1, 1, rows));
    EXPECT_EQ(rows, (RowBuffer{70, 80, 90, 65535, 0, 4096}));
}

TEST(TraceImageReader, AFileShorterThanItsHeaderHoldsNoPicture)
{
    for (const std::string& bytes :
         {std::string(), std::string("\x01"), std::string("\x01\x00\x01", 3)}) {
        TempPicture picture(bytes);
        TraceImageReader reader(picture.file);
        int width = 0, height = 0;
        EXPECT_FALSE(reader.readHeader(width, height)) << bytes.size();
    }
}

TEST(TraceImageReader, TheScanCountsEveryWholeWordToTheEnd)
{
    struct Case {
        const char* label;
        std::string samples; // after a 1 x 1 header
        uint16_t largest;
    } cases[] = {
        {"no samples", "", 0},
        {"a pixel", words({100, 50, 1}), 100},
        {"an odd last byte is no sample", words({100, 0, 0}) + "\xff", 100},
        {"samples after the rows count", words({100, 0, 0, 200}), 200},
        {"a pixel cut short", words({7, 300}), 300},
    };
    for (const Case& c : cases) {
        TempPicture picture(words({1, 1}) + c.samples);
        TraceImageReader reader(picture.file);
        int width = 0, height = 0;
        ASSERT_TRUE(reader.readHeader(width, height));
        const SampleScan scan = reader.scanSamples();
        EXPECT_EQ(scan.largest, c.largest) << c.label;
        EXPECT_FALSE(scan.readFailed) << c.label;
        EXPECT_EQ(reader.position(), TRACE_IMAGE_HEADER_BYTES) << c.label;
    }
}

TEST(TraceImageReader, TheScanReadsPicturesLargerThanItsBlocks)
{
    // A megabyte and a bit of samples, the largest in the last word and,
    // in a second picture, in the middle.
    const size_t count = (1u << 19) + 3;
    std::string samples;
    for (size_t i = 0; i < count; ++i)
        samples += word(static_cast<unsigned>(i % 40000));
    for (size_t at : {count - 1, count / 2 + 1}) {
        std::string bytes = words({1, 1}) + samples;
        bytes.replace(4 + 2 * at, 2, word(0xabcd));
        TempPicture picture(bytes);
        TraceImageReader reader(picture.file);
        int width = 0, height = 0;
        ASSERT_TRUE(reader.readHeader(width, height));
        EXPECT_EQ(reader.scanSamples().largest, 0xabcd) << at;
    }
}

TEST(TraceImageReader, AFileThatCannotBeReadIsSaid)
{
    // A folder opens as a stream on this system, but every read fails.
    std::FILE* folder = dos::openFile("/", "rb");
    ASSERT_NE(folder, nullptr);
    TraceImageReader reader(folder);
    EXPECT_TRUE(reader.scanSamples().readFailed);
    RowBuffer rows;
    EXPECT_FALSE(reader.readRows(1, 0, 1, rows));
    EXPECT_EQ(rows, RowBuffer(3, 0));
    std::fclose(folder);
}

TEST(TraceImageReader, RowsAFileLacksAreZeroAndAHalfSampleIsItsLowByte)
{
    // Two rows of two pixels announced; the top row there, then one sample
    // and a half of the next.
    TempPicture picture(words({2, 2, 10, 20, 30, 40, 50, 60, 255}) + "\x07");
    TraceImageReader reader(picture.file);
    RowBuffer rows(1, 9);
    ASSERT_TRUE(reader.readRows(2, 0, 2, rows));
    EXPECT_EQ(rows, (RowBuffer{10, 20, 30, 40, 50, 60, 255, 7, 0, 0, 0, 0}));
    // Rows wholly beyond the end are black.
    ASSERT_TRUE(reader.readRows(2, 5, 1, rows));
    EXPECT_EQ(rows, RowBuffer(6, 0));
}

} // namespace
