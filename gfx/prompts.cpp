// The prompts that read a number or a string on the graphics screen, and the
// number parser of the long-integer entry field.

#include "gfx/drawing.h"
#include "gfx/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int16_t promptColour = 1;

namespace {

constexpr int KEY_ENTER = 13, KEY_BACKSPACE = 8;

PromptKeyboard keyboard;

int readKey()
{
    if (!keyboard.readKey)
        return KEY_ENTER;
    return keyboard.readKey();
}

int16_t s16(int v)
{
    return static_cast<int16_t>(v);
}

// Draws `text` in prompt line `row` from cell `column`.
void drawAt(int16_t x, int16_t y, int column, int row, const char* text)
{
    drawText(s16(x + column * (charWidth + 2)), s16(y + row * (charHeight + 4)), text,
             promptColour);
}

// The shared line editor of the prompts. `accepts` tells which keys enter
// the text; the cursor "_" follows the text on line `row` from `column`.
std::string editLine(int16_t x, int16_t y, int column, int row, std::string text, size_t maxLength,
                     bool (*accepts)(int key))
{
    int cursor = column + int(text.size());
    drawAt(x, y, cursor, row, "_");
    for (;;) {
        int key = readKey();
        if (key == KEY_ENTER)
            return text;
        if (key == KEY_BACKSPACE && !text.empty()) {
            text.pop_back();
            clearTextCells(x, y, s16(cursor - 1), s16(row), 2);
            drawAt(x, y, --cursor, row, "_");
        } else if (key != KEY_BACKSPACE && accepts(key) && text.size() < maxLength) {
            clearTextCells(x, y, s16(cursor), s16(row), 1);
            char shown[3] = {static_cast<char>(key), '_', '\0'};
            drawAt(x, y, cursor++, row, shown);
            text.push_back(static_cast<char>(key));
        }
    }
}

bool isNumberKey(int key)
{
    return (key >= '0' && key <= '9') || key == '-';
}
bool isTextKey(int key)
{
    return key >= 32 && key <= 126;
}

// Asks until the value is within the limit (0: any value). `convert` turns
// the entry into a value, `tooLarge` is the formatted refusal.
template <class Convert>
int64_t promptNumber(const char* label, int64_t limit, int16_t x, int16_t y, size_t digits,
                     const char* tooLargeFormat, int laterLineCells, Convert convert)
{
    for (;;) {
        drawAt(x, y, 0, 0, label);
        int column = int(std::strlen(label));
        drawAt(x, y, column, 0, ": ");
        std::string entry = editLine(x, y, column + 2, 0, "", digits, isNumberKey);
        int64_t value = convert(entry.c_str());
        int64_t magnitude = value < 0 ? -value : value;
        if (limit == 0 || magnitude <= limit) {
            clearTextCells(x, y, 0, 0, 50);
            return value;
        }
        char message[80];
        std::snprintf(message, sizeof message, tooLargeFormat, static_cast<long long>(limit + 1));
        drawAt(x, y, 0, 1, message);
        drawAt(x, y, 0, 2, " Please press a key and enter again.");
        readKey();
        clearTextCells(x, y, 0, 0, 50);
        clearTextCells(x, y, 0, 1, s16(laterLineCells));
        clearTextCells(x, y, 0, 2, s16(laterLineCells));
    }
}

} // namespace

void setPromptKeyboard(PromptKeyboard attached)
{
    keyboard = attached;
}

void setPromptColour(int16_t colour)
{
    promptColour = colour;
}

int16_t promptInteger(const char* label, int16_t limit, int16_t x, int16_t y)
{
    // The run-time decimal conversion; the limit is tested on the long value
    // before it is reduced to 16 bits.
    int64_t value =
        promptNumber(label, limit, x, y, 6, " The number must be less than %lld", 50,
                     [](const char* text) { return int64_t(std::strtol(text, nullptr, 10)); });
    return static_cast<int16_t>(value);
}

int32_t promptLong(const char* label, int32_t limit, int16_t x, int16_t y)
{
    int64_t value = promptNumber(label, limit, x, y, 9, " The number must be less than %lld", 37,
                                 [](const char* text) { return int64_t(parseLong(text)); });
    return static_cast<int32_t>(value);
}

char* promptString(const char* label, char* buffer, int16_t maxLength, int16_t x, int16_t y)
{
    drawAt(x, y, 0, 0, label);
    drawAt(x, y, int(std::strlen(label)), 0, ":");
    drawAt(x, y, 0, 1, "->");
    drawAt(x, y, 2, 1, buffer);
    size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
    std::string text = editLine(x, y, 2, 1, buffer, limit, isTextKey);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    clearTextCells(x, y, 0, 0, 37);
    clearTextCells(x, y, 0, 1, 37);
    return buffer;
}

int32_t parseLong(const char* text)
{
    const char* p = text;
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    if (!*p)
        return 0;
    bool negative = p > text && p[-1] == '-';
    // Unsigned arithmetic wraps without undefined behaviour.
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + uint32_t(*p - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}
