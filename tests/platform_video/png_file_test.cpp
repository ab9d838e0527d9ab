// Screenshot files when writing fails: the earlier file stays as it was and
// no temporary file is left; a link at the name is replaced.

#include <gtest/gtest.h>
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
    uint32_t seed = 7;
    // 200 x 150 pixels of three bytes make 90000 bytes. The seed is fixed, so each run writes the
    // same picture, and the unsigned arithmetic wraps by definition.
    for (int i = 0; i < frame.width * frame.height * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat in short cycles and
        // would compress well.
        frame.rgb.push_back(static_cast<uint8_t>(seed >> 16));
    }
    return frame;
}

// Gives an empty vector when the file cannot be read as a PNG, so a comparison with the frame's
// pixels fails instead of the test crashing.
std::vector<uint8_t> decode(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Must be set before the size is computed: PNG_IMAGE_SIZE depends on the format, three bytes a
    // pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

class PngFileTest : public ::testing::Test {
protected:
    // A planned fault is global state and would otherwise strike a write in a later test.
    void TearDown() override { dos::resetSafeFileFaults(); }
    TempFolder folder{"png_file"};
    const pc::Frame frame = noiseFrame();
};

TEST_F(PngFileTest, AFailedWriteLeavesTheEarlierScreenshot)
{
    const std::string path = folder.file("shot.png");
    std::string error;
    // A write without faults counts the blocks first, so that the faults can be laid out over the
    // whole file. The ASSERT inside the lambda leaves only the lambda, and the checks below catch
    // a bad file.
    const int blocks = countBlockWrites([&] { ASSERT_TRUE(pc::writePng(path, frame, error)); });
    ASSERT_GE(blocks, 3);
    ASSERT_EQ(decode(path), frame.rgb);
    for (const WriteFault& fault : writeFaults(blocks)) {
        // The earlier file is written anew for each fault, so damage from one round cannot carry
        // over into the next.
        folder.write("shot.png", "an earlier screenshot");
        planWriteFault(fault);
        error.clear();
        EXPECT_FALSE(pc::writePng(path, frame, error)) << fault.label;
        EXPECT_EQ(error.rfind("cannot write " + path, 0), 0u) << fault.label << ": " << error;
        EXPECT_EQ(folder.read("shot.png"), "an earlier screenshot") << fault.label;
        // A single name in the folder means that the temporary file is gone too.
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"shot.png"}) << fault.label;
    }
}

TEST_F(PngFileTest, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    folder.write("target", "keep me");
    // The link's target is relative, so it resolves inside the temporary folder.
    fs::create_symlink("target", folder.path() / "shot.png");
    std::string error;
    ASSERT_TRUE(pc::writePng(folder.file("shot.png"), frame, error)) << error;
    EXPECT_FALSE(fs::is_symlink(folder.path() / "shot.png"));
    EXPECT_EQ(decode(folder.file("shot.png")), frame.rgb);
    // A write that followed the link would have put the picture here.
    EXPECT_EQ(folder.read("target"), "keep me");
}

TEST_F(PngFileTest, AFullDiskLeavesTheEarlierScreenshot)
{
    SmallTmpfs disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root and a tmpfs mount";
    const fs::path path = disk.path() / "shot.png";
    // Stored before the disk is filled, while there is still room for it.
    std::ofstream(path, std::ios::binary) << "an earlier screenshot";
    disk.fill(8 * 1024);
    std::string error;
    EXPECT_FALSE(pc::writePng(path.string(), frame, error));
    EXPECT_EQ(error.rfind("cannot write " + path.string(), 0), 0u) << error;
    EXPECT_EQ(fileBytes(path), "an earlier screenshot");
    EXPECT_EQ(folderNames(disk.path()), (std::vector<std::string>{"filler", "shot.png"}));
}

} // namespace
