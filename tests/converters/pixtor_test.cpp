// PIXTOR run as a user runs it, and its BMP files read back by standard
// decoders (PIL and netpbm).
#include "program_run.h"
#include "tests/support/fnv1a.h"

#include "converters/bin_to_bmp.h"
#include "traceimage/trace_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using converters_test::runProgram;
using converters_test::ScratchFolder;

namespace {

// The tests compare a run's whole output with ==, so each blank, tab and newline here counts.
// Refused files and the usage also come after this banner.
const std::string BANNER = "\nPIXTOR v1.0   24bit binary to BMP file converter.\n";
const std::string USAGE = "Usage:\n\tPIXTOR filename\n\n"
                          "\tfilename - The name of the file to convert to a 24bit BMP file.\n";

using Rgb = std::array<int, 3>;

// The low byte comes first, as in the header and samples of a picture file. Only 16 bits are kept,
// so word(-1) and word(65535) are both the bytes ff ff, and -32768 becomes 00 80.
std::string word(int value)
{
    // The braces build the string from two characters, so a zero byte stays as data: word(1) is 01
    // 00 and two bytes long.
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// A picture file: width and height, then the samples row by row from the top.
std::string picture(int width, int height, const std::vector<int>& samples)
{
    // The number of samples is not checked against width times height. Tests rely on this to make
    // files that are too short or that carry no samples at all.
    std::string bytes = word(width) + word(height);
    for (int s : samples)
        bytes += word(s);
    return bytes;
}

// Reads a 32-bit number stored low byte first. A file too short for it makes at() throw, which
// fails the test instead of reading past the end.
uint32_t longAt(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    // Starts at the highest byte and shifts it up, so the bytes 0, 0, 1, 0 give 65536. Without the
    // cast to uint8_t a byte from 0x80 up could be sign-extended and set all the higher bits.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes.at(offset + i));
    return value;
}

// The pixel at (x, y), y = 0 the top row, read from the BMP bytes themselves.
Rgb bmpPixel(const std::string& bmp, int x, int y)
{
    // In a BMP the width lies at byte 18 and the height at byte 22. The pixels start at 54, after
    // a file header of 14 bytes and an info header of 40.
    int width = static_cast<int>(longAt(bmp, 18));
    int height = static_cast<int>(longAt(bmp, 22));
    // Rounds the row up to a multiple of 4: a width of 5 gives (15 + 3) / 4 * 4 = 16 bytes.
    size_t rowBytes = (3 * width + 3) / 4 * 4;
    // The bottom row is stored first, so y is counted from the other end. In a 5 x 3 picture the
    // pixel (0, 0) is at 54 + 16 * 2 = 86 and (4, 2) at 54 + 0 + 12 = 66.
    size_t at = 54 + rowBytes * (height - 1 - y) + 3 * x;
    auto byte = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(bmp.at(i))); };
    // A BMP pixel is stored blue, green, red; it is turned round here so that callers compare red,
    // green, blue.
    return {byte(at + 2), byte(at + 1), byte(at)};
}

// `args` leaves out the program's own name. The program runs inside the scratch folder, or in
// `sub` below it, so relative file names in the arguments are looked up from there.
converters_test::ProgramRun pixtor(const ScratchFolder& dir, std::vector<std::string> args,
                                   const fs::path& sub = {})
{
    return runProgram(PIXTOR_PATH, args, dir.path() / sub);
}

// Builds the expected progress text: each step goes back four characters and then writes exactly
// four, such as " 33%", over the step before it.
std::string progress(std::vector<int> percents)
{
    std::string text;
    for (int p : percents) {
        // A step for 0 to 100 takes 8 characters and the closing zero, which fits in 16.
        char step[16];
        std::snprintf(step, sizeof step, "\b\b\b\b%3d%%", p);
        text += step;
    }
    return text;
}

// The test picture for the decoders: 5 x 3 (each BMP row padded by one byte),
// largest sample 255, so that every sample becomes the byte of its own value.
constexpr int DECODER_WIDTH = 5, DECODER_HEIGHT = 3;
// The three channels follow different formulas, so swapped channels, rows or columns change the
// values: (1, 0) is 50, 1, 7 and (0, 1) is 3, 100, 11. The last pixel alone has the 255. The next
// largest sample is 206, so without it the scale would change.
Rgb decoderPixel(int x, int y)
{
    return {50 * x + 3 * y, 100 * y + x, x == 4 && y == 2 ? 255 : 7 * x + 11 * y};
}

// Samples go in the order of a picture file: the top row first, and red, green, blue within each
// pixel.
std::string decoderPicture()
{
    std::vector<int> samples;
    for (int y = 0; y < DECODER_HEIGHT; ++y) {
        for (int x = 0; x < DECODER_WIDTH; ++x) {
            for (int s : decoderPixel(x, y))
                samples.push_back(s);
        }
    }
    return picture(DECODER_WIDTH, DECODER_HEIGHT, samples);
}

// A picture of samples from a fixed pseudo-random sequence below `limit`,
// cut to `bytes` bytes when that is not 0.
std::string noisePicture(int width, int height, uint32_t limit, size_t bytes = 0)
{
    // The product is computed as size_t because its first factor is one, so large sizes do not
    // overflow an int.
    std::vector<int> samples(size_t(3) * width * height);
    uint32_t state = 12345;
    for (int& s : samples) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The stored hashes in LargePicturesKeepTheirBytes depend on it: changing the
        // seed, the constants or the shift changes them all.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken.
        s = static_cast<int>((state >> 8) % limit);
    }
    std::string file = picture(width, height, samples);
    // The cut counts the four header bytes too, and may fall inside a sample.
    return bytes ? file.substr(0, bytes) : file;
}

// The pixels of a picture file as PIXTOR is to convert them: R, G, B bytes
// row after row from the top, each sample s as 256 s / (m + 1), m the
// largest whole sample; what the file lacks is 0, a sample cut short at the
// end of the file is its low byte.
std::string scaledRgb(const std::string& file)
{
    // The index is not checked, so `file` must hold at least its four header bytes.
    auto byte = [&](size_t at) { return static_cast<uint8_t>(file[at]); };
    const int width = byte(0) | byte(1) << 8, height = byte(2) | byte(3) << 8;
    uint32_t largest = 0;
    // Runs to the end of the file and not just to the end of the rows, so extra samples count
    // towards the largest. An odd last byte is left out because at + 1 must still be inside.
    for (size_t at = 4; at + 1 < file.size(); at += 2)
        largest = std::max<uint32_t>(largest, byte(at) | byte(at + 1) << 8);
    std::string rgb;
    // Goes by the size announced in the header, not by the file's length, so a short file still
    // gives a full picture.
    for (size_t k = 0; k < size_t(3) * width * height; ++k) {
        const size_t at = 4 + 2 * k;
        uint32_t sample = 0;
        if (at + 1 < file.size())
            sample = byte(at) | byte(at + 1) << 8;
        else if (at < file.size())
            sample = byte(at);
        // The + 1 keeps the result of a whole sample at 255 or less and prevents a division by
        // zero when all samples are 0. With a largest of 4096, the sample 2048 gives 524288 / 4097
        // = 127. The product is at most 256 * 65535, which fits in 32 bits.
        rgb += static_cast<char>(256 * sample / (largest + 1));
    }
    return rgb;
}

// Decodes the BMP file `name` in `dir` with PIL: its R, G, B bytes from the
// top row down, or what went wrong.
bool decodeBmpWithPil(const ScratchFolder& dir, const std::string& name, std::string& rgb)
{
    // With -c, sys.argv[1] is the first argument after the script. The pixels go to a file beside
    // the BMP, and a failed assert ends Python with a status other than 0.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "assert im.format == 'BMP' and im.mode == 'RGB', im.mode\n"
                               "open(sys.argv[1] + '.rgb', 'wb').write(im.tobytes())\n";
    auto run = runProgram("/usr/bin/python3", {"-c", script, name}, dir.path());
    if (run.status != 0) {
        // On failure the out-parameter carries the message instead of pixels, so the caller can
        // print it.
        rgb = "python3 with PIL (python3-pil) is needed: " + run.output;
        return false;
    }
    rgb = dir.read(name + ".rgb");
    return true;
}

} // namespace

// Pins every header field as well as the pixel. The largest sample is 4096, so 4096 gives 255,
// 2048 gives 127 and 100 gives 25600 / 4097 = 6.
TEST(Pixtor, WritesTheOneByOnePictureByteForByte)
{
    ScratchFolder dir;
    dir.write("one.bin", picture(1, 1, {4096, 2048, 100}));
    auto run = pixtor(dir, {"one.bin"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BANNER + progress({0, 100}) + "\nSuccess.");
    const unsigned char expected[58] = {
        'B', 'M', 58,  0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
        40,  0,   0,   0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0,
        0,   0,   0,   0, 4, 0, 0, 0,                           // info header
        0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, //
        6,   127, 255, 0, // blue 256*100/4097, green, red, padding
    };
    // The length is passed because the expected bytes contain zeros, at which a plain C string
    // would end. The 58 bytes are 54 of headers and one row of 3 padded to 4.
    EXPECT_EQ(dir.read("ONE.BMP"), std::string(reinterpret_cast<const char*>(expected), 58));
}

// The widths 4 to 7 cover each possible padding once: 12, 15, 18 and 21 bytes of pixels need 0, 1,
// 2 and 3 more.
TEST(Pixtor, PadsRowsToFourBytes)
{
    for (int width = 4; width <= 7; ++width) {
        ScratchFolder dir;
        dir.write("pad.bin", picture(width, 2, std::vector<int>(6 * width, 4096)));
        ASSERT_EQ(pixtor(dir, {"pad"}).status, 0) << width;
        std::string bmp = dir.read("PAD.BMP");
        // The outer % 4 turns a padding of 4 into 0 when the row is already a multiple of 4, as
        // for width 4.
        size_t padding = (4 - 3 * width % 4) % 4;
        size_t rowBytes = 3 * width + padding;
        EXPECT_EQ(padding, static_cast<size_t>(width - 4)) << width;
        ASSERT_EQ(bmp.size(), 54 + 2 * rowBytes) << width;
        // Byte 2 holds the size of the whole file, byte 34 the size of the pixel rows with their
        // padding.
        EXPECT_EQ(longAt(bmp, 2), bmp.size()) << width;
        EXPECT_EQ(longAt(bmp, 34), 2 * rowBytes) << width;
        for (int row = 0; row < 2; ++row) {
            std::string bytes = bmp.substr(54 + row * rowBytes, rowBytes);
            EXPECT_EQ(bytes, std::string(3 * width, '\xff') + std::string(padding, '\0'))
                << "width " << width << " row " << row;
        }
    }
}

// Results are rounded down: with a largest of 100, the sample 50 gives 12800 / 101 = 126. In the
// last case the extra 200 lowers 100 from 253 to 25600 / 201 = 127, though it belongs to no pixel.
TEST(Pixtor, ScalesEverySampleByTheLargest)
{
    struct Case {
        const char* label;
        std::vector<int> samples; // one row, red, green, blue per pixel
        std::vector<int> bytes;   // the same order
        std::string trailing = "";
    } cases[] = {
        {"largest 4096", {4096, 2048, 0}, {255, 127, 0}},
        {"largest 100", {100, 50, 1}, {253, 126, 2}},
        {"all zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"largest 65535", {65535, 32768, 1}, {255, 128, 0}},
        {"brighter than full", {8191, 4096, 4095}, {255, 128, 127}},
        {"samples compared unsigned", {40000, 20000, 30000}, {255, 127, 191}},
        {"an odd last byte is no sample", {100, 0, 0}, {253, 0, 0}, "\xff"},
        {"samples after the rows count", {100, 0, 0}, {127, 0, 0}, word(200)},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        int width = static_cast<int>(c.samples.size() / 3);
        dir.write("s.bin", picture(width, 1, c.samples) + c.trailing);
        ASSERT_EQ(pixtor(dir, {"s.bin"}).status, 0) << c.label;
        std::string bmp = dir.read("S.BMP");
        std::vector<int> got;
        for (int x = 0; x < width; ++x) {
            for (int b : bmpPixel(bmp, x, 0))
                got.push_back(b);
        }
        EXPECT_EQ(got, c.bytes) << c.label;
    }
}

// There is one step before the first row and one after each row, rounded down: 0, 100 / 3 = 33,
// 200 / 3 = 66, 100.
TEST(Pixtor, ShowsProgressPerRow)
{
    ScratchFolder dir;
    dir.write("three.bin", picture(2, 3, std::vector<int>(18, 7)));
    auto run = pixtor(dir, {"three"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BANNER + "\b\b\b\b  0%\b\b\b\b 33%\b\b\b\b 66%\b\b\b\b100%\nSuccess.");
}

// The script prints one line for the format and size and one per row, and the expected text is
// built in the same layout. PIL counts y from the top, so a picture stored upside down would fail.
TEST(Pixtor, ItsBmpOpensInPilWithTheRightPixels)
{
    ScratchFolder dir;
    dir.write("deco.bin", decoderPicture());
    ASSERT_EQ(pixtor(dir, {"deco"}).status, 0);
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "print(im.format, im.mode, im.size[0], im.size[1])\n"
                               "for y in range(im.size[1]):\n"
                               "    print(' '.join('%d,%d,%d' % im.getpixel((x, y))\n"
                               "                   for x in range(im.size[0])))\n";
    auto run = runProgram("/usr/bin/python3", {"-c", script, "DECO.BMP"}, dir.path());
    ASSERT_EQ(run.status, 0) << "python3 with PIL (python3-pil) is needed: " << run.output;
    std::ostringstream expected;
    expected << "BMP RGB " << DECODER_WIDTH << " " << DECODER_HEIGHT << "\n";
    for (int y = 0; y < DECODER_HEIGHT; ++y) {
        for (int x = 0; x < DECODER_WIDTH; ++x) {
            Rgb p = decoderPixel(x, y);
            expected << (x ? " " : "") << p[0] << "," << p[1] << "," << p[2];
        }
        expected << "\n";
    }
    EXPECT_EQ(run.output, expected.str());
}

TEST(Pixtor, ItsBmpOpensInNetpbmWithTheRightPixels)
{
    ScratchFolder dir;
    dir.write("deco.bin", decoderPicture());
    ASSERT_EQ(pixtor(dir, {"deco"}).status, 0);
    auto run = runProgram("/usr/bin/bmptoppm", {"DECO.BMP"}, dir.path());
    ASSERT_EQ(run.status, 0) << "bmptoppm (netpbm) is needed";
    // A binary PPM: "P6", width, height, maximum, one blank, then R G B rows
    // from the top.
    std::istringstream ppm(run.output);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    // Takes the single blank after the maximum. From here on get() is used, as >> would skip pixel
    // bytes that happen to equal a blank or a newline.
    ppm.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, DECODER_WIDTH);
    ASSERT_EQ(height, DECODER_HEIGHT);
    ASSERT_EQ(maximum, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb got;
            // get() returns -1 at the end of the data, which equals no expected channel, so
            // missing pixels fail the comparison too.
            for (int& channel : got)
                channel = ppm.get();
            EXPECT_EQ(got, decoderPixel(x, y)) << "pixel " << x << "," << y;
        }
    }
}

// `existing` and `written` are relative to the scratch folder, `argument` to its folder "work",
// where the program runs. The BMP goes beside the input, its base name cut at the first dot and
// put in capitals, while folder names keep their case and their dots.
TEST(Pixtor, FindsAndNamesFilesLikeDos)
{
    const std::string longFolder(200, 'f'), longName(200, 'n');
    struct Case {
        const char* label;
        std::string existing, argument, written;
    } cases[] = {
        {"default extension", "work/scene.bin", "scene", "work/SCENE.BMP"},
        {"name upper-cased", "work/PICTURE.BIN", "picture.bin", "work/PICTURE.BMP"},
        {"cut at the first dot", "work/a.b.bin", "a.b.bin", "work/A.BMP"},
        {"folder with DOS separator", "work/pics/pic.bin", "pics\\pic", "work/pics/PIC.BMP"},
        {"dot in a folder name", "work/pics.d/pic.bin", "pics.d/pic", "work/pics.d/PIC.BMP"},
        {"parent folder", "up.bin", "..\\up", "UP.BMP"},
        {"long names", "work/" + longFolder + "/" + longName + ".bin", longFolder + "/" + longName,
         "work/" + longFolder + "/" + std::string(200, 'N') + ".BMP"},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        // The folder is made for every case, since the parent folder case puts its input outside
        // it and the program still has to start there.
        fs::create_directories(dir.path() / "work");
        dir.write(c.existing, picture(1, 1, {1, 2, 3}));
        auto run = pixtor(dir, {c.argument}, "work");
        EXPECT_EQ(run.status, 0) << c.label << ": " << run.output;
        EXPECT_EQ(dir.read(c.written).size(), 58u) << c.label << ": nothing at " << c.written;
    }
}

// No argument, more than one, and each help switch lead to the same text. A switch with a slash
// must not be taken for a path.
TEST(Pixtor, PrintsTheUsageWithStatusZero)
{
    ScratchFolder dir;
    std::vector<std::vector<std::string>> argumentLists = {
        {}, {"a", "b"}, {"-h"}, {"-H"}, {"/h"}, {"/?"}, {"-?"},
    };
    for (const auto& args : argumentLists) {
        auto run = pixtor(dir, args);
        std::string label = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.output, BANNER + USAGE) << label;
    }
}

// Sizes are read as signed 16-bit numbers: the bytes ff ff are -1 and 00 80 are -32768. The last
// check makes sure that a refused file leaves no BMP behind.
TEST(Pixtor, RefusesBadFilesWithAMessage)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::string output;
    } cases[] = {
        {"shorter than its header", std::string("\x01\x00\x01", 3),
         "\n The file is too short to hold a picture.\n"},
        {"no header at all", "", "\n The file is too short to hold a picture.\n"},
        {"width 0", picture(0, 1, {}), "\n Bad picture size 0 x 1.\n"},
        {"height 0", picture(1, 0, {}), "\n Bad picture size 1 x 0.\n"},
        {"negative width", picture(-1, 1, {1, 2, 3}), "\n Bad picture size -1 x 1.\n"},
        {"negative height", picture(3, -32768, {}), "\n Bad picture size 3 x -32768.\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.write("bad.bin", c.bytes);
        auto run = pixtor(dir, {"bad"});
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_EQ(run.output, BANNER + c.output) << c.label;
        EXPECT_FALSE(fs::exists(dir.path() / "BAD.BMP")) << c.label;
    }
}

// Writing folder.bin/.keep makes folder.bin a folder, and a folder named BLOCKED.BMP stands where
// that output should go. For pic.bmp the output name differs only in case, which counts as the
// same file.
TEST(Pixtor, ReportsFileFailures)
{
    ScratchFolder dir;
    const std::string pic = picture(1, 1, {1, 2, 3});
    dir.write("pic.bmp", pic);
    dir.write("folder.bin/.keep", "");
    dir.write("blocked.bin", pic);
    fs::create_directories(dir.path() / "BLOCKED.BMP");
    struct Case {
        const char* label;
        std::string argument, output;
    } cases[] = {
        {"missing", "missing", "\n Unable to open file.\n"},
        {"a folder", "folder.bin", "\n Unable to open file.\n"},
        {"output is the input", "pic.bmp", "\n The output file PIC.BMP is the input file.\n"},
        {"output cannot be created", "blocked", "Error opening output file."},
    };
    for (const Case& c : cases) {
        auto run = pixtor(dir, {c.argument});
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_EQ(run.output, BANNER + c.output) << c.label;
    }
    // The refused conversion must leave its input as it was.
    EXPECT_EQ(dir.read("pic.bmp"), pic);
}

TEST(Pixtor, MissingRowsOfAShortFileAreBlack)
{
    ScratchFolder dir;
    // Two rows announced, only the top one there (and a third of a pixel
    // more); the largest sample 255 keeps every sample's value as its byte.
    dir.write("short.bin", picture(2, 2, {10, 20, 30, 40, 50, 60, 255}));
    ASSERT_EQ(pixtor(dir, {"short"}).status, 0);
    std::string bmp = dir.read("SHORT.BMP");
    // Two pixels take 6 bytes, padded to 8, and both announced rows are written although the file
    // holds 7 of its 12 samples.
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);
    EXPECT_EQ(bmpPixel(bmp, 0, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(bmpPixel(bmp, 1, 0), (Rgb{40, 50, 60}));
    // The seventh sample is the red of this pixel; its green and blue are missing and count as 0.
    EXPECT_EQ(bmpPixel(bmp, 0, 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(bmpPixel(bmp, 1, 1), (Rgb{0, 0, 0}));
}

// 32767 is the largest width a signed 16-bit header field can hold. The row takes 98301 bytes,
// padded to 98304.
TEST(Pixtor, ConvertsTheWidestPicture)
{
    ScratchFolder dir;
    const int width = 32767;
    std::vector<int> samples(3 * width, 0);
    samples[3 * (width - 1)] = 4096; // the last pixel red
    dir.write("wide.bin", picture(width, 1, samples));
    ASSERT_EQ(pixtor(dir, {"wide"}).status, 0);
    std::string bmp = dir.read("WIDE.BMP");
    ASSERT_EQ(bmp.size(), 54u + 98304u);
    EXPECT_EQ(longAt(bmp, 18), 32767u);
    EXPECT_EQ(bmpPixel(bmp, width - 1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(bmpPixel(bmp, 0, 0), (Rgb{0, 0, 0}));
}

TEST(Pixtor, LargePicturesKeepTheirBytes)
{
    // Hashes of the BMP files of earlier builds: the conversion may get
    // faster, its bytes stay.
    struct Case {
        const char* label;
        std::string picture;
        // Hash of the whole BMP file, headers and padding included.
        uint64_t hash;
    } cases[] = {
        {"full", noisePicture(701, 333, 4097), 0xc089d4e9f62e6600ull},
        // Cut in the middle of a row, after an odd number of bytes.
        {"short", noisePicture(701, 333, 4097, 4 + 6 * 701 * 200 + 6 * 17 + 3),
         0xd4e1d0fa714c698bull},
        {"loud", noisePicture(300, 200, 65536), 0xbff07a41ea7969a3ull},
        {"wide", noisePicture(20001, 7, 5000), 0xf1a25664aac35778ull},
        // Rows of a multiple of 4 bytes: no padding between them.
        {"unpadded", noisePicture(640, 300, 4097), 0xbada9b4f0212bb99ull},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.write("pic.bin", c.picture);
        ASSERT_EQ(pixtor(dir, {"pic"}).status, 0) << c.label;
        std::string bmp = dir.read("PIC.BMP");
        // A mismatch prints the new hash in hexadecimal. The hash shows only that bytes changed;
        // the PIL comparison below shows whether the pixels are still right.
        EXPECT_EQ(fnv1a(bmp), c.hash) << c.label << ": 0x" << std::hex << fnv1a(bmp);
        // PIL reads the same file as the picture scaled.
        std::string decoded;
        ASSERT_TRUE(decodeBmpWithPil(dir, "PIC.BMP", decoded)) << c.label << ": " << decoded;
        // Compares inside EXPECT_TRUE, so a failure does not print both pixel strings, which run
        // to hundreds of thousands of bytes.
        EXPECT_TRUE(decoded == scaledRgb(c.picture)) << c.label << ": PIL reads other pixels";
    }
}

// Calls the functions directly, as a real picture of this size would take gigabytes. The offset
// checked is 6441861136, too large for 32 bits, and scaleSample(0, 0) must not divide by zero.
TEST(PixtorSizes, RowOffsetsAndSizesDoNotOverflow)
{
    // The bottom row of the largest picture starts beyond 4 GB.
    EXPECT_EQ(traceRowOffset(32767, 32766), int64_t{4} + int64_t{6} * 32767 * 32766);
    EXPECT_EQ(converters::bmpRowBytes(32767), 98304u);
    EXPECT_EQ(converters::bmpRowBytes(1), 4u);
    EXPECT_EQ(converters::scaleSample(65535, 65535), 255);
    EXPECT_EQ(converters::scaleSample(0, 0), 0);
}

// The table has an entry for every 16-bit value, but only those up to the largest sample are
// compared.
TEST(PixtorSizes, ScaleTableGivesEverySampleItsScaledByte)
{
    for (int largest : {0, 1, 2, 3, 100, 255, 256, 4095, 4096, 30000, 65534, 65535}) {
        const std::vector<uint8_t> table = converters::bmpScaleTable(uint16_t(largest));
        ASSERT_EQ(table.size(), 65536u);
        // The counter is an int: a 16-bit one would wrap to 0 after 65535 and the loop would never
        // end.
        for (int s = 0; s <= largest; ++s) {
            ASSERT_EQ(table[s], converters::scaleSample(uint16_t(s), uint16_t(largest)))
                << "sample " << s << " of largest " << largest;
        }
    }
}
