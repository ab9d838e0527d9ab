// Modes, row tables, banks and pages of every chip.

#include "gfx/svga.h"
#include "screen_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using screen_test::card;
using screen_test::useScreen;

// Sets each listed mode through the Super VGA layer and compares the layer's globals and row
// tables, then the emulated card itself, with the values expected. MODE_CASES drives the size, row
// and bank tests; Form tells how a mode places its second page and whether its rows can carry the
// bank flag. The current bank, the pages and the tables are global and outlast a test, so
// useScreen comes before the checks. Port traces are switched on just around the calls under test.
enum class Form { Linear, Banked, Vesa, Planar };

struct ModeCase {
    ChipType chip;
    int16_t mode;
    int width, height, pageBanks;
    Form form;
    // Not always the width: mode 0x110 takes two bytes a pixel (640 gives 1280), and a planar row
    // counts the bytes of one plane (320 / 4 = 80). The 2048-byte rows divide 65536 evenly, so
    // none of them straddles a bank.
    uint32_t rowBytes; // bytes from one row to the next in video memory
};

std::ostream& operator<<(std::ostream& out, const ModeCase& c)
{
    // std::dec undoes std::hex, which would otherwise stick to the stream and change the numbers
    // printed after it.
    return out << "chip " << c.chip << " mode " << std::hex << c.mode << std::dec;
}

const ModeCase MODE_CASES[] = {
    {CHIP_PARADISE, 0x5E, 640, 400, 4, Form::Linear, 640},
    {CHIP_PARADISE, 0x5F, 640, 480, 8, Form::Linear, 640},
    {CHIP_PARADISE, 0x60, 800, 600, 8, Form::Linear, 800},
    {CHIP_ATI, 0x61, 640, 400, 4, Form::Banked, 640},
    {CHIP_ATI, 0x62, 640, 480, 8, Form::Banked, 640},
    {CHIP_ATI, 0x63, 800, 600, 8, Form::Banked, 800},
    {CHIP_TSENG3, 0x78, 640, 400, 4, Form::Banked, 640},
    {CHIP_TSENG3, 0x2E, 640, 480, 8, Form::Banked, 640},
    {CHIP_TSENG3, 0x30, 800, 600, 8, Form::Banked, 800},
    {CHIP_TSENG4, 0x78, 640, 400, 4, Form::Banked, 640},
    {CHIP_TSENG4, 0x2E, 640, 480, 8, Form::Banked, 640},
    {CHIP_TSENG4, 0x30, 800, 600, 8, Form::Banked, 800},
    {CHIP_TRIDENT, 0x5C, 640, 400, 4, Form::Linear, 640},
    {CHIP_TRIDENT, 0x5D, 640, 480, 5, Form::Linear, 640},
    {CHIP_TRIDENT, 0x5E, 800, 600, 8, Form::Linear, 800},
    {CHIP_TRIDENT, 0x62, 1024, 768, 13, Form::Linear, 1024},
    {CHIP_VIDEO7, 0x66, 640, 400, 4, Form::Banked, 640},
    {CHIP_VIDEO7, 0x67, 640, 480, 8, Form::Banked, 640},
    {CHIP_VIDEO7, 0x68, 720, 540, 8, Form::Banked, 720},
    {CHIP_VIDEO7, 0x69, 800, 600, 8, Form::Banked, 800},
    {CHIP_VIDEO7, 0x6A, 1024, 768, 0, Form::Banked, 1024},
    {CHIP_VDC600, 0x5E, 640, 400, 4, Form::Banked, 640},
    {CHIP_VDC600, 0x5F, 640, 480, 8, Form::Banked, 640},
    {CHIP_VDC600, 0x60, 800, 600, 8, Form::Banked, 800},
    {CHIP_OAK, 0x52, 640, 400, 4, Form::Banked, 640},
    {CHIP_OAK, 0x53, 640, 480, 8, Form::Banked, 640},
    {CHIP_OAK, 0x54, 800, 600, 8, Form::Banked, 800},
    {CHIP_AHEAD_A, 0x60, 640, 400, 4, Form::Banked, 640},
    {CHIP_AHEAD_A, 0x61, 640, 480, 8, Form::Banked, 640},
    {CHIP_AHEAD_A, 0x62, 800, 600, 8, Form::Banked, 800},
    {CHIP_AHEAD_B, 0x60, 640, 400, 4, Form::Banked, 640},
    {CHIP_AHEAD_B, 0x61, 640, 480, 8, Form::Banked, 640},
    {CHIP_AHEAD_B, 0x62, 800, 600, 8, Form::Banked, 800},
    {CHIP_CHIPS, 0x78, 640, 400, 4, Form::Banked, 640},
    {CHIP_CHIPS, 0x79, 640, 480, 8, Form::Banked, 640},
    {CHIP_CHIPS, 0x7A, 800, 600, 8, Form::Banked, 800},
    {CHIP_EVEREX, 0x14, 640, 400, 4, Form::Banked, 640},
    {CHIP_EVEREX, 0x16, 640, 480, 8, Form::Banked, 640},
    {CHIP_EVEREX, 0x30, 640, 480, 8, Form::Banked, 640},
    {CHIP_VESA, 0x100, 640, 400, 1, Form::Vesa, 640},
    {CHIP_VESA, 0x101, 640, 480, 1, Form::Vesa, 640},
    {CHIP_VESA, 0x103, 800, 600, 1, Form::Vesa, 800},
    {CHIP_VESA, 0x105, 1024, 768, 1, Form::Vesa, 1024},
    {CHIP_VESA, 0x107, 1280, 1024, 1, Form::Vesa, 1280},
    {CHIP_VESA, 0x10D, 320, 200, 2, Form::Vesa, 640},
    {CHIP_VESA, 0x10E, 320, 200, 2, Form::Vesa, 640},
    {CHIP_VESA, 0x110, 640, 480, 2, Form::Vesa, 1280},
    {CHIP_VESA, 0x111, 640, 480, 2, Form::Vesa, 1280},
    {CHIP_VESA, 0x10F, 320, 200, 1, Form::Vesa, 2048},
    {CHIP_VESA, 0x112, 640, 480, 1, Form::Vesa, 2048},
    {CHIP_ATI, 0x101, 640, 480, 1, Form::Vesa, 640},
    {CHIP_PLANAR_VGA, 0x13, 320, 200, 1, Form::Planar, 80},
    {CHIP_PLANAR_VGA, 0x14, 320, 400, 2, Form::Planar, 80},
    {CHIP_PLANAR_VGA, 0x15, 360, 480, 3, Form::Planar, 90},
    {CHIP_TSENG4, 0x15, 360, 480, 3, Form::Planar, 90},
};

// A row is flagged when its last byte lies at offset FFFEh or FFFFh of its
// bank, or beyond.
bool expectFlag(uint32_t address, uint32_t rowBytes)
{
    // The sum is left unmasked so that a row running past its bank shows as a value above FFFFh.
    // Row 102 at 640 bytes starts at FF00h, and FF00h + 639 = 1017Fh, so it is flagged.
    return (address & 0xFFFF) + rowBytes - 1 >= 0xFFFE;
}

TEST(SuperVga, ModeTablesGiveSizePagesAndRows)
{
    for (const ModeCase& c : MODE_CASES) {
        SCOPED_TRACE(testing::Message() << c);
        useScreen(c.chip, c.mode);
        EXPECT_EQ(chipType, c.chip);
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, c.height);
        EXPECT_EQ(pageBanks, c.pageBanks);
        EXPECT_EQ(clipLeft, 0);
        EXPECT_EQ(clipTop, 0);
        EXPECT_EQ(clipRight, c.width - 1);
        EXPECT_EQ(clipBottom, c.height - 1);
        EXPECT_EQ(planarMode(), c.form == Form::Planar);
        if (c.form != Form::Planar) {
            // The card is in the mode that the tables describe.
            EXPECT_EQ(card().mode().width, c.width);
            EXPECT_EQ(card().mode().height, c.height);
            EXPECT_EQ(card().mode().pitchBytes, c.rowBytes);
        }
        uint32_t pageBytes = c.rowBytes * c.height;
        // Banked modes start page 1 on a whole bank: 8 banks give 80000h. Linear and VESA modes
        // start it right after page 0, rounded down to 16 bytes and kept below 1 MB: 640 x 480
        // gives 4B000h, while the 140000h bytes of 1280 x 1024 come out as 40000h.
        uint32_t secondPage = c.form == Form::Banked   ? uint32_t(c.pageBanks) << 16
                              : c.form == Form::Planar ? 0x8000
                                                       : (pageBytes & 0x0FFFF0);
        // Rows 101 to 103 surround the first bank crossing of 640-byte rows; 31 and 63 are the
        // last 2048-byte rows of banks 0 and 1.
        for (int y : {0, 1, 31, 63, 101, 102, 103, c.height / 2, c.height - 1}) {
            uint32_t address = c.rowBytes * uint32_t(y);
            bool flag = c.form != Form::Planar && expectFlag(address, c.rowBytes);
            EXPECT_EQ(rowTable[0][y], address | (flag ? ROW_CROSSES_BANK : 0)) << "row " << y;
            uint32_t second = address + secondPage;
            // The flag is worked out afresh, as page 1 need not start on a bank. With 640 x 480 on
            // VESA, row 102 is flagged on page 0 but lies at 5AF00h on page 1, well inside its
            // bank.
            bool secondFlag = c.form != Form::Planar && expectFlag(second, c.rowBytes);
            EXPECT_EQ(rowTable[1][y], second | (secondFlag ? ROW_CROSSES_BANK : 0)) << "row " << y;
        }
    }
}

TEST(SuperVga, SampleRowEntries)
{
    useScreen(CHIP_VESA, 0x101);
    // 102 * 640 = FF00h with the flag in the top bit; the next row, 10180h, already lies in bank 1
    // and has none.
    EXPECT_EQ(rowTable[0][102], 0x8000FF00u);
    EXPECT_EQ(rowTable[0][103], 0x00010180u);
    EXPECT_EQ(rowTable[1][0], 0x0004B000u);

    useScreen(CHIP_ATI, 0x62);
    EXPECT_TRUE(rowCrossesBank(rowTable[0][102]));
    // Adding to the raw entry works because the pages are 8 whole banks apart: the offset within
    // the bank, and with it the flag, is the same on both.
    EXPECT_EQ(rowTable[1][200], rowTable[0][200] + 0x80000u);
    EXPECT_EQ(rowBank(rowTable[1][0]), 8);
    EXPECT_EQ(screenHeight, 480);

    // 2048-byte rows: offset F800h is flagged although the row ends at the
    // bank end, because the test is offset > FFFEh - 2048.
    useScreen(CHIP_VESA, 0x112);
    EXPECT_EQ(screenWidth, 640);
    for (int y = 0; y < 480; ++y) {
        EXPECT_EQ(rowAddress(rowTable[0][y]) % 2048, 0u);
        EXPECT_EQ(rowCrossesBank(rowTable[0][y]), y % 32 == 31) << y;
    }

    // 360 x 480 pages overlap (43 200 bytes a plane), 320 x 400 pages do not.
    useScreen(CHIP_PLANAR_VGA, 0x15);
    EXPECT_GT(rowOffset(rowTable[0][479]) + 90, 0x8000);
    useScreen(CHIP_PLANAR_VGA, 0x14);
    // The last row ends at 399 * 80 + 80 = 32000, below the 32768 where page 1 begins; the 360 x
    // 480 row above ends at 43200.
    EXPECT_LE(rowOffset(rowTable[0][399]) + 80, 0x8000);
}

TEST(SuperVga, FlagMarksRowsEndingAtTheLastTwoBytesOfABank)
{
    // Every row of 800 x 600, whose rows end at many offsets near a bank end.
    useScreen(CHIP_PARADISE, 0x60);
    for (int y = 0; y < 600; ++y) {
        uint32_t start = 800u * y;
        // Row 80 ends at 64000 + 799 = 64799 and is not flagged; row 81 ends at 65599, past the
        // bank, and is.
        uint32_t lastOffset = (start & 0xFFFF) + 799;
        EXPECT_EQ(rowCrossesBank(rowTable[0][y]), lastOffset >= 0xFFFE) << y;
    }
}

TEST(SuperVga, UnlistedModeKeepsThePreviousSize)
{
    useScreen(CHIP_TRIDENT, 0x5E);
    // Called directly, with the card left installed, because the sizes of the mode set just before
    // are what must survive.
    setGraphicsMode(CHIP_TRIDENT, 0x5F);
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 600);
    EXPECT_EQ(pageBanks, 8);
}

TEST(SuperVga, FirstUnlistedModeGivesAnEmptyScreen)
{
    // Earlier tests leave their sizes in these globals, so they are zeroed by hand to stand for a
    // first call. A width of 0 then gives a clip rectangle whose right edge lies left of its left
    // edge.
    screenWidth = screenHeight = pageBanks = 0;
    useScreen(CHIP_OAK, 0x2E);
    EXPECT_EQ(screenWidth, 0);
    EXPECT_LT(clipRight, clipLeft);
    EXPECT_LT(clipBottom, clipTop);
}

// Every bank each mode needs for its first page: switched in an order that
// jumps about, written through the window, found in video memory.
TEST(SuperVga, EveryBankRoundTrips)
{
    for (const ModeCase& c : MODE_CASES) {
        if (c.form == Form::Planar)
            continue;
        SCOPED_TRACE(testing::Message() << c);
        useScreen(c.chip, c.mode);
        // Rounds up to count a partly used last bank: 307200 bytes of 640 x 480 need 5 banks.
        int banks = int((c.rowBytes * uint32_t(c.height) + 0xFFFF) >> 16);
        if (c.chip == CHIP_EVEREX)
            banks = std::min(banks, 4); // its two bank bits: see EverexReachesFourBanks
        std::vector<int> order;
        // Five banks are visited as 4, 2, 0, 3, 1, so no switch goes to the bank next in line.
        for (int b = banks - 1; b >= 0; b -= 2)
            order.push_back(b);
        for (int b = banks - 2; b >= 0; b -= 2)
            order.push_back(b);
        for (int b : order) {
            switchBank(static_cast<int16_t>(b));
            // The factor 37 is odd, so the byte differs from bank to bank. The banks are read back
            // only after all are written; two that reached the same memory would overwrite each
            // other and show up there.
            videoWindow()[0] = static_cast<uint8_t>(b * 37 + 11);
            videoWindow()[0xFFFF] = static_cast<uint8_t>(b * 37 + 12);
        }
        for (int b = 0; b < banks; ++b) {
            EXPECT_EQ(card().memory()[uint32_t(b) << 16], uint8_t(b * 37 + 11)) << "bank " << b;
            EXPECT_EQ(card().memory()[(uint32_t(b) << 16) + 0xFFFF], uint8_t(b * 37 + 12))
                << "bank " << b;
        }
    }
}

TEST(SuperVga, EverexReachesFourBanks)
{
    // Bank 4 of 640 x 480 decodes as bank 0: the switch sets two bank bits.
    useScreen(CHIP_EVEREX, 0x16);
    switchBank(4);
    videoWindow()[0x100] = 0x44;
    EXPECT_EQ(card().memory()[0x100], 0x44);
    EXPECT_EQ(card().memory()[0x40100], 0);
}

TEST(SuperVga, RepeatedBankTouchesNoPort)
{
    for (const auto& m : screen_test::vga640x480Modes()) {
        SCOPED_TRACE(m.name);
        useScreen(m.chip, m.mode);
        std::vector<pc::PortAccess> trace;
        switchBank(5);
        // Tracing starts after the first switch, which may write ports; what follows asks for the
        // bank already set. The trace points at a local vector, so it has to be detached before
        // the loop body ends.
        pc::tracePorts(&trace);
        switchBank(5);
        setBank(5);
        pc::tracePorts(nullptr);
        EXPECT_TRUE(trace.empty());
        EXPECT_EQ(currentBank, 5);
    }
}

TEST(SuperVga, Et4000Bank3Writes33h)
{
    useScreen(CHIP_TSENG4, 0x2E);
    std::vector<pc::PortAccess> trace;
    pc::tracePorts(&trace);
    switchBank(3);
    pc::tracePorts(nullptr);
    ASSERT_FALSE(trace.empty());
    // Bank 3 appears in both halves of the byte, since the ET4000 keeps separate read and write
    // banks in this one register.
    EXPECT_EQ(trace[0], (pc::PortAccess{0x3CD, 0x33, true}));
    EXPECT_EQ(pc::inb(0x3CD), 0x33);
}

TEST(SuperVga, VesaModeOnAtiSwitchesBanksThroughAti)
{
    useScreen(CHIP_ATI, 0x101);
    EXPECT_EQ(card().mode().number, 0x101);
    std::vector<pc::PortAccess> trace;
    pc::tracePorts(&trace);
    switchBank(2);
    pc::tracePorts(nullptr);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0].port, 0x1CE);
    EXPECT_EQ(pc::VideoMemory::instance().windowOffset(), 0x20000u);
}

TEST(SuperVga, NextAndPreviousBank)
{
    useScreen(CHIP_VESA, 0x101);
    switchBank(3);
    nextBank();
    EXPECT_EQ(currentBank, 4);
    previousBank();
    previousBank();
    EXPECT_EQ(currentBank, 2);
    EXPECT_EQ(pc::VideoMemory::instance().windowOffset(), 0x20000u);
}

TEST(SuperVga, RestoreTextModeLeavesStartZeroAndMode3)
{
    for (const auto& m : screen_test::vga640x480Modes()) {
        SCOPED_TRACE(m.name);
        useScreen(m.chip, m.mode);
        // Page 1 is shown first so that restoring has a display start and a visible page to put
        // back to 0.
        setVisiblePage(1);
        std::vector<pc::PortAccess> trace;
        pc::tracePorts(&trace);
        restoreTextMode();
        pc::tracePorts(nullptr);
        // CRTC 0Ch := 0 comes first, before the page programming.
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[0], (pc::PortAccess{0x3D4, 0x0C, true}));
        EXPECT_EQ(trace[1], (pc::PortAccess{0x3D5, 0x00, true}));
        EXPECT_EQ(card().mode().number, 3);
        EXPECT_EQ(card().displayStart(), 0u);
        EXPECT_EQ(visiblePage, 0);
    }
}

// The suite name matters: GoogleTest runs suites ending in DeathTest ahead of the others, before
// ordinary tests have created the card. The statement runs in a child process, so std::exit ends
// just the child, and a crash in the handler would spoil the expected exit code 0.
TEST(SuperVgaDeathTest, RestoreTextModeRunsAsAnExitHandler)
{
    // Registered before the card and the monitor first exist, as the
    // programs do: it runs after the static objects made later are gone.
    EXPECT_EXIT(
        {
            std::atexit(restoreTextMode);
            useScreen(CHIP_TSENG4, 0x2E);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SuperVga, VisiblePageZeroProgramsStartZero)
{
    for (const auto& m : screen_test::vga640x480Modes()) {
        SCOPED_TRACE(m.name);
        useScreen(m.chip, m.mode);
        setVisiblePage(1);
        if (m.chip != CHIP_VIDEO7) { // Video7 only ever adds start bits
            setVisiblePage(0);
            EXPECT_EQ(card().displayStart(), 0u);
        }
    }
}

TEST(SuperVga, PageOneShowsOnTheChipsWithStartBits)
{
    // ATI, Tseng and Chips & Technologies reach page 1 at pageBanks banks.
    for (ChipType chip : {CHIP_ATI, CHIP_TSENG4, CHIP_CHIPS}) {
        SCOPED_TRACE(chip);
        int16_t mode = chip == CHIP_ATI ? 0x62 : chip == CHIP_TSENG4 ? 0x2E : 0x79;
        useScreen(chip, mode);
        setVisiblePage(1);
        // All three modes have a pageBanks of 8, so page 1 starts at 8 * 65536 = 80000h, the same
        // address as row 0 in rowTable[1].
        EXPECT_EQ(card().displayStart(), 8u << 16);
    }
    useScreen(CHIP_PLANAR_VGA, 0x14);
    setVisiblePage(1);
    EXPECT_EQ(card().crtcStart(), 0x8000u);
}

TEST(SuperVga, ClipRectIsLimitedToTheScreen)
{
    useScreen(CHIP_VESA, 0x101);
    setClipRect(-50, -10, 2000, 900);
    EXPECT_EQ(clipLeft, 0);
    EXPECT_EQ(clipTop, 0);
    EXPECT_EQ(clipRight, 639);
    EXPECT_EQ(clipBottom, 479);
    // The right bound is exclusive, so equal left and right bounds of 10 store 10 and 9, an empty
    // rectangle.
    setClipRect(10, 20, 10, 40);
    EXPECT_EQ(clipLeft, 10);
    EXPECT_EQ(clipRight, 9);
}

TEST(SuperVga, ActivePageTakesOnlyPages)
{
    useScreen(CHIP_VESA, 0x101);
    setActivePage(1);
    EXPECT_EQ(activePage, 1);
    // Pages are 0 and 1; a number outside them is ignored and page 1 stays active.
    setActivePage(2);
    setActivePage(-1);
    EXPECT_EQ(activePage, 1);
    // The return value is the page now active, not the one left: 1 becomes 0, then 1 again.
    EXPECT_EQ(toggleActivePage(), 0);
    EXPECT_EQ(toggleActivePage(), 1);
    // The active page is global, so page 0 is put back for the tests that follow.
    setActivePage(0);
}

} // namespace
