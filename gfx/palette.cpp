// The DAC palette: the ramps the renderers and the viewer draw with.

#include "gfx/drawing.h"
#include "platform/video/video_services.h"

namespace {
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8, DAC_DATA = 0x3C9;
}

void setPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue)
{
    pc::outb(DAC_WRITE_INDEX, static_cast<uint8_t>(index));
    pc::outb(DAC_DATA, static_cast<uint8_t>(red));
    pc::outb(DAC_DATA, static_cast<uint8_t>(green));
    pc::outb(DAC_DATA, static_cast<uint8_t>(blue));
}

void setRgbRampPalette()
{
    for (int16_t i = 0; i < 64; ++i) {
        setPaletteEntry(i, i, 0, 0);
        setPaletteEntry(static_cast<int16_t>(64 + i), 0, i, 0);
        setPaletteEntry(static_cast<int16_t>(128 + i), 0, 0, i);
    }
}

void setGreyRampPalette()
{
    // Green one step darker for the even entries from 130 on.
    for (int16_t i = 0; i < 128; ++i)
        setPaletteEntry(static_cast<int16_t>(128 + i), static_cast<int16_t>(i / 2),
                        static_cast<int16_t>((i - 1) / 2), static_cast<int16_t>(i / 2));
}
