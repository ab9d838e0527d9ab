#pragma once
// Helpers of the screen tests: the machine's card chosen per test, each
// chip's modes, and access to what the monitor shows.

#include "gfx/svga.h"
#include "platform/video/video_card.h"
#include "platform/video/video_services.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace screen_test {

// No test opens a window.
inline const bool headless = (setenv("LUMO_DISPLAY", "headless", 1), true);

// Installs the card of `chip` and sets `mode` through the Super VGA layer.
inline void useScreen(ChipType chip, int16_t mode)
{
    pc::installVideoCard(chip);
    setGraphicsMode(chip, mode);
}

struct ChipMode {
    ChipType chip;
    int16_t mode;
    const char* name;
};

// The 640 x 480 mode of every chip.
inline std::vector<ChipMode> vga640x480Modes()
{
    return {{CHIP_PARADISE, 0x5F, "Paradise"}, {CHIP_ATI, 0x62, "ATI"},
            {CHIP_TSENG3, 0x2E, "ET3000"},     {CHIP_TSENG4, 0x2E, "ET4000"},
            {CHIP_TRIDENT, 0x5D, "Trident"},   {CHIP_VIDEO7, 0x67, "Video7"},
            {CHIP_VDC600, 0x5F, "VDC600"},     {CHIP_OAK, 0x53, "OAK"},
            {CHIP_AHEAD_A, 0x61, "Ahead A"},   {CHIP_AHEAD_B, 0x61, "Ahead B"},
            {CHIP_CHIPS, 0x79, "Chips"},       {CHIP_EVEREX, 0x16, "Everex"},
            {CHIP_VESA, 0x101, "VESA"},        {CHIP_ATI, 0x101, "ATI with VESA mode"}};
}

inline pc::VideoCard& card()
{
    return pc::videoCard();
}

} // namespace screen_test
