// A plain VGA: no bank registers, no extra modes, no VESA BIOS. In mode 13h
// the display start counts 4-byte units (double-word addressing).

#include "platform/video/video_card.h"

namespace pc {
namespace {

class PlainVga final : public ChipModel {
public:
    ChipNumber number() const override { return ChipNumber::PlainVga; }
    uint32_t displayStart(const VideoCard& card) const override { return card.crtcStart() * 4; }
};

} // namespace

std::unique_ptr<ChipModel> makePlainVga()
{
    return std::make_unique<PlainVga>();
}

} // namespace pc
