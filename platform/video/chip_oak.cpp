// OAK Technologies: the bank register at port 3DFh, the 64 KB bank in bits
// 4-7.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint16_t PORT_OAK_BANK = 0x3DF;

// At one byte per pixel, 800 x 600 takes 480,000 bytes, so mode 54h spans banks 0-7.
constexpr ModeEntry OAK_MODES[] = {
    {0x52, PixelForm::Chained8, 640, 400, 640},
    {0x53, PixelForm::Chained8, 640, 480, 640},
    {0x54, PixelForm::Chained8, 800, 600, 800},
};

class Oak final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Oak; }
    std::span<const ModeEntry> biosModes() const override { return OAK_MODES; }

    bool writePort(VideoCard&, uint16_t port, uint8_t value) override
    {
        return bank_.write(port, value);
    }
    bool readPort(VideoCard&, uint16_t port, uint8_t& value) override
    {
        return bank_.read(port, value);
    }

    uint32_t windowOffset(const VideoCard&) const override
    {
        // The low four bits drop out: 35h selects bank 3, which starts at offset 30000h.
        return uint32_t(bank_.value >> 4) << 16;
    }
    void resetBanks(VideoCard&) override { bank_.value = 0; }

private:
    // The only state of the chip; windowOffset decodes it on each call, so no second copy of the
    // bank needs keeping in step.
    PortRegister bank_{PORT_OAK_BANK};
};

} // namespace

std::unique_ptr<ChipModel> makeOak()
{
    return std::make_unique<Oak>();
}

} // namespace pc
