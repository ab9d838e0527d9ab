#pragma once
// The DOS-shaped video services of the virtual PC: port I/O into the video
// card, the video BIOS (interrupt 10h), the 64 KB window at segment A000h and
// the memory cycles of the unchained (planar) VGA modes. The system's code
// programs the card only through these, exactly as it would a real adapter.

#include <cstdint>
#include <vector>

namespace pc {

// Port I/O. A 16-bit OUT is a byte to the port and a byte to port + 1, the low
// byte first, as on the ISA bus.
void outb(uint16_t port, uint8_t value);
void outw(uint16_t port, uint16_t value);
uint8_t inb(uint16_t port);

// One port access, as a trace records it.
struct PortAccess {
    uint16_t port;
    uint8_t value;
    bool write;

    bool operator==(const PortAccess&) const = default;
};

// While a trace is attached, every byte access to a port is appended to it
// (a 16-bit OUT shows as its two byte writes). Null detaches.
void tracePorts(std::vector<PortAccess>* trace);

// Registers of a software interrupt call.
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx); }
};

// Interrupt 10h: AH 00h set mode (AL), AX 6F05h Video7 set mode (BL),
// AX 4F02h VESA set mode (BX), AX 4F05h VESA window control.
void int10(Registers& regs);

// The 64 KB window at A000:0000. The address never changes during a run; it
// always shows the bank of video memory that the card's registers select.
uint8_t* videoWindow();
constexpr uint32_t WINDOW_BYTES = 0x10000;

// CPU memory cycles at A000:offset in an unchained mode: a write goes to every
// plane enabled in the sequencer's map mask, a read comes from the plane the
// graphics controller's read map selects.
void planarWrite(uint16_t offset, uint8_t value);
uint8_t planarRead(uint16_t offset);

// The adapter the machine has, by the system's chip numbering (1 a plain VGA,
// 2..14 the Super VGA families, 14 a VESA BIOS without chip extensions).
// Programs call this once with the driver the user chose, before the first
// mode set; without it the machine has a VESA adapter. Any other number gives
// a plain VGA.
void installVideoCard(int chipModel);

} // namespace pc
