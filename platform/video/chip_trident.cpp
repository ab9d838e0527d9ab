// Trident 88/89/9000: two register sets share sequencer indexes 0Dh and 0Eh.
// Reading SEQ 0Bh switches to the new set, writing it to the old one. In the
// new set SEQ 0Eh is the bank register, whose bit 1 the chip inverts on the
// way in (so a driver writes the bank XOR 2).

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint8_t SEQ_VERSION = 0x0B;        // read: new set, write: old set
constexpr uint8_t SEQ_MODE_CONTROL_1 = 0x0E; // new set: 64 KB bank in bits 0-3
constexpr uint8_t INVERTED_BIT = 0x02;

constexpr ModeEntry TRIDENT_MODES[] = {
    {0x5C, PixelForm::Chained8, 640, 400, 640},
    {0x5D, PixelForm::Chained8, 640, 480, 640},
    {0x5E, PixelForm::Chained8, 800, 600, 800},
    {0x62, PixelForm::Chained8, 1024, 768, 1024},
};

class Trident final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Trident; }
    std::span<const ModeEntry> biosModes() const override { return TRIDENT_MODES; }

    bool writeRegister(VideoCard&, RegisterFile file, uint8_t index, uint8_t value) override
    {
        if (file != RegisterFile::Sequencer)
            return true;
        if (index == SEQ_VERSION)
            newSet_ = false;
        if (index == SEQ_MODE_CONTROL_1 && newSet_) {
            bank_ = value ^ INVERTED_BIT;
            return false;
        }
        return true;
    }

    bool readRegister(VideoCard& card, RegisterFile file, uint8_t index, uint8_t& value) override
    {
        if (file != RegisterFile::Sequencer)
            return false;
        if (index == SEQ_VERSION) {
            newSet_ = true;
            value = card.sequencer[SEQ_VERSION];
            return true;
        }
        if (index == SEQ_MODE_CONTROL_1 && newSet_) {
            value = bank_ ^ INVERTED_BIT;
            return true;
        }
        return false;
    }

    uint32_t windowOffset(const VideoCard&) const override { return uint32_t(bank_ & 0x0F) << 16; }

    void resetBanks(VideoCard&) override
    {
        bank_ = 0;
        newSet_ = false;
    }

private:
    uint8_t bank_ = 0;
    bool newSet_ = false;
};

} // namespace

std::unique_ptr<ChipModel> makeTrident()
{
    return std::make_unique<Trident>();
}

} // namespace pc
