#include "platform/video/scan_out.h"

#include "platform/video/video_card.h"

#include <algorithm>

namespace pc {
namespace {

constexpr uint32_t ADDRESS_MASK = VIDEO_MEMORY_BYTES - 1;
constexpr int LARGEST_SIDE = 2048;

uint8_t expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t expand6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void putDacColour(const VideoCard& card, uint8_t index, uint8_t* out)
{
    const DacEntry& entry = card.dac.entry(index);
    out[0] = VideoDac::toEightBits(entry.red);
    out[1] = VideoDac::toEightBits(entry.green);
    out[2] = VideoDac::toEightBits(entry.blue);
}

// An unchained 256-colour mode: the geometry comes from the CRTC timing
// registers, pixel x of a row in plane x AND 3 at byte x / 4.
Frame scanPlanar(const VideoCard& card)
{
    const auto& crtc = card.crtc;
    int width = (crtc[0x01] + 1) * 4;
    int lines = (crtc[0x12] | (crtc[0x07] & 0x02) << 7 | (crtc[0x07] & 0x40) << 3) + 1;
    int linesPerRow = ((crtc[0x09] & 0x1F) + 1) * ((crtc[0x09] & 0x80) ? 2 : 1);
    int height = lines / linesPerRow;
    uint32_t pitch = crtc[0x13] * ((crtc[0x14] & 0x40) ? 8u : (crtc[0x17] & 0x40) ? 2u : 4u);
    Frame frame;
    frame.width = std::min(width, LARGEST_SIDE);
    frame.height = std::min(height, LARGEST_SIDE);
    frame.rgb.resize(size_t(frame.width) * frame.height * 3);
    const uint8_t* memory = card.memory();
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x, out += 3) {
            uint32_t offset = (card.crtcStart() + y * pitch + x / 4) & 0xFFFF;
            putDacColour(card, memory[offset * 4 + (x & 3)], out);
        }
    return frame;
}

} // namespace

Frame scanOut()
{
    const VideoCard& card = videoCard();
    const ModeEntry& mode = card.mode();
    if (mode.form == PixelForm::Text)
        return {};
    if (mode.form == PixelForm::Chained8 && !card.chainFour())
        return scanPlanar(card);

    Frame frame;
    frame.width = mode.width;
    frame.height = mode.height;
    frame.rgb.resize(size_t(frame.width) * frame.height * 3);
    const uint8_t* memory = card.memory();
    uint32_t start = card.displayStart();
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < frame.height; ++y) {
        uint32_t row = start + y * mode.pitchBytes;
        for (int x = 0; x < frame.width; ++x, out += 3) {
            switch (mode.form) {
            case PixelForm::Chained8:
                putDacColour(card, memory[(row + x) & ADDRESS_MASK], out);
                break;
            case PixelForm::Rgb15:
            case PixelForm::Rgb16: {
                uint32_t at = row + 2 * x;
                unsigned word = memory[at & ADDRESS_MASK] | memory[(at + 1) & ADDRESS_MASK] << 8;
                if (mode.form == PixelForm::Rgb15) {
                    out[0] = expand5((word >> 10) & 0x1F);
                    out[1] = expand5((word >> 5) & 0x1F);
                } else {
                    out[0] = expand5((word >> 11) & 0x1F);
                    out[1] = expand6((word >> 5) & 0x3F);
                }
                out[2] = expand5(word & 0x1F);
                break;
            }
            case PixelForm::Bgr24: {
                uint32_t at = row + 3 * x;
                out[2] = memory[at & ADDRESS_MASK];
                out[1] = memory[(at + 1) & ADDRESS_MASK];
                out[0] = memory[(at + 2) & ADDRESS_MASK];
                break;
            }
            case PixelForm::Text:
                break;
            }
        }
    }
    return frame;
}

} // namespace pc
