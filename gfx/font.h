#pragma once
// The stroke font of all text on the graphics screen: each printable
// character is a few lines, horizontal lines and points on the anchor points
// of a cell of charWidth x charHeight pixels. A text advances charWidth + 2
// pixels per character; a text line is charHeight + 4 pixels high.

#include <cstdint>

extern int16_t charWidth;    // cell width W (4 at size 1)
extern int16_t charHeight;   // cell height H (6 at size 1)
extern int16_t promptColour; // colour of the prompts' text

// W := 2 size + 2, H := ((3W / 2) / 2) 2; returns H.
int16_t setFontSize(int16_t size);
// Draws the zero-terminated text from (x, y); returns 0.
int16_t drawText(int16_t x, int16_t y, const char* text, int16_t colour);
// The glyph of character code + 33 in the cell at (x, y); codes outside
// 0..91 and the left brace (90) draw nothing.
void drawGlyph(int16_t x, int16_t y, int16_t code, int16_t colour);

// Clears n character cells of one text line at (x, y).
void clearTextLine(int16_t x, int16_t y, int16_t n);
// Clears n cells from `column` of line `row` of a prompt block at (x, y).
void clearTextCells(int16_t x, int16_t y, int16_t column, int16_t row, int16_t n);

// The prompts: read a number or a string on the graphics screen.
void setPromptColour(int16_t colour);
int16_t promptInteger(const char* label, int16_t limit, int16_t x, int16_t y);
int32_t promptLong(const char* label, int32_t limit, int16_t x, int16_t y);
char* promptString(const char* label, char* buffer, int16_t maxLength, int16_t x, int16_t y);

// Where the prompts read their keys: the console's key-available and
// read-key functions, attached by the keyboard layer. Until one is attached
// every read gives Enter, so a prompt never waits for nothing.
struct PromptKeyboard {
    bool (*keyAvailable)() = nullptr;
    int (*readKey)() = nullptr; // waits for a key; its DOS key byte
};
void setPromptKeyboard(PromptKeyboard keyboard);

// The decimal number after the first digit run of `text`, negative when a
// "-" stands right before the digits; 0 without digits. Wraps modulo 2^32.
int32_t parseLong(const char* text);
