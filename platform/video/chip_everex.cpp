// Everex: two bank bits only, bit 0 in SEQ 08h bit 7 and bit 1 as the
// inverse of MISC bit 5, so the window reaches the first 256 KB of video
// memory.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint8_t SEQ_EVEREX_CONTROL = 0x08; // bit 7: bank bit 0

constexpr ModeEntry EVEREX_MODES[] = {
    {0x14, PixelForm::Chained8, 640, 400, 640},
    {0x16, PixelForm::Chained8, 640, 480, 640},
    {0x30, PixelForm::Chained8, 640, 480, 640},
};

class Everex final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Everex; }
    std::span<const ModeEntry> biosModes() const override { return EVEREX_MODES; }

    uint32_t windowOffset(const VideoCard& card) const override
    {
        uint32_t bank =
            ((card.sequencer[SEQ_EVEREX_CONTROL] >> 7) & 1) | ((card.misc & MISC_PAGE_BIT) ? 0 : 2);
        return bank << 16;
    }

    void resetBanks(VideoCard& card) override
    {
        card.sequencer[SEQ_EVEREX_CONTROL] &= 0x7F;
        card.misc |= MISC_PAGE_BIT;
    }
};

} // namespace

std::unique_ptr<ChipModel> makeEverex()
{
    return std::make_unique<Everex>();
}

} // namespace pc
