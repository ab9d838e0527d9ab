// The card's video BIOS: interrupt 10h mode sets (function 00h with the
// standard and the chip's own mode numbers, the Video7 function 6F05h, the
// VESA functions 4F02h and 4F05h).

#include "platform/video/presenter.h"
#include "platform/video/video_card.h"
#include "platform/video/video_services.h"

#include <optional>
#include <span>

namespace pc {
namespace {

constexpr ModeEntry STANDARD_MODES[] = {
    {0x03, PixelForm::Text, 640, 400, 0},
    {0x13, PixelForm::Chained8, 320, 200, 320},
};

// VESA modes with a 64 KB window granularity. The 24-bit modes keep rows of
// 2048 bytes, so that no row of them crosses a 64 KB bank.
constexpr ModeEntry VESA_MODES[] = {
    {0x100, PixelForm::Chained8, 640, 400, 640},    {0x101, PixelForm::Chained8, 640, 480, 640},
    {0x103, PixelForm::Chained8, 800, 600, 800},    {0x105, PixelForm::Chained8, 1024, 768, 1024},
    {0x107, PixelForm::Chained8, 1280, 1024, 1280}, {0x10D, PixelForm::Rgb15, 320, 200, 640},
    {0x10E, PixelForm::Rgb16, 320, 200, 640},       {0x10F, PixelForm::Bgr24, 320, 200, 2048},
    {0x110, PixelForm::Rgb15, 640, 480, 1280},      {0x111, PixelForm::Rgb16, 640, 480, 1280},
    {0x112, PixelForm::Bgr24, 640, 480, 2048},
};

constexpr uint16_t VESA_SUCCESS = 0x004F, VESA_FAILED = 0x014F;

std::optional<ModeEntry> find(std::span<const ModeEntry> table, uint16_t number)
{
    for (const ModeEntry& mode : table)
        if (mode.number == number)
            return mode;
    return std::nullopt;
}

std::optional<ModeEntry> biosMode(const ChipModel& chip, uint16_t number)
{
    if (auto mode = find(STANDARD_MODES, number))
        return mode;
    return find(chip.biosModes(), number);
}

} // namespace

namespace {

void modeSet(VideoCard& card, const ModeEntry& mode)
{
    // The window keeps the last picture while the card is in text mode: it
    // is shown whole before the mode set clears it from video memory.
    if (mode.form == PixelForm::Text)
        host::presentBeforeTextMode();
    card.setMode(mode);
    // The monitor follows at once.
    host::presentScreen();
}

} // namespace

void int10(Registers& regs)
{
    VideoCard& card = videoCard();
    ChipModel& chip = card.chip();
    if (regs.ah() == 0x00) {
        // Bit 7 of AL (keep memory) is not honoured: every mode set clears.
        if (auto mode = biosMode(chip, regs.al() & 0x7F))
            modeSet(card, *mode);
        return;
    }
    if (regs.ax == 0x6F05) {
        if (chip.video7Modes().empty())
            return;
        auto mode = find(chip.video7Modes(), regs.bl());
        if (!mode)
            mode = biosMode(chip, regs.bl());
        if (mode)
            modeSet(card, *mode);
        return;
    }
    if (regs.ah() != 0x4F || !chip.hasVesaBios())
        return;
    switch (regs.al()) {
    case 0x02: {
        // Bit 15 (keep memory) and bit 14 (linear frame buffer) are not modes.
        auto mode = find(VESA_MODES, regs.bx & 0x3FFF);
        if (mode) {
            modeSet(card, *mode);
            chip.afterVesaModeSet(card);
        }
        regs.ax = mode ? VESA_SUCCESS : VESA_FAILED;
        return;
    }
    case 0x05:
        if (regs.bl() != 0) { // only window A exists
            regs.ax = VESA_FAILED;
        } else if (regs.bh() == 0) {
            regs.ax = chip.setVesaWindow(card, regs.dx) ? VESA_SUCCESS : VESA_FAILED;
            card.updateWindow();
        } else if (regs.bh() == 1) {
            regs.dx = chip.vesaWindow(card);
            regs.ax = VESA_SUCCESS;
        } else {
            regs.ax = VESA_FAILED;
        }
        return;
    default:
        regs.ax = VESA_FAILED;
        return;
    }
}

} // namespace pc
