// ATI: extended registers behind index port 1CEh and data port 1CFh. ATI B2h
// bits 1-4 hold the bank; ATI B0h bit 6 and ATI A3h bit 4 are bits 16 and 17
// of the display start (in 4-byte units).

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint16_t PORT_ATI_INDEX = 0x1CE; // data at 1CFh
constexpr uint8_t ATI_BANK = 0xB2;         // bits 1-4: 64 KB bank
constexpr uint8_t ATI_START_BIT16 = 0xB0;  // bit 6
constexpr uint8_t ATI_START_BIT17 = 0xA3;  // bit 4
constexpr uint8_t ATI_START_ENABLE = 0xB6;

constexpr ModeEntry ATI_MODES[] = {
    {0x61, PixelForm::Chained8, 640, 400, 640},
    {0x62, PixelForm::Chained8, 640, 480, 640},
    {0x63, PixelForm::Chained8, 800, 600, 800},
};

class Ati final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Ati; }
    std::span<const ModeEntry> biosModes() const override { return ATI_MODES; }

    bool writePort(VideoCard&, uint16_t port, uint8_t value) override
    {
        return extended_.write(port, value);
    }
    bool readPort(VideoCard&, uint16_t port, uint8_t& value) override
    {
        return extended_.read(port, value);
    }

    uint32_t windowOffset(const VideoCard&) const override
    {
        return uint32_t((extended_[ATI_BANK] >> 1) & 0x0F) << 16;
    }

    uint32_t displayStart(const VideoCard& card) const override
    {
        uint32_t high =
            ((extended_[ATI_START_BIT16] >> 6) & 1) | ((extended_[ATI_START_BIT17] >> 3) & 2);
        return (high << 16 | card.crtcStart()) * 4;
    }

    void resetBanks(VideoCard&) override
    {
        extended_[ATI_BANK] &= 0xE1;
        extended_[ATI_START_BIT16] &= 0xBF;
        extended_[ATI_START_BIT17] &= 0xEF;
        extended_[ATI_START_ENABLE] = 0;
    }

private:
    ExtendedRegisters extended_{PORT_ATI_INDEX, {}};
};

} // namespace

std::unique_ptr<ChipModel> makeAti()
{
    return std::make_unique<Ati>();
}

} // namespace pc
