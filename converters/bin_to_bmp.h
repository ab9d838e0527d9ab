#pragma once
// PIXTOR: a picture file of the renderers (16-bit samples, width and height
// in front) to an uncompressed 24-bit BMP file, every sample scaled by the
// largest sample of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace converters {

class OutputFile;

// The entry point: one picture file name. Returns the exit status: 0 after a
// conversion or the usage text, 1 on any failure.
int convertBinToBmp(int argc, char** argv);

// Prints the banner and upper-cases the argument. Returns the picture name,
// or nothing after printing the usage (no argument, several, or a help
// switch).
std::optional<std::string> parseBmpConverterArguments(int argc, char** argv);

void printBmpConverterUsage();

constexpr uint32_t BMP_HEADER_BYTES = 54;

// The bytes of one BMP row: three per pixel, rounded up to a multiple of 4.
uint32_t bmpRowBytes(int width);

// A sample as a BMP byte, with `largest` the largest sample of the file.
uint8_t scaleSample(uint16_t sample, uint16_t largest);

// scaleSample of every sample 0 to 65535 for one largest sample, for the
// conversion loop.
std::vector<uint8_t> bmpScaleTable(uint16_t largest);

// The BMP name for a picture name: its last component cut at the first '.'
// with ".BMP" in its place, in the same folder.
std::string bmpOutputName(std::string_view pictureName);

// Fills the fixed header template with the sizes and writes its 54 bytes.
void writeBmpHeader(OutputFile& out, int width, int height);

} // namespace converters
