#pragma once
// What sets one Super VGA family apart from a plain VGA: its extra BIOS modes,
// its own ports and extension registers, how it turns its bank registers into
// the part of video memory the window at A000h shows, and how it extends the
// display start address. One model per family (chip_*.cpp).

#include <cstdint>
#include <memory>
#include <span>

namespace pc {

class VideoCard;

// The system's chip numbers of the adapter families: the video driver index
// plus 2, with 1 for a plain VGA and 14 for a VESA BIOS without chip
// extensions.
enum class ChipNumber : int {
    PlainVga = 1,
    Paradise = 2,
    Ati = 3,
    Tseng3000 = 4,
    Tseng4000 = 5,
    Trident = 6,
    Video7 = 7,
    Vdc600 = 8,
    Oak = 9,
    AheadA = 10,
    AheadB = 11,
    ChipsTech = 12,
    Everex = 13,
    Vesa = 14,
};

// How the monitor reads a mode's memory.
enum class PixelForm {
    Text,     // 80 x 25 text; nothing is shown in the graphics window
    Chained8, // one byte per pixel through the DAC (unchained: see scan_out)
    Rgb15,    // 16-bit words, 5-5-5
    Rgb16,    // 16-bit words, 5-6-5
    Bgr24,    // blue, green, red bytes
};

struct ModeEntry {
    uint16_t number;
    PixelForm form;
    uint16_t width, height;
    uint32_t pitchBytes; // bytes from one row to the next
};

// The standard register files of the card that a chip may watch.
enum class RegisterFile { Sequencer, Graphics, Crtc };

class ChipModel {
public:
    virtual ~ChipModel() = default;

    // The system's chip number of this family.
    virtual ChipNumber number() const = 0;

    // Modes of BIOS function 00h besides the standard 03h and 13h.
    virtual std::span<const ModeEntry> biosModes() const { return {}; }
    // Modes of the Video7 function 6F05h.
    virtual std::span<const ModeEntry> video7Modes() const { return {}; }
    // Whether the card's BIOS has the VESA functions.
    virtual bool hasVesaBios() const { return number() != ChipNumber::PlainVga; }

    // Ports of the chip's own. False when the port is not one of them.
    virtual bool writePort(VideoCard&, uint16_t /*port*/, uint8_t /*value*/) { return false; }
    virtual bool readPort(VideoCard&, uint16_t /*port*/, uint8_t& /*value*/) { return false; }

    // Every write to a standard register file passes here first; false means
    // the chip took the write itself (or a locked register ignored it).
    virtual bool writeRegister(VideoCard&, RegisterFile, uint8_t /*index*/, uint8_t /*value*/)
    {
        return true;
    }
    // A read the chip answers itself; false for the stored value.
    virtual bool readRegister(VideoCard&, RegisterFile, uint8_t /*index*/, uint8_t& /*value*/)
    {
        return false;
    }

    // Byte offset in video memory of what the window at A000h shows, decoded
    // from the bank registers (a multiple of 4 KB).
    virtual uint32_t windowOffset(const VideoCard&) const { return 0; }

    // Byte offset in video memory of the first pixel shown.
    virtual uint32_t displayStart(const VideoCard& card) const;

    // Bank and start-address registers as a mode set leaves them.
    virtual void resetBanks(VideoCard&) {}

    // What the card's VESA BIOS leaves set up after its mode set (function
    // 4F02h) besides the mode itself.
    virtual void afterVesaModeSet(VideoCard&) {}

    // VESA window A positioning (function 4F05h) in 64 KB units; false when
    // the BIOS of this card does not implement it.
    virtual bool setVesaWindow(VideoCard&, uint16_t /*position*/) { return false; }
    virtual uint16_t vesaWindow(const VideoCard&) const { return 0; }
};

std::unique_ptr<ChipModel> makeChipModel(ChipNumber number);

// Factories of the families, one per chip_*.cpp.
std::unique_ptr<ChipModel> makePlainVga();
std::unique_ptr<ChipModel> makeParadise(ChipNumber number); // also the VDC600
std::unique_ptr<ChipModel> makeAti();
std::unique_ptr<ChipModel> makeTseng(ChipNumber number);
std::unique_ptr<ChipModel> makeTrident();
std::unique_ptr<ChipModel> makeVideo7();
std::unique_ptr<ChipModel> makeOak();
std::unique_ptr<ChipModel> makeAhead(ChipNumber number);
std::unique_ptr<ChipModel> makeChipsTech();
std::unique_ptr<ChipModel> makeEverex();
std::unique_ptr<ChipModel> makeVesa();

} // namespace pc
