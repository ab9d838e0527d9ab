#include "converters/bin_to_bmp.h"

#include "converters/output_file.h"
#include "platform/core/dos_file.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <sys/types.h>
#include <vector>

namespace converters {
namespace {

static_assert(sizeof(off_t) >= 8, "picture files over 2 GB need 64-bit file offsets");

constexpr uint32_t TRACE_HEADER_BYTES = 4;
constexpr uint32_t TRACE_PIXEL_BYTES = 6;

uint16_t wordAt(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void putLong(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool isHelpSwitch(std::string_view arg)
{
    return arg.size() == 2 && (arg[0] == '-' || arg[0] == '/') && (arg[1] == '?' || arg[1] == 'H');
}

// The largest 16-bit word after the header, compared unsigned; a last odd
// byte is no word. Leaves the file at its end.
uint16_t largestSample(std::FILE* in)
{
    uint16_t largest = 0;
    std::vector<uint8_t> chunk(65536);
    size_t carried = 0; // a byte left over from the previous chunk
    for (;;) {
        size_t got = std::fread(chunk.data() + carried, 1, chunk.size() - carried, in);
        if (got == 0)
            break;
        size_t bytes = carried + got;
        size_t words = bytes / 2;
        for (size_t i = 0; i < words; ++i) {
            uint16_t s = wordAt(&chunk[2 * i]);
            if (s > largest)
                largest = s;
        }
        carried = bytes % 2;
        if (carried)
            chunk[0] = chunk[bytes - 1];
    }
    return largest;
}

} // namespace

void printBmpConverterUsage()
{
    writeConsole("Usage:\n");
    writeConsole("\tPIXTOR filename\n\n");
    writeConsole("\tfilename - The name of the file to convert to a 24bit BMP file.\n");
}

std::optional<std::string> parseBmpConverterArguments(int argc, char** argv)
{
    writeConsole("\n");
    writeConsole("PIXTOR v1.0   24bit binary to BMP file converter.\n");
    std::string name = argc == 2 ? argv[1] : "";
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (argc != 2 || isHelpSwitch(name)) {
        printBmpConverterUsage();
        return std::nullopt;
    }
    return name;
}

uint32_t bmpRowBytes(int width)
{
    return (3 * static_cast<uint32_t>(width) + 3) / 4 * 4;
}

uint64_t traceRowOffset(int width, int row)
{
    return TRACE_HEADER_BYTES +
           uint64_t{TRACE_PIXEL_BYTES} * static_cast<uint64_t>(width) * static_cast<uint64_t>(row);
}

uint8_t scaleSample(uint16_t sample, uint16_t largest)
{
    // The divisor is largest + 1 in 32 bits, so a largest sample of 65535
    // divides by 65536 and every byte stays within 0 to 255.
    return static_cast<uint8_t>(256u * sample / (uint32_t{largest} + 1));
}

std::string bmpOutputName(std::string_view pictureName)
{
    size_t slash = pictureName.find_last_of("/\\");
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = pictureName.find('.', start);
    return std::string(pictureName.substr(0, dot)) + ".BMP";
}

void writeBmpHeader(OutputFile& out, int width, int height)
{
    std::array<uint8_t, BMP_HEADER_BYTES> header = {
        'B', 'M',       // signature
        0,   0,   0, 0, // file size
        0,   0,   0, 0, // reserved
        54,  0,   0, 0, // offset of the pixel data
        40,  0,   0, 0, // size of the information header
        0,   0,   0, 0, // width
        0,   0,   0, 0, // height, positive: rows stored from the bottom
        1,   0,         // planes
        24,  0,         // bits per pixel
        // compression none, image size, resolutions and colours 0
    };
    uint32_t imageBytes = bmpRowBytes(width) * static_cast<uint32_t>(height);
    putLong(&header[2], imageBytes + BMP_HEADER_BYTES);
    putLong(&header[18], static_cast<uint32_t>(width));
    putLong(&header[22], static_cast<uint32_t>(height));
    putLong(&header[34], imageBytes);
    out.write(header.data(), header.size());
}

int convertBinToBmp(int argc, char** argv)
{
    std::optional<std::string> argument = parseBmpConverterArguments(argc, argv);
    if (!argument)
        return 0;
    std::string name = *argument;
    if (!dos::hasExtension(name))
        name += ".BIN";

    std::FILE* in = isExistingRegularFile(name) ? dos::openFile(name, "rb") : nullptr;
    if (!in) {
        writeConsole("\n Unable to open file.\n");
        return 1;
    }
    auto fail = [&](std::string_view message) {
        std::fclose(in);
        writeConsole(message);
        return 1;
    };

    uint8_t header[TRACE_HEADER_BYTES];
    if (std::fread(header, 1, sizeof header, in) != sizeof header)
        return fail("\n The file is too short to hold a picture.\n");
    int width = static_cast<int16_t>(wordAt(header));
    int height = static_cast<int16_t>(wordAt(header + 2));
    if (width <= 0 || height <= 0) {
        return fail("\n Bad picture size " + std::to_string(width) + " x " +
                    std::to_string(height) + ".\n");
    }
    uint16_t largest = largestSample(in);
    if (std::ferror(in))
        return fail("\n Unable to read file.\n");

    std::string outputName = bmpOutputName(name);
    if (wouldOverwrite(name, outputName))
        return fail("\n The output file " + outputName + " is the input file.\n");
    OutputFile out;
    if (!out.open(outputName))
        return fail("Error opening output file.");

    writeBmpHeader(out, width, height);
    const size_t pictureRowBytes = TRACE_PIXEL_BYTES * static_cast<size_t>(width);
    const uint32_t rowBytes = bmpRowBytes(width);
    std::vector<uint8_t> samples(pictureRowBytes);
    std::vector<uint8_t> row(rowBytes, 0);
    bool readFailed = false;
    // BMP rows go from the bottom of the picture up to its top.
    for (int r = height - 1; r >= 0; --r) {
        // A file shorter than its header promises gives black, not the
        // samples of the row before.
        size_t got = 0;
        if (fseeko(in, static_cast<off_t>(traceRowOffset(width, r)), SEEK_SET) == 0)
            got = std::fread(samples.data(), 1, pictureRowBytes, in);
        else
            readFailed = true;
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(got), samples.end(), 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = &samples[TRACE_PIXEL_BYTES * static_cast<size_t>(x)];
            row[3 * x + 0] = scaleSample(wordAt(pixel + 4), largest); // blue
            row[3 * x + 1] = scaleSample(wordAt(pixel + 2), largest); // green
            row[3 * x + 2] = scaleSample(wordAt(pixel + 0), largest); // red
        }
        out.write(row.data(), row.size());
        char progress[16];
        int finished = height - 1 - r;
        std::snprintf(progress, sizeof progress, "\b\b\b\b%3d%%", finished * 100 / height);
        writeConsole(progress);
    }
    readFailed = readFailed || std::ferror(in);
    writeConsole("\b\b\b\b100%");
    std::fclose(in);
    bool written = out.close();
    if (readFailed) {
        writeConsole("\n Unable to read file.\n");
        return 1;
    }
    if (!written) {
        writeConsole("\nError writing output file.");
        return 1;
    }
    writeConsole("\nSuccess.");
    return 0;
}

} // namespace converters
