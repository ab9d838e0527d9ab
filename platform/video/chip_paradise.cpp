// Paradise (and the Cirrus Logic chips that copy it) and the VDC600: the
// extension registers of the graphics controller open when GC 0Fh holds 05h;
// GC 09h is the bank register in 4 KB units.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint8_t GC_PARADISE_LOCK = 0x0F; // 05h in bits 0-2 opens the extensions
constexpr uint8_t GC_PARADISE_BANK = 0x09; // window offset in 4 KB units
constexpr uint8_t UNLOCK_KEY = 0x05;
constexpr uint32_t BANK_UNIT_BYTES = 0x1000;

constexpr ModeEntry PARADISE_MODES[] = {
    {0x5E, PixelForm::Chained8, 640, 400, 640},
    {0x5F, PixelForm::Chained8, 640, 480, 640},
    {0x60, PixelForm::Chained8, 800, 600, 800},
};

class Paradise final : public ChipModel {
public:
    explicit Paradise(ChipNumber number) : number_(number) {}

    ChipNumber number() const override { return number_; }
    std::span<const ModeEntry> biosModes() const override { return PARADISE_MODES; }

    bool writeRegister(VideoCard& card, RegisterFile file, uint8_t index, uint8_t) override
    {
        // The extension registers 09h-0Eh ignore writes while locked.
        bool extension = file == RegisterFile::Graphics && index >= 0x09 && index <= 0x0E;
        return !extension || (card.graphics[GC_PARADISE_LOCK] & 0x07) == UNLOCK_KEY;
    }

    uint32_t windowOffset(const VideoCard& card) const override
    {
        return card.graphics[GC_PARADISE_BANK] * BANK_UNIT_BYTES;
    }

    uint32_t displayStart(const VideoCard& card) const override
    {
        // The Paradise counts its start address in 4-byte units; the VDC600
        // in the plain 8-byte units.
        return card.crtcStart() * (number_ == ChipNumber::Paradise ? 4 : 8);
    }

    void resetBanks(VideoCard& card) override
    {
        card.graphics[GC_PARADISE_BANK] = 0;
        card.graphics[GC_PARADISE_LOCK] = 0;
    }

private:
    ChipNumber number_;
};

} // namespace

std::unique_ptr<ChipModel> makeParadise(ChipNumber number)
{
    return std::make_unique<Paradise>(number);
}

} // namespace pc
