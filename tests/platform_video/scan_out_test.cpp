// The monitor: scan-out of each pixel form and the PNG screenshot, read back
// with libpng's own decoder.

#include "card_calls.h"
#include "platform/video/presenter.h"
#include "platform/video/scan_out.h"
#include "platform/video/video_card.h"
#include "platform/video/video_services.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

namespace {

// Runs during static initialisation, so the variable is set before any test body installs a card.
const bool headless = (setenv("LUMO_DISPLAY", "headless", 1), true);

// Rows are packed with no padding, three bytes a pixel. The pointer reaches into the frame's own
// buffer, so the frame must outlive it, and x and y are not checked.
const uint8_t* pixelOf(const pc::Frame& frame, int x, int y)
{
    return frame.rgb.data() + (size_t(y) * frame.width + x) * 3;
}

TEST(ScanOut, ByteModesGoThroughTheDac)
{
    pc::installVideoCard(14);
    setMode(0x4F02, 0x101);
    // The DAC holds six bits a component and the frame eight: 63 becomes 255 and 32 becomes 130,
    // not the 252 and 128 a plain shift by two would give.
    setDac(5, 63, 0, 32);
    pc::videoCard().memory()[479 * 640 + 639] = 5;
    pc::Frame frame = pc::scanOut();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    const uint8_t* p = pixelOf(frame, 639, 479);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 130);
}

TEST(ScanOut, DisplayStartChoosesTheFirstShownByte)
{
    pc::installVideoCard(14);
    setMode(0x4F02, 0x101);
    setDac(1, 63, 63, 63);
    pc::videoCard().memory()[2048] = 1;
    // The low byte picks CRTC register 0Ch and the high byte is its value, so the start is 1 x 256
    // x 8 = 2048, the byte set above.
    pc::outw(0x3D4, 0x010C); // 100h units of 8 bytes
    pc::Frame frame = pc::scanOut();
    EXPECT_EQ(pixelOf(frame, 0, 0)[0], 255);
}

TEST(ScanOut, DirectColourModes)
{
    pc::installVideoCard(14);
    setMode(0x4F02, 0x112);
    uint8_t* memory = pc::videoCard().memory();
    // Rows lie 2048 bytes apart here although 640 pixels fill only 1920, so a scan that assumed
    // packed rows would miss this pixel.
    size_t at = 479 * 2048 + 3 * 639;
    memory[at] = 10;     // blue
    memory[at + 1] = 20; // green
    memory[at + 2] = 30; // red
    pc::Frame frame = pc::scanOut();
    ASSERT_EQ(frame.width, 640);
    const uint8_t* p = pixelOf(frame, 639, 479);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);

    // Pixels are written after each mode set because the set clears video memory. Rows are 1280
    // bytes, so 1280 + 2 is pixel (1, 1), and the word F800h has just the five red bits set.
    setMode(0x4F02, 0x111); // 5-6-5
    memory[1280 + 2] = 0x00;
    memory[1280 + 3] = 0xF8; // full red at (1, 1)
    frame = pc::scanOut();
    EXPECT_EQ(pixelOf(frame, 1, 1)[0], 255);
    EXPECT_EQ(pixelOf(frame, 1, 1)[1], 0);
    // The word 03E0h fills the five green bits of this form. Read as 5-6-5 it would give green 31
    // of 63, so the check tells the two forms apart.
    setMode(0x4F02, 0x110); // 5-5-5
    memory[0] = 0xE0;
    memory[1] = 0x03; // full green at (0, 0)
    frame = pc::scanOut();
    EXPECT_EQ(pixelOf(frame, 0, 0)[0], 0);
    EXPECT_EQ(pixelOf(frame, 0, 0)[1], 255);
}

TEST(ScanOut, UnchainedModesTakeTheirShapeFromTheCrtc)
{
    pc::installVideoCard(1);
    setMode(0x0013);
    setDac(3, 63, 63, 63);
    pc::outw(0x3C4, 0x0604);
    pc::outw(0x3D4, 0x0E11); // unprotect
    pc::outw(0x3D4, 0x0014); // byte addressing
    pc::outw(0x3D4, 0xE317);
    pc::outw(0x3C4, 0x0202); // plane 1
    // Each plane holds every fourth pixel, 80 bytes a row: byte 2 of plane 1 is x = 2 x 4 + 1 = 9.
    // Pixel 8 shares the offset but lies in plane 0, so it stays black.
    pc::planarWrite(80 * 7 + 2, 3); // pixel (9, 7)
    pc::Frame frame = pc::scanOut();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 200);
    EXPECT_EQ(pixelOf(frame, 9, 7)[0], 255);
    EXPECT_EQ(pixelOf(frame, 8, 7)[0], 0);
}

TEST(ScanOut, TextModeShowsNoPicture)
{
    pc::installVideoCard(14);
    setMode(0x0003);
    EXPECT_TRUE(pc::scanOut().empty());
    std::string error;
    EXPECT_FALSE(host::saveScreenshot(LUMO_BINARY_DIR "/text.png", error));
    EXPECT_NE(error.find("text mode"), std::string::npos);
}

TEST(ScanOut, ScreenshotDecodesToTheScannedPicture)
{
    pc::installVideoCard(14);
    setMode(0x4F02, 0x101);
    for (int i = 0; i < 256; ++i)
        setDac(uint8_t(i), uint8_t(i & 63), uint8_t(i >> 2), uint8_t(63 - (i & 63)));
    uint8_t* memory = pc::videoCard().memory();
    // The row number keeps rows distinct: 640 x 7 leaves 128 modulo 256, so without it the pattern
    // would repeat every two rows.
    for (int i = 0; i < 640 * 480; ++i)
        memory[i] = uint8_t(i * 7 + i / 640);
    std::string path = LUMO_BINARY_DIR "/scan_out_test.png";
    std::string error;
    ASSERT_TRUE(host::saveScreenshot(path, error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format must be set between the two read calls, and before PNG_IMAGE_SIZE, which uses it
    // to size the buffer.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the same layout as the frame's, so the buffers
    // can be compared whole.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(decoded, pc::scanOut().rgb);
}

TEST(ScanOut, ScreenshotToAnUnwritablePlaceFails)
{
    pc::installVideoCard(14);
    setMode(0x4F02, 0x101);
    std::string error;
    EXPECT_FALSE(host::saveScreenshot("/nonexistent-folder/x.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
