#pragma once
// The card as a program reaches it: a BIOS mode set and a DAC entry.

#include "platform/video/video_services.h"

#include <cstdint>

inline void setMode(uint16_t ax, uint16_t bx = 0)
{
    pc::Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    pc::int10(regs);
}

inline void setDac(uint8_t index, uint8_t r, uint8_t g, uint8_t b)
{
    pc::outb(0x3C8, index);
    pc::outb(0x3C9, r);
    pc::outb(0x3C9, g);
    pc::outb(0x3C9, b);
}
