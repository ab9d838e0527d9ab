#pragma once
// The lowest layer of the screen: puts the adapter into a 256-colour (or VESA
// direct-colour) mode, maps 64 KB banks of video memory into the window at
// segment A000h, and describes every screen row by its video address in
// `rowTable`, so that drawing can address any pixel as (bank, offset).
//
// Users outside the drawing layer (the pointer sprite, the viewer's 24-bit
// display) reach video memory the same way: take a row's `RowEntry`, select
// its bank with `setBank`, and read or write `videoWindow()` at the entry's
// offset; a row flagged with ROW_CROSSES_BANK is done pixel by pixel.

#include <cstdint>

// The adapter family; the driver index plus 2.
using ChipType = int16_t;
constexpr ChipType CHIP_PLANAR_VGA = 1;
constexpr ChipType CHIP_PARADISE = 2;
constexpr ChipType CHIP_ATI = 3;
constexpr ChipType CHIP_TSENG3 = 4;
constexpr ChipType CHIP_TSENG4 = 5;
constexpr ChipType CHIP_TRIDENT = 6;
constexpr ChipType CHIP_VIDEO7 = 7;
constexpr ChipType CHIP_VDC600 = 8;
constexpr ChipType CHIP_OAK = 9;
constexpr ChipType CHIP_AHEAD_A = 10;
constexpr ChipType CHIP_AHEAD_B = 11;
constexpr ChipType CHIP_CHIPS = 12;
constexpr ChipType CHIP_EVEREX = 13;
constexpr ChipType CHIP_VESA = 14;

// The video address of the first pixel of a row: bits 0-15 the offset in its
// 64 KB bank (a plane offset in the planar modes), bits 16-30 the bank, bit
// 31 set when the row's bytes run past the end of its bank.
using RowEntry = uint32_t;
constexpr RowEntry ROW_CROSSES_BANK = 0x80000000u;
constexpr RowEntry ROW_ADDRESS = 0x7FFFFFFFu;
constexpr int ROW_TABLE_ROWS = 1024;

inline uint32_t rowAddress(RowEntry entry)
{
    return entry & ROW_ADDRESS;
}
inline int16_t rowBank(RowEntry entry)
{
    return static_cast<int16_t>(rowAddress(entry) >> 16);
}
inline uint16_t rowOffset(RowEntry entry)
{
    return static_cast<uint16_t>(entry);
}
inline bool rowCrossesBank(RowEntry entry)
{
    return (entry & ROW_CROSSES_BANK) != 0;
}

extern ChipType chipType;   // as handed to the last setGraphicsMode
extern int16_t currentBank; // the bank now mapped at offset 0 of the window
extern int16_t activePage;  // page (0 or 1) that drawing goes to
extern int16_t visiblePage; // page shown on the monitor
extern int16_t screenWidth;
extern int16_t screenHeight;
// Banked 8-bit modes: 64 KB banks per page; VESA modes: bytes per pixel;
// planar modes: 1, 2 or 3.
extern int16_t pageBanks;
extern RowEntry rowTable[2][ROW_TABLE_ROWS];

// The clip rectangle, all edges inclusive; always inside the screen, and
// empty when clipRight < clipLeft or clipBottom < clipTop.
extern int16_t clipLeft, clipRight, clipTop, clipBottom;

extern const uint8_t tseng3BankTable[8];
extern const uint8_t tseng4BankTable[16];
// (index, value) pairs for the CRT controller of the planar modes.
extern const uint8_t crtc360x480[17][2];
extern const uint8_t crtc320x400[17][2];

// Mode numbers are BIOS, Video7 or VESA (100h and up) numbers.
void setGraphicsMode(int16_t chipType, int16_t mode);
// Start address 0 and text mode 03h; registered as an exit handler.
void restoreTextMode();

void setBank(int16_t bank);
void switchBank(int16_t bank);
void nextBank();
void previousBank();

// Right and bottom edges exclusive; the result is limited to the screen.
void setClipRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Only 0 and 1 are pages; any other value is ignored.
void setActivePage(int16_t page);
int16_t toggleActivePage();
void setVisiblePage(int16_t page);

// True while an unchained (planar) mode is set.
bool planarMode();

// The 64 KB window at A000:0000.
uint8_t* videoWindow();
