#pragma once
// A screen in memory for the viewer tests: 8-bit modes as one index per
// pixel with a DAC, the 24-bit VESA modes as video memory behind a 64 KB
// bank window with 2048-byte rows, and a record of mode sets and restores.

#include <array>
#include <cstdint>
#include <sstream>
#include <vector>

#include "viewer/viewer_screen.h"

class MemoryScreen : public viewer::ViewerScreen {
public:
    // The size that every 256-colour mode set gives (tests use small screens).
    explicit MemoryScreen(int width = 64, int height = 48) : modeWidth(width), modeHeight(height) {}

    void setGraphicsMode(int16_t chipType, int16_t mode) override;
    void restoreTextMode() override;
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    void putPixel(int x, int y, int colour) override;
    int getPixel(int x, int y) override;
    void setPaletteEntry(int index, int red, int green, int blue) override;
    void setRgbRampPalette() override;
    uint32_t rowEntry(int y) const override;
    void setBank(int bank) override;
    uint8_t* videoWindow() override;

    int index(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Byte `offset` of video memory in the 24-bit modes.
    uint8_t videoByte(uint32_t offset) const { return video[offset]; }

    static constexpr uint32_t ROW_BYTES_24BIT = 2048;

    int modeSets = 0;
    int textRestores = 0;
    int16_t chipType = 0;
    int16_t mode = 0;
    bool trueColour = false;
    std::array<std::array<int, 3>, 256> dac{};
    std::vector<uint8_t> pixels;
    // When set, the size of this stream's text at the last text-mode restore.
    std::ostringstream* console = nullptr;
    size_t consoleAtRestore = 0;

private:
    int modeWidth, modeHeight;
    int width = 0, height = 0;
    int bank = 0;
    std::vector<uint8_t> video;
};
