// The virtual card at the hardware level: register files, the DAC, the BIOS
// mode sets, the window over video memory, the planes, and the chips' own
// register locks.

#include "platform/video/video_card.h"
#include "platform/video/video_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool headless = (setenv("LUMO_DISPLAY", "headless", 1), true);

void bios(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0, uint16_t* axOut = nullptr)
{
    pc::Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = bx;
    regs.dx = dx;
    pc::int10(regs);
    if (axOut)
        *axOut = regs.ax;
}

uint8_t readIndexed(uint16_t port, uint8_t index)
{
    pc::outb(port, index);
    return pc::inb(static_cast<uint16_t>(port + 1));
}

uint32_t windowOffset()
{
    return pc::VideoMemory::instance().windowOffset();
}

TEST(VideoCard, RegisterFilesReadBackWhatWasWritten)
{
    pc::installVideoCard(1);
    bios(0x0013);
    struct Case {
        uint16_t port;
        uint8_t index, value;
    };
    // CRTC 11h first: its bit 7 protects CRTC 00h-07h.
    const Case cases[] = {{0x3C4, 0x02, 0x05}, {0x3C4, 0x04, 0x06}, {0x3CE, 0x04, 0x03},
                          {0x3CE, 0x08, 0x7E}, {0x3D4, 0x11, 0x0E}, {0x3D4, 0x01, 0x59},
                          {0x3D4, 0x13, 0x2D}, {0x3D4, 0x33, 0x02}};
    for (const Case& c : cases) {
        pc::outw(c.port, static_cast<uint16_t>(c.value << 8 | c.index));
        EXPECT_EQ(readIndexed(c.port, c.index), c.value)
            << std::hex << c.port << " " << int(c.index);
    }
    pc::outb(0x3C2, 0xE7);
    EXPECT_EQ(pc::inb(0x3CC), 0xE7);
}

TEST(VideoCard, ProtectedCrtcRegistersIgnoreWrites)
{
    pc::installVideoCard(1);
    bios(0x0013); // leaves CRTC 11h bit 7 set
    pc::outw(0x3D4, 0x5901);
    EXPECT_EQ(readIndexed(0x3D4, 0x01), 0x4F);
    pc::outw(0x3D4, static_cast<uint16_t>((readIndexed(0x3D4, 0x11) & 0x7F) << 8 | 0x11));
    pc::outw(0x3D4, 0x5901);
    EXPECT_EQ(readIndexed(0x3D4, 0x01), 0x59);
}

TEST(VideoCard, DacKeepsSixBitsAndAdvancesAfterThreeComponents)
{
    pc::installVideoCard(14);
    pc::outb(0x3C8, 10);
    for (uint8_t v : {1, 2, 3, 0xFF, 0x40, 0x3F})
        pc::outb(0x3C9, v);
    const pc::VideoDac& dac = pc::videoCard().dac;
    EXPECT_EQ(dac.entry(10).red, 1);
    EXPECT_EQ(dac.entry(10).blue, 3);
    EXPECT_EQ(dac.entry(11).red, 63);
    EXPECT_EQ(dac.entry(11).green, 0);
    EXPECT_EQ(dac.entry(11).blue, 63);
    pc::outb(0x3C7, 11);
    EXPECT_EQ(pc::inb(0x3C9), 63);
    EXPECT_EQ(pc::inb(0x3C9), 0);
    EXPECT_EQ(pc::inb(0x3C9), 63);
    EXPECT_EQ(pc::inb(0x3C9), 0); // entry 12 red
}

TEST(VideoCard, WindowFollowsTheVesaWindowAndStaysAtOneAddress)
{
    pc::installVideoCard(14);
    uint16_t status = 0;
    bios(0x4F02, 0x101, 0, &status);
    EXPECT_EQ(status, 0x004F);
    uint8_t* window = pc::videoWindow();
    bios(0x4F05, 0, 3, &status);
    EXPECT_EQ(status, 0x004F);
    EXPECT_EQ(pc::videoWindow(), window);
    window[0x1234] = 0x5A;
    EXPECT_EQ(pc::videoCard().memory()[3 * 0x10000 + 0x1234], 0x5A);

    // A mode set clears all memory and puts the window back at bank 0.
    bios(0x4F02, 0x101);
    EXPECT_EQ(pc::videoCard().memory()[3 * 0x10000 + 0x1234], 0);
    pc::Registers query;
    query.ax = 0x4F05;
    query.bx = 0x0100;
    pc::int10(query);
    EXPECT_EQ(query.dx, 0);
    EXPECT_EQ(windowOffset(), 0u);
}

TEST(VideoCard, BankBeyondVideoMemoryShowsScratch)
{
    pc::installVideoCard(14);
    bios(0x4F02, 0x101);
    bios(0x4F05, 0, 63); // the last bank of 4 MiB
    pc::videoWindow()[0xFFFF] = 7;
    EXPECT_EQ(pc::videoCard().memory()[pc::VIDEO_MEMORY_BYTES - 1], 7);
    bios(0x4F05, 0, 64);
    pc::videoWindow()[0] = 9;
    pc::videoWindow()[0xFFFF] = 9;
    EXPECT_EQ(pc::videoWindow()[0], 9); // scratch memory holds what was written
    EXPECT_EQ(pc::videoCard().memory()[pc::VIDEO_MEMORY_BYTES - 1], 7);
    EXPECT_EQ(pc::videoCard().memory()[0], 0);
}

TEST(VideoCard, PlanesFollowMapMaskAndReadMap)
{
    pc::installVideoCard(1);
    bios(0x0013);
    pc::outw(0x3C4, 0x0604); // chain 4 off
    pc::outw(0x3C4, 0x0502); // planes 0 and 2
    pc::planarWrite(10, 0xAB);
    const uint8_t* memory = pc::videoCard().memory();
    EXPECT_EQ(memory[40], 0xAB);
    EXPECT_EQ(memory[41], 0);
    EXPECT_EQ(memory[42], 0xAB);
    EXPECT_EQ(memory[43], 0);
    pc::outw(0x3CE, 0x0204);
    EXPECT_EQ(pc::planarRead(10), 0xAB);
    pc::outw(0x3CE, 0x0104);
    EXPECT_EQ(pc::planarRead(10), 0);
}

TEST(VideoCard, UnknownModesLeaveTheCardAlone)
{
    pc::installVideoCard(14);
    bios(0x4F02, 0x101);
    pc::videoCard().memory()[5] = 1;
    uint16_t status = 0;
    bios(0x4F02, 0x102, 0, &status); // a 16-colour planar VESA mode: not offered
    EXPECT_EQ(status, 0x014F);
    bios(0x005F); // no BIOS mode of a VESA-only card
    EXPECT_EQ(pc::videoCard().mode().number, 0x101);
    EXPECT_EQ(pc::videoCard().memory()[5], 1);
}

// The chips' own locks and register sets: a driver that leaves out a step
// does not move the window.
TEST(VideoCard, ParadiseBankRegisterIsLockedUntilUnlocked)
{
    pc::installVideoCard(2);
    bios(0x005F);
    pc::outw(0x3CE, 0x1009);
    EXPECT_EQ(windowOffset(), 0u);
    pc::outw(0x3CE, 0x050F);
    pc::outw(0x3CE, 0x1009);
    EXPECT_EQ(windowOffset(), 0x10000u);
}

TEST(VideoCard, TridentBankNeedsTheNewRegisterSet)
{
    pc::installVideoCard(6);
    bios(0x005D);
    pc::outw(0x3C4, 0x0B0B); // writing SEQ 0Bh selects the old set
    pc::outw(0x3C4, 0x070E);
    EXPECT_EQ(windowOffset(), 0u);
    readIndexed(0x3C4, 0x0B); // reading it selects the new set
    pc::outw(0x3C4, 0x070E);  // bank 7 XOR 2
    EXPECT_EQ(windowOffset(), 5u << 16);
}

TEST(VideoCard, Video7ExtensionsTakeWritesOnlyWhenOpened)
{
    pc::installVideoCard(7);
    bios(0x6F05, 0x67);
    pc::outw(0x3C4, 0x01F9);
    EXPECT_EQ(windowOffset(), 0u);
    pc::outw(0x3C4, 0xEA06);
    pc::outw(0x3C4, 0x01F9);
    EXPECT_EQ(windowOffset(), 1u << 16);
    pc::outb(0x3C2, pc::inb(0x3CC) | 0x20);
    EXPECT_EQ(windowOffset(), 3u << 16);
}

TEST(VideoCard, ChipsExtensionsAnswerOnlyAfterSetup)
{
    pc::installVideoCard(12);
    bios(0x0079);
    pc::outw(0x3D6, 0x0810);
    EXPECT_EQ(windowOffset(), 0u);
    pc::outw(0x46E8, 0x001E);
    pc::outw(0x103, 0x0080);
    pc::outw(0x46E8, 0x000E);
    pc::outw(0x3D6, 0x0810); // 8 x 16 KB
    EXPECT_EQ(windowOffset(), 0x20000u);
}

TEST(VideoCard, ChipsVesaModeSetLeavesTheExtensionsEnabled)
{
    pc::installVideoCard(12);
    uint16_t status = 0;
    bios(0x4F02, 0x101, 0, &status);
    EXPECT_EQ(status, 0x004F);
    pc::outw(0x3D6, 0x0810); // 8 x 16 KB, without a setup sequence of its own
    EXPECT_EQ(windowOffset(), 0x20000u);
}

TEST(VideoCard, PortsOfAnotherChipAreNotThere)
{
    pc::installVideoCard(3); // an ATI card has no Tseng segment register
    bios(0x0062);
    pc::outb(0x3CD, 0x33);
    EXPECT_EQ(pc::inb(0x3CD), 0xFF);
    EXPECT_EQ(windowOffset(), 0u);
}

TEST(VideoCard, TraceRecordsByteAccesses)
{
    pc::installVideoCard(5);
    std::vector<pc::PortAccess> trace;
    pc::tracePorts(&trace);
    pc::outw(0x3CD, 0x0033);
    uint8_t back = pc::inb(0x3CD);
    pc::tracePorts(nullptr);
    std::vector<pc::PortAccess> expected = {
        {0x3CD, 0x33, true}, {0x3CE, 0x00, true}, {0x3CD, 0x33, false}};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(back, 0x33);
}

} // namespace
