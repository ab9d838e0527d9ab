#pragma once
// Complete modal boxes: the constructor draws the message on one or two
// lines, adds the buttons and runs the modal loop, so that when it returns
// the user has answered; the caller then destroys the box, which puts the
// screen back. The caller's message is only read.

#include <cstdint>
#include <string>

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

class ErrorBox : public StringChk, public SaveWindow {
public:
    ErrorBox(int16_t x, int16_t y, const char* message, int16_t colour);
};

class MessageBox : public StringChk, public SaveWindow {
public:
    MessageBox(int16_t x, int16_t y, const char* message, int16_t colour);
};

class QueryBox : public StringChk, public SaveWindow {
public:
    QueryBox(int16_t x, int16_t y, const char* question, int16_t colour);
    int16_t answer = 0; // 1 for YES, 0 for NO
};
