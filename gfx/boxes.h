#pragma once
// Complete modal boxes: the constructor draws the message, adds the buttons
// and runs the modal loop, so that when it returns the user has answered; the
// caller then destroys the box, which puts the screen back. The caller's
// message is only read.
//
// A message takes one line, or two when StringChk splits it. When that would
// put the box off the screen or a line past the box's frame, the message is
// wrapped at blanks into as many lines as it needs, each fitting the screen,
// and the box is made as wide as its longest line and moved onto the screen.
// Everything a box draws lies inside it, so closing it restores all it
// covered.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/windows.h"

// Splits a message that is longer than maxChars after the last space among
// its first maxChars characters (or right after them when there is none).
// Works on copies; secondLine is null when the message fits on one line.
class StringChk {
public:
    StringChk(uint16_t maxChars, const char* message);
    StringChk(const StringChk&) = delete;
    StringChk& operator=(const StringChk&) = delete;
    virtual ~StringChk() = default;

    const char* firstLine() const { return first.c_str(); }
    // Lets the second line go once it has been drawn.
    void releaseSecondLine();

    const char* secondLine = nullptr;

private:
    std::string first;
    std::string second;
};

// A message laid out as the boxes wrap one that is too long for them: split
// at blanks into lines of at most `width` characters (the blanks at a break
// dropped, a word longer than a line cut), one line when it fits. Should it
// need more than `maxLines` lines, the last one kept ends in "...". Other
// windows that show a message of any length use it too.
std::vector<std::string> wrapMessage(std::string_view text, size_t width, size_t maxLines);

// Where a box and its lines go on the screen.
struct BoxLayout;

class ErrorBox : public StringChk, public SaveWindow {
public:
    ErrorBox(int16_t x, int16_t y, const char* message, int16_t colour);

private:
    ErrorBox(const BoxLayout& layout, const char* message, int16_t colour);
};

class MessageBox : public StringChk, public SaveWindow {
public:
    MessageBox(int16_t x, int16_t y, const char* message, int16_t colour);

private:
    MessageBox(const BoxLayout& layout, const char* message, int16_t colour);
};

class QueryBox : public StringChk, public SaveWindow {
public:
    QueryBox(int16_t x, int16_t y, const char* question, int16_t colour);
    int16_t answer = 0; // 1 for YES, 0 for NO

private:
    QueryBox(const BoxLayout& layout, const char* question, int16_t colour);
};
