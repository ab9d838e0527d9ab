// The window over video memory as banks change: what goes through the window
// and what goes into video memory directly always agree, and a bank switch
// between banks that are there costs no system call and no page fault.

#include "platform/video/video_card.h"
#include "platform/video/video_memory.h"
#include "platform/video/video_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>

namespace {

const bool headless = (setenv("LUMO_DISPLAY", "headless", 1), true);

constexpr uint32_t BANK_BYTES = 0x10000;

// A VESA card in 640 x 480 with 256 colours; the window moves with 4F05h.
void vesaScreen()
{
    pc::installVideoCard(14);
    pc::Registers mode;
    mode.ax = 0x4F02;
    mode.bx = 0x101;
    pc::int10(mode);
}

void selectBank(uint16_t bank)
{
    pc::Registers regs;
    regs.ax = 0x4F05;
    regs.dx = bank;
    pc::int10(regs);
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

pc::VideoMemory& videoMemory()
{
    return pc::VideoMemory::instance();
}

TEST(VideoMemory, WindowAndMemoryAgreeAcrossBankSwitches)
{
    vesaScreen();
    uint8_t* window = pc::videoWindow();
    // Written through the window in several banks, read from memory.
    for (uint16_t bank : {5, 6, 5, 63, 0, 7}) {
        selectBank(bank);
        window[0x10] = static_cast<uint8_t>(bank + 1);
        window[0xFFFF] = static_cast<uint8_t>(bank + 2);
    }
    EXPECT_EQ(pc::videoWindow(), window);
    uint8_t* memory = videoMemory().bytes();
    for (uint16_t bank : {5, 6, 63, 0, 7}) {
        EXPECT_EQ(memory[bank * BANK_BYTES + 0x10], bank + 1) << "bank " << bank;
        EXPECT_EQ(memory[bank * BANK_BYTES + 0xFFFF], bank + 2) << "bank " << bank;
    }

    // Written into memory while the window shows that bank: the window shows
    // it at once and keeps it across further switches.
    memory[7 * BANK_BYTES + 0x20] = 0x77;
    EXPECT_EQ(window[0x20], 0x77);
    selectBank(8);
    window[0x20] = 0x88;
    selectBank(7);
    EXPECT_EQ(window[0x20], 0x77);
    selectBank(8);
    EXPECT_EQ(window[0x20], 0x88);
    EXPECT_EQ(videoMemory().bytes()[8 * BANK_BYTES + 0x20], 0x88);

    // A mode set clears what the window shows as well.
    selectBank(9);
    window[0x30] = 0x99;
    vesaScreen();
    selectBank(9);
    EXPECT_EQ(window[0x30], 0);
    EXPECT_EQ(videoMemory().bytes()[9 * BANK_BYTES + 0x30], 0);
}

TEST(VideoMemory, WindowPartlyBeyondMemoryShowsScratch)
{
    vesaScreen();
    pc::VideoMemory& video = videoMemory();
    uint8_t* window = video.window();
    // The last 16 KB of video memory, then 48 KB of scratch.
    const uint32_t offset = pc::VIDEO_MEMORY_BYTES - 0x4000;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "moved from a mapped window" : "moved from a copied one");
        video.moveWindow(0x10000);
        if (pass == 0)
            video.bytes(); // the window is a view of memory again
        video.moveWindow(offset);
        window[0x3FFF] = 0x51;
        window[0x4000] = 0x52;
        video.moveWindow(0);
        video.moveWindow(offset);
        EXPECT_EQ(window[0x3FFF], 0x51);
        EXPECT_EQ(window[0x4000], 0x52); // scratch holds what was written
        EXPECT_EQ(video.bytes()[pc::VIDEO_MEMORY_BYTES - 1], 0x51);
        EXPECT_EQ(video.bytes()[0], 0);
    }
    vesaScreen();
}

TEST(VideoMemory, SwitchingBetweenBanksCostsNoSystemCallAndNoPageFault)
{
    vesaScreen();
    uint8_t* window = pc::videoWindow();
    // The preview's pattern near a bank end: the end of one bank, the start
    // of the next, back and forth. The first round may set the window up.
    auto pingPong = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            selectBank(1);
            window[0xFF00 + i % 256] = uint8_t(window[0xFE00] + 1);
            selectBank(2);
            window[0x0100 + i % 256] = uint8_t(window[0x0200] + 1);
        }
    };
    pingPong(4);
    const uint64_t remaps = videoMemory().remapCount();
    const long faults = pageFaults();
    pingPong(1000);
    EXPECT_EQ(videoMemory().remapCount(), remaps);
    // The count is the whole process's, and the kernel may fault in a page
    // for its own reasons (reclaim, a sanitizer's shadow memory) during the
    // run; a fault per switch would make 2000.
    EXPECT_LT(pageFaults() - faults, 10);

    // A switch to the bank already shown does nothing at all.
    const uint32_t offset = videoMemory().windowOffset();
    selectBank(2);
    EXPECT_EQ(videoMemory().windowOffset(), offset);
    EXPECT_EQ(videoMemory().remapCount(), remaps);

    // And video memory holds every byte written on the way.
    const uint8_t* memory = videoMemory().bytes();
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(memory[BANK_BYTES + 0xFF00 + i], 1) << i;
        ASSERT_EQ(memory[2 * BANK_BYTES + 0x0100 + i], 1) << i;
    }
}

} // namespace
