// An adapter known only through its VESA BIOS: window A is positioned with
// function 4F05h in 64 KB units (the granularity the system assumes).

#include "platform/video/video_card.h"

namespace pc {
namespace {

class Vesa final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::Vesa; }

    bool setVesaWindow(VideoCard&, uint16_t position) override
    {
        window_ = position;
        return true;
    }
    uint16_t vesaWindow(const VideoCard&) const override { return window_; }

    uint32_t windowOffset(const VideoCard&) const override { return uint32_t(window_) << 16; }
    void resetBanks(VideoCard&) override { window_ = 0; }

private:
    uint16_t window_ = 0;
};

} // namespace

std::unique_ptr<ChipModel> makeVesa()
{
    return std::make_unique<Vesa>();
}

} // namespace pc
