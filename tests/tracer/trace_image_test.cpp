// The picture file: samples, the byte layout of header and rows, rows
// written in place and read back, and failures that are recorded.
#include <cstdio>

#include <gtest/gtest.h>

#include "test_scene.h"
#include "tracer/trace_image.h"

TEST(TraceImage, SamplesAreTruncatedAndPinnedToSixteenBits)
{
    struct Case {
        double v;
        uint16_t want;
    } cases[] = {
        {1.0, 4096},      {0.5, 2048},   {0.0, 0},       {1.9999, 8191}, {0.00012, 0}, {1.5, 6144},
        {15.9999, 65535}, {16.0, 65535}, {1e300, 65535}, {-0.5, 0},      {-1e300, 0},  {-0.0001, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toSample(c.v), c.want) << c.v;
}

TEST(TraceImage, ThreeByTwoPictureIsFortyBytes)
{
    TempPicture picture;
    TraceImageFile file(picture.file);
    ASSERT_TRUE(file.writeHeader(3, 2));
    RowBuffer top = {4096, 2048, 0, 1, 2, 3, 65535, 256, 255};
    RowBuffer bottom(9, 0);
    file.writeRow(top);
    file.writeRow(bottom);
    EXPECT_FALSE(file.failed());

    const std::string bytes = picture.bytes();
    ASSERT_EQ(bytes.size(), 40u);
    const unsigned char want[22] = {3, 0, 2, 0, 0x00, 0x10, 0x00, 0x08, 0,    0,    1,
                                    0, 2, 0, 3, 0,    0xff, 0xff, 0x00, 0x01, 0xff, 0x00};
    for (size_t i = 0; i < sizeof want; ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[i]), want[i]) << "byte " << i;
    for (size_t i = 22; i < 40; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(TraceImage, RowsRewrittenInPlaceAndReadBack)
{
    TempPicture picture;
    TraceImageFile file(picture.file);
    ASSERT_TRUE(file.writeHeader(2, 3));
    for (uint16_t r = 0; r < 3; ++r)
        file.writeRow(RowBuffer(6, r));
    file.writeRowAt(2, 1, RowBuffer{9, 8, 7, 6, 5, 4});

    RowBuffer row(6);
    file.readRowAt(2, 1, row);
    EXPECT_EQ(row, (RowBuffer{9, 8, 7, 6, 5, 4}));
    file.readRowAt(2, 2, row);
    EXPECT_EQ(row, RowBuffer(6, 2));
    EXPECT_FALSE(file.failed());
    EXPECT_EQ(picture.bytes().size(), 4u + 36u);

    // Beyond the end: zeros, and the short read is recorded
    file.readRowAt(2, 7, row);
    EXPECT_EQ(row, RowBuffer(6, 0));
    EXPECT_TRUE(file.failed());
}

TEST(TraceImage, OffsetsAreSixtyFourBit)
{
    // The last row of the largest picture the Render dialog allows
    EXPECT_EQ(traceRowOffset(20480, 20479), 4 + int64_t{6} * 20480 * 20479);
    EXPECT_GT(traceRowOffset(20480, 20479), int64_t{1} << 31);
}

TEST(TraceImage, FailedWritesAndSeeksAreRecorded)
{
    // A file open only for reading refuses every write
    TempPicture scratch;
    std::FILE* readOnly = std::fopen("/dev/null", "rb");
    ASSERT_NE(readOnly, nullptr);
    {
        TraceImageFile file(readOnly);
        file.writeRow(RowBuffer(6, 1));
        EXPECT_TRUE(file.failed());
    }
    std::fclose(readOnly);

    // A device that cannot seek
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full != nullptr) {
        TraceImageFile file(full);
        file.writeRow(RowBuffer(6, 1));
        EXPECT_TRUE(file.failed());
        std::fclose(full);
    }
}
