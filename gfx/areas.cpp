/*
 * Draws the labels, buttons, check marks and entry fields of a window and carries out clicks and
 * keys on them. Constructors draw at once and set the rectangle that contains() tests. Typed text
 * lives in a field's buffer, and each edit changes buffer, cursor and screen together: single
 * cells while the text fits, the whole clipped box once it scrolls. The fields share focusedField;
 * moving or releasing the focus goes through finishEdit, where number fields also apply their
 * maximum.
 */
#include "gfx/areas.h"

#include <cstdlib>
#include <cstring>

#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"

Field* focusedField = nullptr;

namespace {

constexpr int16_t BACKSPACE = 8;
constexpr int16_t ENTER = 13;

// The advance of one character in the font now in force, so the result changes with setFontSize.
int16_t cell()
{
    return static_cast<int16_t>(charWidth + 2);
}

int16_t length(const char* text)
{
    return static_cast<int16_t>(std::strlen(text));
}

void restoreFullClip()
{
    setClipRect(0, 0, screenWidth, screenHeight);
}

// Draws with the pointer hidden, as every area operation does.
template <class Paint> void hidden(Paint paint)
{
    hideMouseCursor();
    paint();
    showMouseCursor();
}

} // namespace

int16_t ActiveArea::contains(int16_t x, int16_t y)
{
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void ActiveArea::select()
{
    hidden([&] {
        drawRect(static_cast<int16_t>(x1 - 2), static_cast<int16_t>(y1 - 2),
                 static_cast<int16_t>(x2 + 2), static_cast<int16_t>(y2 + 2), UI_DARK_GREY);
    });
}

void ActiveArea::deselect()
{
    hidden([&] {
        drawRect(static_cast<int16_t>(x1 - 2), static_cast<int16_t>(y1 - 2),
                 static_cast<int16_t>(x2 + 2), static_cast<int16_t>(y2 + 2), 0);
    });
}

Text::Text(int16_t x, int16_t y, const char* text, int16_t colour, Action action)
    : text(text), action(action)
{
    x1 = static_cast<int16_t>(x - 1);
    y1 = static_cast<int16_t>(y - 1);
    // Measured before setFontSize below, so it follows the font in force on entry. With a
    // charWidth of 6, five letters at x = 10 reach from x1 = 9 to x2 = 49.
    x2 = static_cast<int16_t>(x + length(text) * cell() - 1);
    y2 = static_cast<int16_t>(y + charHeight + 1);
    hidden([&] {
        setFontSize(1);
        drawText(x, y, text, colour);
    });
}

void Text::activate()
{
    action();
}

Button::Button(int16_t x, int16_t y, Icon* icon, Action action) : icon(icon), action(action)
{
    x1 = x;
    y1 = y;
    x2 = static_cast<int16_t>(x + icon->width);
    y2 = static_cast<int16_t>(y + icon->height);
    hidden([&] { icon->draw(x, y); });
}

void Button::activate()
{
    action();
}

CheckText::CheckText(int16_t x, int16_t y, const char* text, int16_t colour, int16_t* flag)
    : Text(x, y, text, colour, doNothing), flag(flag), colour(colour)
{
    if (*flag)
        hidden([&] { drawText(static_cast<int16_t>(x - 7), y, "*", colour); });
}

void CheckText::activate()
{
    // Drawing the "*" in colour 0 wipes it out: x1 - 6 and y1 + 1 lead back to x - 7 and y, where
    // the constructor put it.
    int16_t markColour = *flag ? 0 : colour;
    hidden([&] {
        drawText(static_cast<int16_t>(x1 - 6), static_cast<int16_t>(y1 + 1), "*", markColour);
    });
    *flag = *flag ? 0 : 1;
}

// Reads the font metrics while the arguments are built, before the Text base switches to size 1.
// The rectangle is measured with them, the entry box with size 1.
Field::Field(int16_t x, int16_t y, const char* label, int16_t colour, int16_t width)
    : Field(x, y, label, colour, width, Metrics{charWidth, charHeight})
{
}

Field::Field(int16_t x, int16_t y, const char* label, int16_t colour, int16_t width,
             Metrics atEntry)
    : Text(x, y, label, colour, doNothing), width(width), colour(colour)
{
    int16_t len = length(label);
    x2 = static_cast<int16_t>(x + (width + len + 3) * (atEntry.charWidth + 2) - 1);
    y2 = static_cast<int16_t>(y + atEntry.charHeight + 1);
    // The label left the size-1 font in force.
    textX = static_cast<int16_t>(x + (len + 2) * cell());
    textY = y;
    cursor = 0;
    hidden([&] {
        drawRect(static_cast<int16_t>(textX - 2), static_cast<int16_t>(textY - 2),
                 static_cast<int16_t>(textX + width * cell()),
                 static_cast<int16_t>(textY + charHeight + 2), UI_WHITE);
    });
}

// Drops the focus without ending the edit, so that focusedField does not point at a destroyed
// field.
Field::~Field()
{
    if (focusedField == this)
        focusedField = nullptr;
}

void Field::activate()
{
    focusField(this);
}

void Field::select()
{
    focusField(this);
}

void Field::deselect()
{
    releaseFieldFocus();
}

int16_t Field::finishEdit()
{
    hidden([&] { drawCursor(0); });
    return 1;
}

int16_t Field::cursorCellX() const
{
    // With a width of 10, a cursor of 12 gives cell 9.
    int16_t cellIndex = cursor < width ? cursor : static_cast<int16_t>(width - 1);
    if (cellIndex < 0)
        cellIndex = 0;
    return static_cast<int16_t>(textX + cellIndex * cell());
}

void Field::drawCursor(int16_t colourIndex) const
{
    drawText(cursorCellX(), textY, "_", colourIndex);
}

void Field::clearBox() const
{
    setClipRect(textX, textY, static_cast<int16_t>(textX + width * cell() - 1),
                static_cast<int16_t>(textY + charHeight + 1));
    clearViewport();
}

void Field::drawScrolled(const char* shown, int16_t first) const
{
    drawText(static_cast<int16_t>(textX - first * cell()), textY, shown, colour);
}

// Needs a text that is not empty. For "abc" the cursor goes from 3 to 2, "c_" is painted over in
// colour 0 at cells 2 and 3, and the new "_" is drawn at cell 2.
void Field::eraseLastCharacter()
{
    int16_t len = length(buffer);
    --cursor;
    hidden([&] {
        char erased[3] = {buffer[len - 1], '_', 0};
        drawText(static_cast<int16_t>(textX + cursor * cell()), textY, erased, 0);
        buffer[len - 1] = 0;
        drawCursor(colour);
    });
}

void Field::appendCharacter(char c)
{
    int16_t len = length(buffer);
    buffer[len] = c;
    buffer[len + 1] = 0;
    hidden([&] {
        drawCursor(0);
        char typed[3] = {c, '_', 0};
        drawText(static_cast<int16_t>(textX + cursor * cell()), textY, typed, colour);
    });
    ++cursor;
}

void Field::numberKey(int16_t key)
{
    setFontSize(1);
    int16_t len = length(buffer);
    if (key == BACKSPACE && len > 0)
        eraseLastCharacter();
    else if (((key >= '0' && key <= '9') || key == '-') && len < width - 1)
        appendCharacter(static_cast<char>(key));
}

TextField::TextField(int16_t x, int16_t y, const char* label, char* buffer, int16_t colour,
                     int16_t maxLen, int16_t width)
    : Field(x, y, label, colour, width), maxLen(maxLen)
{
    this->buffer = buffer;
    cursor = length(buffer);
    showText();
    focusField(this);
}

TextField::TextField(int16_t x, int16_t y, const char* label, char* buffer, int16_t colour,
                     int16_t width)
    : Field(x, y, label, colour, width), maxLen(width)
{
    this->buffer = buffer;
    cursor = length(buffer);
    showText();
}

void TextField::showText()
{
    int16_t len = length(buffer);
    hidden([&] {
        if (len < width) {
            drawText(textX, textY, buffer, colour);
            return;
        }
        // A text that fills the box shows its end, with the last cell left
        // for the "_".
        clearBox();
        // A width of 10 and 12 characters give a first of 3: characters 3 to 11 fill cells 0 to 8,
        // and cell 9 stays free.
        drawScrolled(buffer, static_cast<int16_t>(len + 1 - width));
        restoreFullClip();
    });
}

int16_t TextField::finishEdit()
{
    return Field::finishEdit();
}

void TextField::handleKey(int16_t key)
{
    int16_t len = length(buffer);
    if (key == BACKSPACE && len > 0) {
        if (len < width) {
            eraseLastCharacter();
            return;
        }
        hidden([&] {
            clearBox();
            // The "_" stands in for the removed character during one drawing, then a null ends the
            // text there. With a width of 10 and 12 characters, drawing starts at character 2,
            // which puts the "_" in cell 9.
            buffer[len - 1] = '_';
            drawScrolled(buffer, static_cast<int16_t>(len - width));
            buffer[len - 1] = 0;
            restoreFullClip();
        });
        --cursor;
    } else if (key >= 32 && key <= 126 && len < maxLen) {
        if (len < width - 1) {
            appendCharacter(static_cast<char>(key));
            return;
        }
        // The temporary "_" and its null are why the buffer must hold maxLen + 2 bytes: with len
        // at maxLen - 1, the null lands at index maxLen + 1.
        buffer[len] = static_cast<char>(key);
        buffer[len + 1] = '_';
        buffer[len + 2] = 0;
        hidden([&] {
            clearBox();
            drawScrolled(buffer, static_cast<int16_t>(len + 2 - width));
            restoreFullClip();
        });
        buffer[len + 1] = 0;
        ++cursor;
    } else if (key == ENTER) {
        releaseFieldFocus();
    }
}

template <class Value>
NumberField<Value>::NumberField(int16_t x, int16_t y, const char* label, Value* value,
                                int16_t colour, Value maximum, int16_t width)
    : Field(x, y, label, colour, width), value(value), maximum(maximum),
      ownBuffer(static_cast<size_t>(width > 0 ? width : 0) + 2, 0)
{
    buffer = ownBuffer.data();
    *value = 0;
}

// The text is parsed before Enter releases the focus, because the release lowers the variable to
// the maximum and a later parse would overwrite that.
template <class Value> void NumberField<Value>::handleKey(int16_t key)
{
    numberKey(key);
    *value = parse(buffer);
    if (key == ENTER)
        releaseFieldFocus();
}

template <class Value> void NumberField<Value>::limitValue()
{
    // Only the variable is lowered; the buffer keeps the digits as typed.
    if (*value > maximum)
        *value = maximum;
}

template <class Value> int16_t NumberField<Value>::finishEdit()
{
    limitValue();
    return Field::finishEdit();
}

// The template's members are defined in this source file, so a value type is usable only if it is
// instantiated here.
template class NumberField<int16_t>;
template class NumberField<int32_t>;

// The standard conversion to a long, kept in 16 bits.
int16_t IntegerField::parse(const char* text) const
{
    // Only the low 16 bits remain, so 70000 becomes 4464; a text without digits, such as "-",
    // gives 0.
    return static_cast<int16_t>(std::strtol(text, nullptr, 10));
}

int32_t LongField::parse(const char* text) const
{
    return parseLong(text);
}

int16_t focusField(Field* field)
{
    // This also runs when `field` already has the focus: its "_" is erased here and drawn again
    // below.
    if (focusedField && !focusedField->finishEdit())
        return 0;
    hidden([&] { drawText(field->cursorCellX(), field->textY, "_", field->colour); });
    focusedField = field;
    return 1;
}

// Answers 0 both when no field has the focus and when the field refuses, in which case it keeps
// the focus.
int16_t releaseFieldFocus()
{
    if (!focusedField)
        return 0;
    int16_t result = focusedField->finishEdit();
    if (result)
        focusedField = nullptr;
    return result;
}
