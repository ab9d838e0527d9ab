#pragma once
// What OKULA needs of the Super VGA layer: the mode set and text-mode
// restore, pixels and palette in the 256-colour modes, and the row table,
// bank switch and video window for writing true colour in the 24-bit modes.
// The program runs on the graphics library; tests run on a memory screen.

#include <cstdint>

namespace viewer {

class ViewerScreen {
public:
    virtual ~ViewerScreen() = default;

    virtual void setGraphicsMode(int16_t chipType, int16_t mode) = 0;
    virtual void restoreTextMode() = 0;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Clipped to the screen; getPixel gives 0 outside it.
    virtual void putPixel(int x, int y, int colour) = 0;
    virtual int getPixel(int x, int y) = 0;

    // 6-bit components.
    virtual void setPaletteEntry(int index, int red, int green, int blue) = 0;
    // Red, green and blue ramps at 0-63, 64-127 and 128-191.
    virtual void setRgbRampPalette() = 0;

    // The row-table entry of row y of page 0: offset in bits 0-15, bank in
    // bits 16-30, bit 31 set when the row runs past the end of its bank.
    virtual uint32_t rowEntry(int y) const = 0;
    virtual void setBank(int bank) = 0;
    // The 64 KB window that shows the selected bank.
    virtual uint8_t* videoWindow() = 0;
};

} // namespace viewer
