// Ahead type A and B: the bank register at port 3D0h, reached as the high
// byte of a 16-bit write to 3CFh.
//   type A: bits 0-2 hold bank / 2; MISC bit 5 is set for an even bank.
//   type B: low nibble write bank, high nibble read bank.
// The window shows the write bank.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint16_t PORT_AHEAD_BANK = 0x3D0;

constexpr ModeEntry AHEAD_MODES[] = {
    {0x60, PixelForm::Chained8, 640, 400, 640},
    {0x61, PixelForm::Chained8, 640, 480, 640},
    {0x62, PixelForm::Chained8, 800, 600, 800},
};

class Ahead final : public ChipModel {
public:
    explicit Ahead(ChipNumber number) : number_(number) {}

    ChipNumber number() const override { return number_; }
    std::span<const ModeEntry> biosModes() const override { return AHEAD_MODES; }

    bool writePort(VideoCard&, uint16_t port, uint8_t value) override
    {
        return bank_.write(port, value);
    }
    bool readPort(VideoCard&, uint16_t port, uint8_t& value) override
    {
        return bank_.read(port, value);
    }

    uint32_t windowOffset(const VideoCard& card) const override
    {
        if (number_ == ChipNumber::AheadB)
            return uint32_t(bank_.value & 0x0F) << 16;
        uint32_t bank = uint32_t(bank_.value & 0x07) << 1 | ((card.misc & MISC_PAGE_BIT) ? 0 : 1);
        return bank << 16;
    }

    void resetBanks(VideoCard& card) override
    {
        bank_.value = 0;
        if (number_ == ChipNumber::AheadA)
            card.misc |= MISC_PAGE_BIT;
    }

private:
    ChipNumber number_;
    PortRegister bank_{PORT_AHEAD_BANK};
};

} // namespace

std::unique_ptr<ChipModel> makeAhead(ChipNumber number)
{
    return std::make_unique<Ahead>(number);
}

} // namespace pc
