/*
 * Keeps the screen in one of two stores: an index per pixel for 8-bit modes, or banked video
 * memory for 24-bit modes. setGraphicsMode comes first, since it sizes the store for the new mode,
 * empties the other and returns to bank 0. Pixel calls in a 24-bit mode, and row or window calls
 * outside one, throw.
 */
#include "memory_screen.h"

#include <stdexcept>

void MemoryScreen::setGraphicsMode(int16_t chip, int16_t newMode)
{
    ++modeSets;
    chipType = chip;
    mode = newMode;
    trueColour = newMode == 0x10F || newMode == 0x112;
    if (trueColour) {
        width = newMode == 0x10F ? 320 : 640;
        height = newMode == 0x10F ? 200 : 480;
        video.assign(4u << 20, 0);
        pixels.clear();
    } else {
        width = modeWidth;
        height = modeHeight;
        pixels.assign(size_t(width) * height, 0);
        video.clear();
    }
    bank = 0;
}

void MemoryScreen::restoreTextMode()
{
    ++textRestores;
    // Records how much text was printed before the restore, so a test can check the order of the
    // two.
    if (console)
        consoleAtRestore = console->str().size();
}

void MemoryScreen::putPixel(int x, int y, int colour)
{
    if (trueColour)
        throw std::logic_error("putPixel in a 24-bit mode");
    if (x >= 0 && x < width && y >= 0 && y < height)
        pixels[size_t(y) * width + x] = uint8_t(colour);
}

int MemoryScreen::getPixel(int x, int y)
{
    if (trueColour)
        throw std::logic_error("getPixel in a 24-bit mode");
    if (x >= 0 && x < width && y >= 0 && y < height)
        return pixels[size_t(y) * width + x];
    return 0;
}

void MemoryScreen::setPaletteEntry(int i, int red, int green, int blue)
{
    dac.at(size_t(i)) = {red, green, blue};
}

void MemoryScreen::setRgbRampPalette()
{
    for (int i = 0; i < 64; ++i) {
        dac[i] = {i, 0, 0};
        dac[64 + i] = {0, i, 0};
        dac[128 + i] = {0, 0, i};
    }
}

uint32_t MemoryScreen::rowEntry(int y) const
{
    if (!trueColour || y < 0 || y >= height)
        throw std::logic_error("row entry outside the 24-bit screen");
    // 2048-byte rows; flagged like the real table when the offset is above
    // FFFEh minus the row length.
    uint32_t entry = ROW_BYTES_24BIT * uint32_t(y);
    // Row 30 starts at F000h and stays plain; row 31 starts at F800h, above F7FEh, and is flagged.
    // The pattern repeats every 32 rows.
    if ((entry & 0xFFFF) > 0xFFFE - ROW_BYTES_24BIT)
        entry |= 0x80000000u;
    return entry;
}

void MemoryScreen::setBank(int newBank)
{
    bank = newBank;
}

uint8_t* MemoryScreen::videoWindow()
{
    // Video memory of 4 MB holds 64 banks, so bank 63 is the last one accepted.
    if (!trueColour || size_t(bank + 1) << 16 > video.size())
        throw std::logic_error("video window outside video memory");
    return video.data() + (size_t(bank) << 16);
}
