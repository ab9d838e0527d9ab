#pragma once
// The virtual Super VGA card: the VGA register files with read-back, the
// miscellaneous output register, the DAC, video memory with its window, the
// current mode and the chip model that makes the card one family or another.

#include "platform/video/chip_model.h"
#include "platform/video/video_dac.h"
#include "platform/video/video_memory.h"

#include <array>
#include <cstdint>
#include <memory>

namespace pc {

// An indexed register file: an index port and a data port.
struct IndexedRegisters {
    uint8_t index = 0;
    std::array<uint8_t, 256> value{};

    uint8_t& operator[](uint8_t i) { return value[i]; }
    uint8_t operator[](uint8_t i) const { return value[i]; }
};

// A chip's register behind one port of its own.
struct PortRegister {
    uint16_t port;
    uint8_t value = 0;

    bool write(uint16_t at, uint8_t v)
    {
        if (at == port)
            value = v;
        return at == port;
    }
    bool read(uint16_t at, uint8_t& v) const
    {
        if (at == port)
            v = value;
        return at == port;
    }
};

// A chip's extended register file behind an index port and the data port
// after it.
struct ExtendedRegisters {
    uint16_t indexPort;
    IndexedRegisters file;

    uint8_t operator[](uint8_t i) const { return file[i]; }
    uint8_t& operator[](uint8_t i) { return file[i]; }
    bool write(uint16_t at, uint8_t v)
    {
        if (at == indexPort)
            file.index = v;
        else if (at == indexPort + 1)
            file[file.index] = v;
        else
            return false;
        return true;
    }
    bool read(uint16_t at, uint8_t& v) const
    {
        if (at == indexPort)
            v = file.index;
        else if (at == indexPort + 1)
            v = file[file.index];
        else
            return false;
        return true;
    }
};

// Standard VGA ports.
constexpr uint16_t PORT_MISC_WRITE = 0x3C2;
constexpr uint16_t PORT_SEQ_INDEX = 0x3C4, PORT_SEQ_DATA = 0x3C5;
constexpr uint16_t PORT_DAC_READ_INDEX = 0x3C7, PORT_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t PORT_DAC_DATA = 0x3C9;
constexpr uint16_t PORT_MISC_READ = 0x3CC;
constexpr uint16_t PORT_GC_INDEX = 0x3CE, PORT_GC_DATA = 0x3CF;
constexpr uint16_t PORT_CRTC_INDEX = 0x3D4, PORT_CRTC_DATA = 0x3D5;
constexpr uint16_t PORT_INPUT_STATUS = 0x3DA;

// Register numbers the card itself looks at.
constexpr uint8_t SEQ_MAP_MASK = 0x02;              // planes a CPU write reaches
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;           // bit 3: chain 4 (linear 256-colour)
constexpr uint8_t GC_READ_MAP = 0x04;               // plane a CPU read comes from
constexpr uint8_t CRTC_START_HIGH = 0x0C;           // display start, bits 8-15
constexpr uint8_t CRTC_START_LOW = 0x0D;            // display start, bits 0-7
constexpr uint8_t CRTC_VERTICAL_RETRACE_END = 0x11; // bit 7: CRTC 00h-07h protected
constexpr uint8_t MISC_PAGE_BIT = 0x20; // bit 5: odd/even page, a bank bit on some chips

class VideoCard {
public:
    explicit VideoCard(std::unique_ptr<ChipModel> chip);

    void writePort(uint16_t port, uint8_t value);
    uint8_t readPort(uint16_t port);

    // A write to a register file as the data port would do it (through the
    // chip's filter and the CRTC write protection).
    void writeRegister(RegisterFile file, uint8_t index, uint8_t value);
    uint8_t readRegister(RegisterFile file, uint8_t index);
    IndexedRegisters& registers(RegisterFile file);
    const IndexedRegisters& registers(RegisterFile file) const;

    // The BIOS mode set: registers of the mode, memory cleared, banks reset.
    void setMode(const ModeEntry& mode);
    const ModeEntry& mode() const { return mode_; }

    // Moves the window to where the bank registers now point.
    void updateWindow();

    // The display start address of the CRTC (16 bits).
    uint32_t crtcStart() const
    {
        return uint32_t(crtc[CRTC_START_HIGH]) << 8 | crtc[CRTC_START_LOW];
    }
    uint32_t displayStart() const { return chip_->displayStart(*this); }
    bool chainFour() const { return (sequencer[SEQ_MEMORY_MODE] & 0x08) != 0; }

    ChipModel& chip() { return *chip_; }
    const ChipModel& chip() const { return *chip_; }
    uint8_t* memory() { return VideoMemory::instance().bytes(); }
    const uint8_t* memory() const { return VideoMemory::instance().bytes(); }

    IndexedRegisters sequencer, graphics, crtc;
    uint8_t misc = 0x63;
    VideoDac dac;

private:
    std::unique_ptr<ChipModel> chip_;
    ModeEntry mode_{0x03, PixelForm::Text, 640, 400, 0};
};

// The card of this machine (installVideoCard chooses its chip model).
VideoCard& videoCard();

} // namespace pc
