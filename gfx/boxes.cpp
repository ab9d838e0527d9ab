#include "gfx/boxes.h"

#include <cstring>

#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_system.h"

namespace {

enum class BoxKind { Error, Message, Query };

int16_t messageLength(const char* message) { return static_cast<int16_t>(std::strlen(message)); }

// The widest message on one line, in signed 16-bit arithmetic from the
// screen width and the font in force; a negative result never splits.
uint16_t maxCharsFor(BoxKind kind)
{
    int16_t perLine = static_cast<int16_t>(screenWidth / (charWidth + 2));
    return static_cast<uint16_t>(perLine - (kind == BoxKind::Error ? 150 : 80));
}

// Half the width of the box around the whole message.
int16_t halfWidth(BoxKind kind, const char* message)
{
    return static_cast<int16_t>(4 * messageLength(message) + (kind == BoxKind::Error ? 66 : 16));
}

// The box around the whole message, centred on (x, y).
WindowData boxRect(BoxKind kind, int16_t x, int16_t y, const char* message)
{
    int16_t half = halfWidth(kind, message);
    return WindowData(static_cast<int16_t>(x - half), static_cast<int16_t>(y - 50),
                      static_cast<int16_t>(x + half), static_cast<int16_t>(y + 50));
}

// Steps 4 to 6 of every box: the lines, the buttons, the highlight.
void fillBox(SaveWindow& box, StringChk& lines, BoxKind kind, int16_t x, int16_t y,
             int16_t colour)
{
    int16_t shownLength = messageLength(lines.firstLine());
    int16_t left = static_cast<int16_t>(x - 4 * shownLength);
    hideMouseCursor();
    if (kind == BoxKind::Error)
        warningIcon->draw(static_cast<int16_t>(left - 56), static_cast<int16_t>(y - 40));
    setFontSize(2);
    drawText(static_cast<int16_t>(left + (kind == BoxKind::Error ? 41 : 1)),
             static_cast<int16_t>(y - 30), lines.firstLine(), colour);
    if (lines.secondLine)
        drawText(static_cast<int16_t>(left + 41), static_cast<int16_t>(y - 15), lines.secondLine,
                 colour);
    setFontSize(1);
    lines.releaseSecondLine();
    int16_t cx = static_cast<int16_t>(box.x1 + (box.x2 - box.x1) / 2);
    int16_t by = static_cast<int16_t>(box.y1 + 60);
    if (kind == BoxKind::Query) {
        box.addArea(new Button(static_cast<int16_t>(cx + 10), by, noIcon, doNothing));
        box.addArea(new Button(static_cast<int16_t>(cx - 60), by, yesIcon, doNothing));
    } else {
        box.addArea(new Button(static_cast<int16_t>(cx - 25), by, okIcon, doNothing));
    }
    showMouseCursor();
    box.focusNext();
}

} // namespace

StringChk::StringChk(uint16_t maxChars, const char* message) : first(message)
{
    if (first.size() <= maxChars)
        return;
    std::size_t space = first.rfind(' ', maxChars - 1u);
    std::size_t cut = space == std::string::npos ? maxChars : space + 1;
    second = first.substr(cut);
    first.resize(cut);
    secondLine = second.c_str();
}

void StringChk::releaseSecondLine()
{
    secondLine = nullptr;
    second.clear();
}

ErrorBox::ErrorBox(int16_t x, int16_t y, const char* message, int16_t colour)
    : WindowData(boxRect(BoxKind::Error, x, y, message)),
      StringChk(maxCharsFor(BoxKind::Error), message),
      SaveWindow(boxRect(BoxKind::Error, x, y, message), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, BoxKind::Error, x, y, colour);
    run();
}

MessageBox::MessageBox(int16_t x, int16_t y, const char* message, int16_t colour)
    : WindowData(boxRect(BoxKind::Message, x, y, message)),
      StringChk(maxCharsFor(BoxKind::Message), message),
      SaveWindow(boxRect(BoxKind::Message, x, y, message), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, BoxKind::Message, x, y, colour);
    run();
}

QueryBox::QueryBox(int16_t x, int16_t y, const char* question, int16_t colour)
    : WindowData(boxRect(BoxKind::Query, x, y, question)),
      StringChk(maxCharsFor(BoxKind::Query), question),
      SaveWindow(boxRect(BoxKind::Query, x, y, question), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, BoxKind::Query, x, y, colour);
    answer = run();
}
