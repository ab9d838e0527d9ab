// Screenshot files when writing fails: the earlier file stays as it was and
// no temporary file is left; a link at the name is replaced.

#include <gtest/gtest.h>
#include <memory>
#include <png.h>

#include "platform/video/scan_out.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

namespace fs = std::filesystem;

namespace {

// Noise, which compresses badly: the file takes several blocks.
pc::Frame noiseFrame()
{
    pc::Frame frame;
    frame.width = 200;
    frame.height = 150;
    // The fixed seed gives the same bytes on each run. Unsigned overflow wraps, and bits 16 to 23
    // are taken because the low bits of such a generator repeat soon: the lowest merely
    // alternates.
    uint32_t seed = 7;
    for (int i = 0; i < frame.width * frame.height * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        frame.rgb.push_back(static_cast<uint8_t>(seed >> 16));
    }
    return frame;
}

// Gives an empty vector when the file can't be read as a PNG, which never equals the 90000 bytes
// of a noise frame.
std::vector<uint8_t> decode(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // The format must be set before PNG_IMAGE_SIZE, which works from it: 200 x 150 x 3 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

class PngFileTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a planned fault can't reach the next test.
    void TearDown() override { dos::resetSafeFileFaults(); }
    TempFolder folder{"png_file"};
    const pc::Frame frame = noiseFrame();
};

TEST_F(PngFileTest, AFailedWriteLeavesTheEarlierScreenshot)
{
    const std::string path = folder.file("shot.png");
    std::string error;
    // A failed ASSERT_TRUE leaves only the lambda, not the test.
    const int blocks = countBlockWrites([&] { ASSERT_TRUE(pc::writePng(path, frame, error)); });
    ASSERT_GE(blocks, 3);
    ASSERT_EQ(decode(path), frame.rgb);
    for (const WriteFault& fault : writeFaults(blocks)) {
        // Each fault starts from the same known text, not from what the round before left.
        folder.write("shot.png", "an earlier screenshot");
        planWriteFault(fault);
        error.clear();
        EXPECT_FALSE(pc::writePng(path, frame, error)) << fault.label;
        // rfind from position 0 matches only a prefix.
        EXPECT_EQ(error.rfind("cannot write " + path, 0), 0u) << fault.label << ": " << error;
        EXPECT_EQ(folder.read("shot.png"), "an earlier screenshot") << fault.label;
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"shot.png"}) << fault.label;
    }
}

// writePng as every writer's test tries it.
WriterCase pngWriter(const pc::Frame& frame)
{
    // The lambdas outlive this function, so they share ownership of both strings. The frame is
    // held by reference and must outlive the writer.
    auto error = std::make_shared<std::string>();
    auto path = std::make_shared<std::string>();
    WriterCase writer;
    writer.name = "shot.png";
    writer.write = [&frame, error, path](const fs::path& folder) {
        *path = (folder / "shot.png").string();
        error->clear();
        return pc::writePng(*path, frame, *error);
    };
    writer.expectWritten = [&frame](const fs::path& file) {
        EXPECT_EQ(decode(file.string()), frame.rgb);
    };
    // Makes sense only after a write, which sets the path.
    writer.expectFailureSaid = [error, path] {
        EXPECT_EQ(error->rfind("cannot write " + *path, 0), 0u) << *error;
    };
    writer.earlier = "an earlier screenshot";
    return writer;
}

TEST_F(PngFileTest, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(pngWriter(frame), folder.path());
}

TEST_F(PngFileTest, AFullDiskLeavesTheEarlierScreenshot)
{
    expectAFullDiskKeepsTheEarlierFile(pngWriter(frame));
}

} // namespace
