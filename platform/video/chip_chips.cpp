// Chips & Technologies: extended registers behind index port 3D6h and data
// port 3D7h, which answer only after the setup sequence (port 46E8h bit 4
// enters setup, port 103h bit 7 enables the extensions, 46E8h again leaves
// setup). CT 10h is the bank register in 16 KB units; CT 0Ch bits 0-1 are
// bits 16-17 of the display start (4-byte units).

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint16_t PORT_SETUP_CONTROL = 0x46E8;   // bit 4: setup mode
constexpr uint16_t PORT_EXTENSION_ENABLE = 0x103; // bit 7, written in setup mode
constexpr uint16_t PORT_CT_INDEX = 0x3D6;         // data at 3D7h
constexpr uint8_t CT_START_HIGH = 0x0C;
constexpr uint8_t CT_BANK = 0x10; // 16 KB units
constexpr uint32_t BANK_UNIT_BYTES = 0x4000;

constexpr ModeEntry CHIPS_MODES[] = {
    {0x78, PixelForm::Chained8, 640, 400, 640},
    {0x79, PixelForm::Chained8, 640, 480, 640},
    {0x7A, PixelForm::Chained8, 800, 600, 800},
};

class ChipsTech final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::ChipsTech; }
    std::span<const ModeEntry> biosModes() const override { return CHIPS_MODES; }

    bool writePort(VideoCard&, uint16_t port, uint8_t value) override
    {
        switch (port) {
        case PORT_SETUP_CONTROL:
            setup_ = (value & 0x10) != 0;
            return true;
        case PORT_SETUP_CONTROL + 1: // high byte of the 16-bit write: unused
        case PORT_EXTENSION_ENABLE + 1:
            return true;
        case PORT_EXTENSION_ENABLE:
            if (setup_)
                enabled_ = (value & 0x80) != 0;
            return true;
        default:
            return enabled_ && extended_.write(port, value);
        }
    }

    bool readPort(VideoCard&, uint16_t port, uint8_t& value) override
    {
        return enabled_ && extended_.read(port, value);
    }

    uint32_t windowOffset(const VideoCard&) const override
    {
        return extended_[CT_BANK] * BANK_UNIT_BYTES;
    }

    uint32_t displayStart(const VideoCard& card) const override
    {
        return (uint32_t(extended_[CT_START_HIGH] & 0x03) << 16 | card.crtcStart()) * 4;
    }

    void resetBanks(VideoCard&) override
    {
        extended_[CT_BANK] = 0;
        extended_[CT_START_HIGH] = 0;
    }

    // The card's VESA BIOS runs the setup sequence for its own use of the
    // bank register and leaves the extensions enabled, so that a driver may
    // switch banks through them in a VESA mode as well.
    void afterVesaModeSet(VideoCard&) override { enabled_ = true; }

private:
    ExtendedRegisters extended_{PORT_CT_INDEX, {}};
    bool setup_ = false;
    bool enabled_ = false;
};

} // namespace

std::unique_ptr<ChipModel> makeChipsTech()
{
    return std::make_unique<ChipsTech>();
}

} // namespace pc
