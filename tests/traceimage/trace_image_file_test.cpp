// The picture file as the tracer writes it: the byte layout of header and
// rows, rows written in place and read back, and failures that are recorded.

#include "platform/core/dos_file.h"
#include "traceimage/trace_image_file.h"

#include <gtest/gtest.h>

#include "picture_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

TEST(TraceImageFile, ThreeByTwoPictureIsFortyBytes)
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

TEST(TraceImageFile, RowsRewrittenInPlaceAndReadBack)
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

TEST(TraceImageFile, ARowCutShortReadsItsWholeSamplesAndIsRecorded)
{
    // One row of two pixels and three bytes of the next: a sample and a half.
    TempPicture picture(words({2, 2, 1, 2, 3, 4, 5, 6, 0x1234}) + "\x77");
    TraceImageFile file(picture.file);
    RowBuffer row(6, 9);
    file.readRowAt(2, 0, row);
    EXPECT_EQ(row, (RowBuffer{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(file.failed());
    file.readRowAt(2, 1, row);
    EXPECT_EQ(row, (RowBuffer{0x1234, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(file.failed());
}

TEST(TraceImageFile, OffsetsAreSixtyFourBit)
{
    // The last row of the largest picture the Render dialog allows
    EXPECT_EQ(traceRowOffset(20480, 20479), 4 + int64_t{6} * 20480 * 20479);
    EXPECT_GT(traceRowOffset(20480, 20479), int64_t{1} << 31);
    // and of the largest picture a header can announce
    EXPECT_EQ(traceRowOffset(32767, 32766), int64_t{4} + int64_t{6} * 32767 * 32766);
}

TEST(TraceImageFile, FailedWritesAndSeeksAreRecorded)
{
    // A file open only for reading refuses every write
    std::FILE* readOnly = dos::openFile("/dev/null", "rb");
    ASSERT_NE(readOnly, nullptr);
    {
        TraceImageFile file(readOnly);
        file.writeRow(RowBuffer(6, 1));
        EXPECT_TRUE(file.failed());
    }
    std::fclose(readOnly);

    // A device that cannot seek
    std::FILE* full = dos::openFile("/dev/full", "wb");
    if (full != nullptr) {
        TraceImageFile file(full);
        file.writeRow(RowBuffer(6, 1));
        EXPECT_TRUE(file.failed());
        std::fclose(full);
    }
}

TEST(TraceImageFile, FinishPutsThePictureInPlaceWhileTheRendererStillRuns)
{
    WorkFolder folder("trace_finish");
    folder.write("pic.bin", "an earlier picture");
    const std::string whole = words({2, 1, 1, 2, 3, 4, 5, 6});
    std::string seen;
    std::vector<std::string> names;
    const bool written = writeTraceImage("pic.bin", 2, 1, [&](TraceImageFile& file) {
        file.writeRow(RowBuffer{1, 2, 3, 4, 5, 6});
        file.finish();
        EXPECT_TRUE(file.committed());
        seen = fileBytes(folder.file("pic.bin"));
        names = folderNames(folder.path());
        // Nothing reaches the picture after that.
        file.writeRow(RowBuffer(6, 9));
        EXPECT_TRUE(file.failed());
        file.finish();
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(seen, whole);
    EXPECT_EQ(names, std::vector<std::string>{"pic.bin"});
    EXPECT_EQ(fileBytes(folder.file("pic.bin")), whole);
}
