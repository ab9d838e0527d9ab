#pragma once
// Code page 437, the character set of the text screen, and Unicode.

#include <cstdint>
#include <string>

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t ch);
// The code page 437 byte of a code point, or 0 when it has none.
uint8_t unicodeToCp437(char32_t code);
// A plain ASCII stand-in for terminals without Unicode: line and corner
// characters become '-', '|' and '+', blocks '#', and so on.
char cp437ToAscii(uint8_t ch);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t code);
