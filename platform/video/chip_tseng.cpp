// Tseng Labs ET3000 and ET4000: the segment select register at port 3CDh and
// bits 16-17 of the display start (4-byte units) in CRTC 33h.
//   ET3000: bits 0-2 write bank, bits 3-5 read bank, bits 6-7 the segment
//           size (01: 64 KB segments; otherwise 128 KB).
//   ET4000: low nibble write bank, high nibble read bank, 64 KB segments.
// The window shows the write bank.

#include "platform/video/video_card.h"

namespace pc {
namespace {

constexpr uint16_t PORT_SEGMENT_SELECT = 0x3CD;
constexpr uint8_t CRTC_EXTENDED_START = 0x33;

constexpr ModeEntry TSENG_MODES[] = {
    {0x78, PixelForm::Chained8, 640, 400, 640},
    {0x2E, PixelForm::Chained8, 640, 480, 640},
    {0x30, PixelForm::Chained8, 800, 600, 800},
};

class Tseng final : public ChipModel {
public:
    explicit Tseng(ChipNumber number) : number_(number) {}

    ChipNumber number() const override { return number_; }
    std::span<const ModeEntry> biosModes() const override { return TSENG_MODES; }

    bool writePort(VideoCard&, uint16_t port, uint8_t value) override
    {
        return segmentSelect_.write(port, value);
    }
    bool readPort(VideoCard&, uint16_t port, uint8_t& value) override
    {
        return segmentSelect_.read(port, value);
    }

    uint32_t windowOffset(const VideoCard&) const override
    {
        if (number_ == ChipNumber::Tseng4000)
            return uint32_t(segmentSelect_.value & 0x0F) << 16;
        bool segments64k = (segmentSelect_.value & 0xC0) == 0x40;
        return uint32_t(segmentSelect_.value & 0x07) << (segments64k ? 16 : 17);
    }

    uint32_t displayStart(const VideoCard& card) const override
    {
        return (uint32_t(card.crtc[CRTC_EXTENDED_START] & 0x03) << 16 | card.crtcStart()) * 4;
    }

    void resetBanks(VideoCard& card) override
    {
        segmentSelect_.value = number_ == ChipNumber::Tseng4000 ? 0x00 : 0x40;
        card.crtc[CRTC_EXTENDED_START] = 0;
    }

private:
    ChipNumber number_;
    PortRegister segmentSelect_{PORT_SEGMENT_SELECT};
};

} // namespace

std::unique_ptr<ChipModel> makeTseng(ChipNumber number)
{
    return std::make_unique<Tseng>(number);
}

} // namespace pc
