// Video7: extension registers in the sequencer (index 80h and up) that take
// writes only after SEQ 06h := EAh. The 64 KB bank is spread over three
// places: bit 0 in SEQ F9h bit 0, bit 1 in MISC bit 5, bits 2-3 in SEQ F6h
// bits 0-1. SEQ F6h bits 4-5 are bits 16-17 of the display start (4-byte
// units). Its own modes are set with BIOS function 6F05h.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint8_t SEQ_EXTENSIONS_CONTROL = 0x06; // EAh opens, AEh closes
constexpr uint8_t UNLOCK_KEY = 0xEA, LOCK_KEY = 0xAE;
constexpr uint8_t SEQ_BANK_BIT0 = 0xF9;
constexpr uint8_t SEQ_BANK_SELECT = 0xF6;

constexpr ModeEntry VIDEO7_MODES[] = {
    {0x66, PixelForm::Chained8, 640, 400, 640},   {0x67, PixelForm::Chained8, 640, 480, 640},
    {0x68, PixelForm::Chained8, 720, 540, 720},   {0x69, PixelForm::Chained8, 800, 600, 800},
    {0x6A, PixelForm::Chained8, 1024, 768, 1024},
};

class Video7 final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Video7; }
    std::span<const ModeEntry> video7Modes() const override { return VIDEO7_MODES; }

    bool writeRegister(VideoCard& card, RegisterFile file, uint8_t index, uint8_t) override
    {
        bool extension = file == RegisterFile::Sequencer && index >= 0x80;
        return !extension || card.sequencer[SEQ_EXTENSIONS_CONTROL] == UNLOCK_KEY;
    }

    uint32_t windowOffset(const VideoCard& card) const override
    {
        uint32_t bank = (card.sequencer[SEQ_BANK_BIT0] & 1) |
                        ((card.misc & MISC_PAGE_BIT) ? 2 : 0) |
                        (card.sequencer[SEQ_BANK_SELECT] & 0x03) << 2;
        return bank << 16;
    }

    uint32_t displayStart(const VideoCard& card) const override
    {
        uint32_t high = (card.sequencer[SEQ_BANK_SELECT] >> 4) & 0x03;
        return (high << 16 | card.crtcStart()) * 4;
    }

    void resetBanks(VideoCard& card) override
    {
        card.sequencer[SEQ_BANK_BIT0] = 0;
        card.sequencer[SEQ_BANK_SELECT] = 0;
        card.sequencer[SEQ_EXTENSIONS_CONTROL] = LOCK_KEY;
        card.misc &= ~MISC_PAGE_BIT;
    }
};

} // namespace

std::unique_ptr<ChipModel> makeVideo7()
{
    return std::make_unique<Video7>();
}

} // namespace pc
