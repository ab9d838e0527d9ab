#include "converters/bin_to_bmp.h"

#include "converters/output_file.h"
#include "platform/core/dos_file.h"
#include "traceimage/trace_image_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace converters {
namespace {

void putLong(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool isHelpSwitch(std::string_view arg)
{
    return arg.size() == 2 && (arg[0] == '-' || arg[0] == '/') && (arg[1] == '?' || arg[1] == 'H');
}

// The picture bytes converted at a time: one read and one write for each
// block of rows.
constexpr size_t BLOCK_BYTES = 256 * 1024;

// The progress after each row, "\b\b\b\b%3d%%", gathered while the figure
// stays the same and shown when it changes: the same text, in fewer writes.
class RowProgress {
public:
    explicit RowProgress(int rows) : rows_(rows) {}

    void rowDone(int finished)
    {
        int percent = finished * 100 / rows_;
        if (percent != shown_)
            show();
        shown_ = percent;
        char step[16];
        std::snprintf(step, sizeof step, "\b\b\b\b%3d%%", percent);
        pending_ += step;
    }
    void show()
    {
        if (!pending_.empty())
            writeConsole(pending_);
        pending_.clear();
    }

private:
    int rows_;
    int shown_ = -1;
    std::string pending_;
};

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

std::vector<uint8_t> bmpScaleTable(uint16_t largest)
{
    // Without a division per entry: the quotient of 256·s by the divisor
    // grows by whole steps as s grows. Samples above the largest can only
    // come from a file that changed while it was read; they show as 255.
    const uint32_t divisor = uint32_t{largest} + 1;
    std::vector<uint8_t> table(65536, 255);
    uint32_t quotient = 0, remainder = 0; // of 256·s / divisor
    for (uint32_t s = 0; s < divisor; ++s) {
        table[s] = static_cast<uint8_t>(quotient);
        remainder += 256;
        while (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
    return table;
}

uint8_t scaleSample(uint16_t sample, uint16_t largest)
{
    // The divisor is largest + 1 in 32 bits, so a largest sample of 65535
    // divides by 65536 and every byte stays within 0 to 255.
    return static_cast<uint8_t>(256u * sample / (uint32_t{largest} + 1));
}

std::string bmpOutputName(std::string_view pictureName)
{
    return dos::outputName(pictureName, ".BMP");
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

    TraceImageReader picture(in);
    int width = 0, height = 0;
    if (!picture.readHeader(width, height))
        return fail("\n The file is too short to hold a picture.\n");
    if (width <= 0 || height <= 0) {
        return fail("\n Bad picture size " + std::to_string(width) + " x " +
                    std::to_string(height) + ".\n");
    }
    const SampleScan scan = picture.scanSamples();
    if (scan.readFailed)
        return fail("\n Unable to read file.\n");

    std::string outputName = bmpOutputName(name);
    if (wouldOverwrite(name, outputName))
        return fail("\n The output file " + outputName + " is the input file.\n");
    OutputFile out;
    if (!out.open(outputName))
        return fail("Error opening output file.");

    writeBmpHeader(out, width, height);
    const std::vector<uint8_t> scaled = bmpScaleTable(scan.largest);
    const size_t rowBytes = bmpRowBytes(width);
    // Rows go in blocks: one read and one write for each block of rows.
    const size_t pictureRowBytes = TRACE_PIXEL_BYTES * static_cast<size_t>(width);
    const int blockRows =
        static_cast<int>(std::clamp<size_t>(BLOCK_BYTES / pictureRowBytes, 1, size_t(height)));
    // One byte more: each pixel is stored as four bytes, the fourth a zero
    // that the next pixel, the next row or the padding takes.
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(blockRows) + 1, 0);
    RowProgress progress(height);
    RowBuffer block;
    bool readFailed = false;
    // BMP rows go from the bottom of the picture up to its top.
    for (int bottom = height - 1; bottom >= 0; bottom -= blockRows) {
        const int top = std::max(0, bottom - blockRows + 1);
        // A file shorter than its header promises gives 0 for the samples it
        // lacks, not the samples of other rows.
        if (!picture.readRows(width, top, bottom - top + 1, block))
            readFailed = true;
        uint8_t* row = rows.data();
        for (int r = bottom; r >= top; --r, row += rowBytes) {
            const uint16_t* pixel = block.data() + 3 * static_cast<size_t>(width) * size_t(r - top);
            for (int x = 0; x < width; ++x, pixel += 3) {
                // Blue, green, red, 0.
                const uint32_t bgr = uint32_t{scaled[pixel[2]]} | uint32_t{scaled[pixel[1]]} << 8 |
                                     uint32_t{scaled[pixel[0]]} << 16;
                std::memcpy(row + 3 * size_t(x), &bgr, 4);
            }
            progress.rowDone(height - 1 - r);
        }
        out.write(rows.data(), rowBytes * static_cast<size_t>(bottom - top + 1));
    }
    progress.show();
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
