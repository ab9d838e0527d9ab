/*
 * Sets the display mode, then moves two things in video memory: the 64 KB bank behind the window
 * and the page on the monitor. setGraphicsMode comes first: a mode number picks a size, the size
 * fills rowTable for both pages, and the clip rectangle is opened to that size. Drawing code takes
 * a row's bank and offset from rowTable and hands the bank to switchBank, which writes the
 * registers of the chip named by chipType. currentBank mirrors those registers, so bank changes
 * have to pass through switchBank.
 */
#include "gfx/svga.h"

#include "platform/video/video_services.h"

#include <algorithm>

ChipType chipType = 0;
int16_t currentBank = 0;
int16_t activePage = 0;
int16_t visiblePage = 0;
int16_t screenWidth = 0;
int16_t screenHeight = 0;
int16_t pageBanks = 0;
// The first index is the page, the second the row. A mode fills just the rows it has; the entries
// below them keep the values of an earlier mode, which is why the clip rectangle must not reach
// past the screen.
RowEntry rowTable[2][ROW_TABLE_ROWS];
// The rectangle starts out empty, with its right edge at -1 and its left edge at 0, until
// setGraphicsMode opens it.
int16_t clipLeft = 0, clipRight = -1, clipTop = 0, clipBottom = -1;

// ET3000: bits 0-2 write bank, bits 3-5 read bank, bit 6 64 KB segments.
const uint8_t tseng3BankTable[8] = {0x40, 0x49, 0x52, 0x5B, 0x64, 0x6D, 0x76, 0x7F};
// ET4000: low nibble write bank, high nibble read bank.
const uint8_t tseng4BankTable[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

const uint8_t crtc360x480[17][2] = {
    {0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
    {0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x40}, {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF},
    {0x13, 0x2D}, {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}};
const uint8_t crtc320x400[17][2] = {
    {0x00, 0x5F}, {0x01, 0x4F}, {0x02, 0x50}, {0x03, 0x82}, {0x04, 0x54}, {0x05, 0x80},
    {0x06, 0xBF}, {0x07, 0x1F}, {0x09, 0x40}, {0x10, 0x9C}, {0x11, 0x8E}, {0x12, 0x8F},
    {0x13, 0x28}, {0x14, 0x00}, {0x15, 0x96}, {0x16, 0xB9}, {0x17, 0xE3}};

namespace {

// Ports of the VGA and of the chips' own registers.
constexpr uint16_t SEQ_INDEX = 0x3C4;
constexpr uint16_t GC_INDEX = 0x3CE, GC_DATA = 0x3CF;
constexpr uint16_t CRTC_INDEX = 0x3D4, CRTC_DATA = 0x3D5;
constexpr uint16_t MISC_WRITE = 0x3C2, MISC_READ = 0x3CC;
constexpr uint16_t ATI_INDEX = 0x1CE, ATI_DATA = 0x1CF;
constexpr uint16_t CT_INDEX = 0x3D6;
constexpr uint16_t TSENG_SEGMENT = 0x3CD;
constexpr uint16_t OAK_BANK = 0x3DF;
constexpr uint16_t AHEAD_BANK = 0x3D0;

// Kept apart from chipType because mode 15h is planar under whatever chip number it is set with.
bool planar = false;

// X[i] := v as one 16-bit access.
void writeIndexed(uint16_t indexPort, uint8_t index, uint8_t value)
{
    // The low byte of a word goes to the index port and the high byte to the data port after it.
    // Index 04h with value 06h is sent as 0604h.
    pc::outw(indexPort, static_cast<uint16_t>(value << 8 | index));
}

uint8_t readIndexed(uint16_t indexPort, uint8_t index)
{
    pc::outb(indexPort, index);
    return pc::inb(static_cast<uint16_t>(indexPort + 1));
}

void biosCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    pc::Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    pc::int10(regs);
}

// Bit 7 of register 11h locks CRT controller registers 0 to 7. While it is set, the timing values
// written there are ignored.
void unprotectCrtc()
{
    writeIndexed(CRTC_INDEX, 0x11, readIndexed(CRTC_INDEX, 0x11) & 0x7F);
}

// `banks` is copied to pageBanks. In the banked modes it must cover a whole page: 640 x 400 is
// 256000 bytes and fits in 4 banks of 65536.
struct ModeSize {
    int16_t number, width, height, banks;
};

// The modes of each chip's own BIOS numbers (W x H, pageBanks).
constexpr ModeSize PARADISE_SIZES[] = {
    {0x5E, 640, 400, 4}, {0x5F, 640, 480, 8}, {0x60, 800, 600, 8}};
constexpr ModeSize ATI_SIZES[] = {{0x61, 640, 400, 4}, {0x62, 640, 480, 8}, {0x63, 800, 600, 8}};
constexpr ModeSize TSENG_SIZES[] = {{0x78, 640, 400, 4}, {0x2E, 640, 480, 8}, {0x30, 800, 600, 8}};
constexpr ModeSize TRIDENT_SIZES[] = {
    {0x5C, 640, 400, 4}, {0x5D, 640, 480, 5}, {0x5E, 800, 600, 8}, {0x62, 1024, 768, 13}};
// With 0 banks, the 1024 x 768 mode places both pages at address 0, so they share the same memory.
constexpr ModeSize VIDEO7_SIZES[] = {{0x66, 640, 400, 4},
                                     {0x67, 640, 480, 8},
                                     {0x68, 720, 540, 8},
                                     {0x69, 800, 600, 8},
                                     {0x6A, 1024, 768, 0}};
constexpr ModeSize OAK_SIZES[] = {{0x52, 640, 400, 4}, {0x53, 640, 480, 8}, {0x54, 800, 600, 8}};
constexpr ModeSize AHEAD_SIZES[] = {{0x60, 640, 400, 4}, {0x61, 640, 480, 8}, {0x62, 800, 600, 8}};
constexpr ModeSize CHIPS_SIZES[] = {{0x78, 640, 400, 4}, {0x79, 640, 480, 8}, {0x7A, 800, 600, 8}};
constexpr ModeSize EVEREX_SIZES[] = {{0x14, 640, 400, 4}, {0x16, 640, 480, 8}, {0x30, 640, 480, 8}};
// VESA: pageBanks is the bytes per pixel; the 24-bit modes are built as
// 2048-pixel rows and then narrowed (below).
constexpr ModeSize VESA_SIZES[] = {
    {0x100, 640, 400, 1},   {0x101, 640, 480, 1},  {0x103, 800, 600, 1}, {0x105, 1024, 768, 1},
    {0x107, 1280, 1024, 1}, {0x10D, 320, 200, 2},  {0x10E, 320, 200, 2}, {0x110, 640, 480, 2},
    {0x111, 640, 480, 2},   {0x10F, 2048, 200, 1}, {0x112, 2048, 480, 1}};

// A number that is not in the table changes nothing: the three globals keep their former values,
// and the row table is then built from those.
template <size_t N> void takeSize(const ModeSize (&sizes)[N], int16_t mode)
{
    for (const ModeSize& size : sizes)
        if (size.number == mode) {
            screenWidth = size.width;
            screenHeight = size.height;
            pageBanks = size.banks;
            return;
        }
}

// The form decides where page 1 begins and how long a row is. Linear puts page 1 right behind page
// 0, at a multiple of 16 bytes; Banked puts it at the start of bank number pageBanks; Vesa is
// placed like Linear but has pageBanks bytes in each pixel.
enum class RowForm { Linear, Banked, Vesa };

// Flagged when the row's low 16 bits lie above the threshold (unsigned).
RowEntry flagged(uint32_t address, uint32_t threshold)
{
    return (address & 0xFFFF) > threshold ? (address | ROW_CROSSES_BANK) : address;
}

void buildRowTables(RowForm form)
{
    uint32_t width = uint16_t(screenWidth);
    uint32_t rows = std::clamp<int>(screenHeight, 0, ROW_TABLE_ROWS);
    uint32_t rowBytes = form == RowForm::Vesa ? width * uint16_t(pageBanks) : width;
    // The highest offset at which a row still counts as whole. At 640 bytes a row it is 64894: row
    // 101 starts at 64640 and passes, row 102 starts at 65280, runs into the next bank and is
    // flagged. A row that ends exactly at the end of the bank is flagged too, which costs speed
    // but not correctness.
    uint32_t threshold = uint16_t(0xFFFE - rowBytes);
    uint32_t pageBytes = rowBytes * uint16_t(screenHeight);
    uint32_t secondPage =
        form == RowForm::Banked ? uint32_t(uint16_t(pageBanks)) << 16 : (pageBytes & 0x0FFFF0);
    for (uint32_t y = 0; y < rows; ++y) {
        uint32_t first = rowBytes * y;
        rowTable[0][y] = flagged(first, threshold);
        rowTable[1][y] = flagged(first + secondPage, threshold);
    }
}

void setPlanarMode(int16_t mode)
{
    // Starts from the BIOS 320 x 200 mode and unchains it, so that one offset holds four pixels,
    // one in each plane. The plane mask has to be set before the clearing loop, since a write
    // reaches just the planes that are enabled.
    biosCall(0x0013);
    writeIndexed(SEQ_INDEX, 0x04, 0x06); // chain 4 off
    writeIndexed(SEQ_INDEX, 0x02, 0x0F); // all planes
    for (uint32_t offset = 0; offset < 0xFFFF; ++offset)
        pc::planarWrite(static_cast<uint16_t>(offset), 0);
    const uint8_t(*table)[2] = nullptr;
    if (mode == 0x14) {
        screenWidth = 320, screenHeight = 400, pageBanks = 2;
        table = crtc320x400;
    } else if (mode == 0x15) {
        writeIndexed(SEQ_INDEX, 0x00, 0x01); // synchronous reset while the clock changes
        pc::outb(MISC_WRITE, 0xE7);
        writeIndexed(SEQ_INDEX, 0x00, 0x03);
        screenWidth = 360, screenHeight = 480, pageBanks = 3;
        table = crtc360x480;
    } else {
        screenWidth = 320, screenHeight = 200, pageBanks = 1;
    }
    // Has to come before the register writes below, because the tables begin with the locked
    // registers.
    unprotectCrtc();
    if (table) {
        for (int i = 0; i < 17; ++i)
            writeIndexed(CRTC_INDEX, table[i][0], table[i][1]);
    } else {
        // Without a table the timing of the BIOS mode stays. These two registers still need
        // changing, as the controller would otherwise go on stepping through memory the chained
        // way.
        writeIndexed(CRTC_INDEX, 0x14, 0x00); // byte addressing
        writeIndexed(CRTC_INDEX, 0x17, 0xE3);
    }
    for (int y = 0; y < screenHeight; ++y) {
        // A row takes a quarter of its width in offsets: at 320 pixels row 10 starts at 800. Page
        // 1 starts at 8000h, behind the 32000 offsets that a 320 x 400 page fills.
        rowTable[0][y] = uint32_t(y) * (screenWidth / 4);
        rowTable[1][y] = rowTable[0][y] + 0x8000;
    }
}

// Cases that end in `break` share the banked row table and the plain BIOS call at the bottom.
// Cases that return early need another row form, another BIOS function or extra register writes.
void setChipMode(int16_t type, int16_t mode)
{
    uint8_t modeByte = static_cast<uint8_t>(mode);
    switch (type) {
    case CHIP_PARADISE:
        takeSize(PARADISE_SIZES, mode);
        buildRowTables(RowForm::Linear);
        // The mode number alone in AX leaves AH at 0, the BIOS function that sets a mode.
        biosCall(modeByte);
        unprotectCrtc();
        return;
    case CHIP_ATI:
        takeSize(ATI_SIZES, mode);
        break;
    case CHIP_TSENG3:
    case CHIP_TSENG4:
        takeSize(TSENG_SIZES, mode);
        break;
    case CHIP_TRIDENT:
        takeSize(TRIDENT_SIZES, mode);
        buildRowTables(RowForm::Linear);
        biosCall(modeByte);
        return;
    case CHIP_VIDEO7:
        takeSize(VIDEO7_SIZES, mode);
        buildRowTables(RowForm::Banked);
        biosCall(0x6F05, static_cast<uint16_t>(mode));
        return;
    // Has the mode numbers of the Paradise table but starts page 1 on a bank boundary.
    case CHIP_VDC600:
        takeSize(PARADISE_SIZES, mode);
        break;
    case CHIP_OAK:
        takeSize(OAK_SIZES, mode);
        break;
    case CHIP_AHEAD_A:
    case CHIP_AHEAD_B:
        takeSize(AHEAD_SIZES, mode);
        break;
    case CHIP_CHIPS:
        takeSize(CHIPS_SIZES, mode);
        buildRowTables(RowForm::Banked);
        biosCall(modeByte);
        // Extended registers on, CT index 10h (the bank register) selected.
        pc::outw(0x46E8, 0x001E);
        pc::outw(0x103, 0x0080);
        pc::outw(0x46E8, 0x000E);
        pc::outb(CT_INDEX, 0x10);
        return;
    case CHIP_EVEREX:
        takeSize(EVEREX_SIZES, mode);
        break;
    case CHIP_VESA: {
        takeSize(VESA_SIZES, mode);
        buildRowTables(RowForm::Vesa);
        uint16_t number = static_cast<uint16_t>(mode);
        biosCall(0x4F02, number, number);
        // The row table is already built with 2048-byte rows and keeps them. Narrowing the width
        // earlier would place the rows 320 or 640 bytes apart; done here, it affects what reads
        // screenWidth later, such as the clip rectangle.
        if (number == 0x10F)
            screenWidth = 320;
        else if (number == 0x112)
            screenWidth = 640;
        return;
    }
    }
    // The plainly banked chips.
    buildRowTables(RowForm::Banked);
    biosCall(modeByte);
}

void writeStartAddress(uint16_t start)
{
    writeIndexed(CRTC_INDEX, 0x0C, static_cast<uint8_t>(start >> 8));
    writeIndexed(CRTC_INDEX, 0x0D, static_cast<uint8_t>(start));
}

} // namespace

uint8_t* videoWindow()
{
    return pc::videoWindow();
}

bool planarMode()
{
    return planar;
}

void setGraphicsMode(int16_t type, int16_t mode)
{
    // Just noted, with no register written: a switchBank(0) right after the mode set does nothing,
    // so bank 0 is taken to be mapped by then.
    currentBank = 0;
    visiblePage = 0;
    activePage = 0;
    chipType = type;
    // `path` chooses how the mode is set, while chipType keeps the number handed in. Type 3 with
    // mode 101h takes the VESA path, and chipType stays 3.
    int16_t path = type;
    if (mode >= 0x100)
        path = CHIP_VESA;
    else if (mode == 0x15)
        path = CHIP_PLANAR_VGA;
    // Type numbers outside the chip range, such as 0, also end up planar.
    planar = path < CHIP_PARADISE || path > CHIP_VESA;
    if (planar)
        setPlanarMode(mode);
    else
        setChipMode(path, mode);
    // Has to follow the mode set, because the rectangle is limited by the new screen size.
    setClipRect(0, 0, screenWidth, screenHeight);
}

void restoreTextMode()
{
    writeIndexed(CRTC_INDEX, 0x0C, 0x00);
    // Goes by chipType, so page bits in a chip's own registers are dealt with before the BIOS sets
    // text mode.
    setVisiblePage(0);
    biosCall(0x0003);
    planar = false;
}

void setBank(int16_t bank)
{
    switchBank(bank);
}

void switchBank(int16_t bank)
{
    // Saves slow port writes when neighbouring rows share a bank. It relies on currentBank being
    // true: a bank register written elsewhere would go unnoticed here.
    if (bank == currentBank)
        return;
    currentBank = bank;
    uint8_t b = static_cast<uint8_t>(bank);
    switch (chipType) {
    case CHIP_PARADISE:
        writeIndexed(GC_INDEX, 0x0F, 0x05);
        // The register counts in steps of 4 KB, so bank 3 is written as 48.
        writeIndexed(GC_INDEX, 0x09, static_cast<uint8_t>(b * 16));
        break;
    case CHIP_ATI: {
        uint8_t old = readIndexed(ATI_INDEX, 0xB2);
        // The bank sits in bits 1 to 4 and the mask keeps the other bits. Bank 5 is written as
        // 0Ah.
        writeIndexed(ATI_INDEX, 0xB2, static_cast<uint8_t>((old & 0xE1) | (b * 2)));
        break;
    }
    case CHIP_TSENG3:
        // Read and write bank are set to the same number, so a pixel can be read and written back
        // through one window. The mask keeps the index inside the table.
        pc::outw(TSENG_SEGMENT, tseng3BankTable[b & 7]);
        break;
    case CHIP_TSENG4:
        pc::outw(TSENG_SEGMENT, tseng4BankTable[b & 15]);
        break;
    case CHIP_TRIDENT:
        writeIndexed(GC_INDEX, 0x06, readIndexed(GC_INDEX, 0x06) | 0x04);
        readIndexed(SEQ_INDEX, 0x0B); // the read switches to the new register set
        // The chip takes bit 1 inverted: bank 1 is written as 3 and bank 2 as 0.
        writeIndexed(SEQ_INDEX, 0x0E, b ^ 2);
        break;
    case CHIP_VIDEO7: {
        // The four bank bits go to three places: bit 0 to register F9h, bits 2 and 3 to F6h,
        // twice, and bit 1 to bit 5 of the miscellaneous output register. Bank 6 gives 0, 05h and
        // 20h.
        uint8_t low = b & 0x0F;
        writeIndexed(SEQ_INDEX, 0x06, 0xEA);
        writeIndexed(SEQ_INDEX, 0xF9, low & 1);
        uint8_t select = static_cast<uint8_t>((low & 0x0C) | ((low & 0x0C) >> 2));
        writeIndexed(SEQ_INDEX, 0xF6, select);
        uint8_t readBack = readIndexed(SEQ_INDEX, 0xF6);
        writeIndexed(SEQ_INDEX, 0xF6, static_cast<uint8_t>((readBack & 0xF0) | select));
        pc::outb(MISC_WRITE,
                 static_cast<uint8_t>((pc::inb(MISC_READ) & 0xDF) | ((low * 16) & 0x20)));
        break;
    }
    case CHIP_VDC600:
        pc::outw(GC_INDEX, 0x050F);
        pc::outb(GC_INDEX, 0x09);
        pc::outb(GC_DATA, static_cast<uint8_t>(b * 16));
        break;
    case CHIP_OAK:
        pc::outb(OAK_BANK, static_cast<uint8_t>(b * 16));
        break;
    case CHIP_AHEAD_A: {
        writeIndexed(GC_INDEX, 0x0F, 0x20);
        uint8_t misc = pc::inb(MISC_READ) & 0xDF;
        // The lowest bank bit goes here inverted, and the rest goes to the low three bits of the
        // bank port. Bank 5 clears bit 5 here and puts 2 there.
        pc::outb(MISC_WRITE, (bank % 2 == 0) ? (misc | 0x20) : misc);
        pc::outb(GC_DATA, 0x00);
        uint8_t old = pc::inb(AHEAD_BANK);
        pc::outw(GC_DATA, static_cast<uint16_t>(((old & 0xF8) | (b / 2)) << 8 & 0xFF00));
        break;
    }
    case CHIP_AHEAD_B:
        writeIndexed(GC_INDEX, 0x0F, 0x20);
        // The bank is doubled into both halves of a byte, 33h for bank 3. As the high byte of the
        // word it lands on the port after GC_DATA, which is AHEAD_BANK.
        pc::outw(GC_DATA, static_cast<uint16_t>(((b | b * 16) & 0xFF) << 8));
        break;
    case CHIP_CHIPS:
        writeIndexed(CT_INDEX, 0x10, static_cast<uint8_t>(b * 4));
        break;
    case CHIP_EVEREX: {
        uint8_t control = readIndexed(SEQ_INDEX, 0x08);
        // Bit 0 of the bank goes to bit 7 of this register; bit 1 goes, inverted, to bit 5 of the
        // miscellaneous output register.
        control = (bank & 1) ? (control | 0x80) : (control & 0x7F);
        writeIndexed(SEQ_INDEX, 0x08, control);
        uint8_t misc = pc::inb(MISC_READ) & 0xDF;
        pc::outb(MISC_WRITE, (bank & 2) ? misc : (misc | 0x20));
        break;
    }
    case CHIP_VESA:
        biosCall(0x4F05, 0x0000, 0, static_cast<uint16_t>(bank));
        break;
    // The planar type needs no switching; currentBank is updated all the same.
    default:
        break;
    }
}

void nextBank()
{
    switchBank(static_cast<int16_t>(currentBank + 1));
}

void previousBank()
{
    switchBank(static_cast<int16_t>(currentBank - 1));
}

void setClipRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    // Never wider than the screen: no drawing may reach a row or a column
    // that the row table does not describe.
    clipLeft = std::max<int16_t>(x1, 0);
    clipTop = std::max<int16_t>(y1, 0);
    // Turns the exclusive edge into an inclusive one: 640 on a 640 pixel wide screen becomes 639.
    // A left edge beyond the screen is not pulled back, so the rectangle is then empty.
    clipRight = static_cast<int16_t>(std::min<int>(x2, screenWidth) - 1);
    clipBottom = static_cast<int16_t>(std::min<int>(y2, screenHeight) - 1);
}

void setActivePage(int16_t page)
{
    // activePage is an index into rowTable, which has two pages.
    if (page == 0 || page == 1)
        activePage = page;
}

int16_t toggleActivePage()
{
    activePage = activePage == 0 ? 1 : 0;
    return activePage;
}

void setVisiblePage(int16_t page)
{
    visiblePage = page;
    // The start of the page in 64 KB banks. The chips that divide it by 4 take it in units of 256
    // KB: page 1 of an 8-bank mode is unit 2.
    int k = page * pageBanks;
    uint32_t pixels = uint32_t(uint16_t(screenWidth)) * uint16_t(screenHeight);
    switch (chipType) {
    case CHIP_PLANAR_VGA:
        // 80h in the high byte is start address 8000h, where setPlanarMode puts page 1.
        writeIndexed(CRTC_INDEX, 0x0C, k != 0 ? 0x80 : 0x00);
        break;
    case CHIP_PARADISE:
        // The start address counts in units of four pixels. For page 1 at 640 x 400 it is 64000,
        // which is byte 256000, the address rowTable gives that page.
        writeStartAddress(static_cast<uint16_t>(uint16_t(pixels / 4) * page));
        break;
    case CHIP_ATI: {
        int q = k / 4;
        auto update = [](uint8_t index, uint8_t keep, uint8_t set) {
            pc::outb(ATI_INDEX, index);
            uint8_t old = pc::inb(ATI_DATA);
            pc::outb(ATI_INDEX, index);
            pc::outb(ATI_DATA, static_cast<uint8_t>((old & keep) | set));
        };
        update(0xB6, 0xFE, 1);
        // Bit 0 of the unit number goes to bit 6 here and bit 1 to bit 4 of register A3h. Unit 2
        // clears the first and sets the second.
        update(0xB0, 0xBF, static_cast<uint8_t>((q & 1) * 0x40));
        update(0xA3, 0xEF, static_cast<uint8_t>((q & 2) * 8));
        break;
    }
    case CHIP_TSENG3:
    case CHIP_TSENG4:
        pc::outb(CRTC_INDEX, 0x33);
        pc::outb(CRTC_DATA, static_cast<uint8_t>(k / 4));
        break;
    case CHIP_VIDEO7:
        writeIndexed(SEQ_INDEX, 0x06, 0xEA);
        writeIndexed(SEQ_INDEX, 0xF6,
                     static_cast<uint8_t>(readIndexed(SEQ_INDEX, 0xF6) | ((k / 4) * 16)));
        break;
    case CHIP_CHIPS:
        writeIndexed(CT_INDEX, 0x04, readIndexed(CT_INDEX, 0x04) | 0x04);
        writeIndexed(CT_INDEX, 0x0C, static_cast<uint8_t>(k / 4));
        break;
    default:
        writeStartAddress(static_cast<uint16_t>(uint16_t(pixels / 8) * page));
        break;
    }
}
