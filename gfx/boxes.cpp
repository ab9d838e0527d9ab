#include "gfx/boxes.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_system.h"

// Where a box and its lines go, in screen pixels (plain ints, so that a
// message too long for 16-bit coordinates is still measured right).
struct BoxLayout {
    enum class Kind { Error, Message, Query };
    struct Line {
        int x, y;
        std::string text;
    };

    Kind kind;
    int x1, y1, x2, y2; // the box, right and bottom edges outside
    int iconX, iconY;   // the warning sign of an error box
    std::vector<Line> lines;

    WindowData rect() const
    {
        return WindowData(static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                          static_cast<int16_t>(x2), static_cast<int16_t>(y2));
    }
};

namespace {

using Kind = BoxLayout::Kind;

// The message lines are drawn at font size 2: a character advances 8 pixels
// and its glyph covers 7 columns.
constexpr int ADVANCE = 8;
constexpr int GLYPH_COLUMNS = 7;
constexpr int LINE_SPACING = 15;
// A box of one or two lines: its height, and where its first line, its
// warning sign and its buttons stand below its top and above its bottom.
constexpr int BASE_HEIGHT = 100;
constexpr int FIRST_LINE_DOWN = 20;
constexpr int ICON_INSET = 10;
constexpr int BUTTONS_UP = 40;
// The inner area of a window lies this far inside its rectangle.
constexpr int INSET = 5;
// The least room between a wrapped box's buttons and its sides.
constexpr int BUTTON_MARGIN = 16;

// How far the box reaches beyond its text on each side.
int sideMargin(Kind kind)
{
    return kind == Kind::Error ? 66 : 16;
}

// Where the first line starts, right of the left end of the text's span.
int textIndent(Kind kind)
{
    return kind == Kind::Error ? 41 : 1;
}

// How far the buttons reach left and right of the box's centre (the 51
// pixel wide faces: OK at -25, YES at -60 and NO at +10).
int buttonReach(Kind kind)
{
    return kind == Kind::Query ? 60 : 25;
}

// The widest message on one line for StringChk, in signed 16-bit arithmetic
// from the screen width and the font in force; a negative result never
// splits.
uint16_t maxCharsFor(Kind kind)
{
    int16_t perLine = static_cast<int16_t>(screenWidth / (charWidth + 2));
    return static_cast<uint16_t>(perLine - (kind == Kind::Error ? 150 : 80));
}

int visibleLength(const std::string& text)
{
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? 0 : static_cast<int>(end + 1);
}

int length(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

// The message on one line, or split by StringChk into two: the box around the
// whole message centred on (x, y), the first line centred in it and a second
// line below, starting where an error box's first line starts.
BoxLayout lineOrTwo(Kind kind, int x, int y, const char* message)
{
    StringChk split(maxCharsFor(kind), message);
    int half = 4 * length(message) + sideMargin(kind);
    int left = x - 4 * length(split.firstLine());
    BoxLayout layout{kind, x - half, y - 50, x + half, y + 50, left - 56, y - 40, {}};
    layout.lines.push_back({left + textIndent(kind), y - 30, split.firstLine()});
    if (split.secondLine)
        layout.lines.push_back({left + 41, y - 15, split.secondLine});
    return layout;
}

// Whether the box lies on the screen and holds its lines and buttons.
bool fitsOnScreen(const BoxLayout& layout)
{
    if (layout.x1 < 0 || layout.y1 < 0 || layout.x2 > screenWidth || layout.y2 > screenHeight)
        return false;
    for (const BoxLayout::Line& line : layout.lines) {
        int n = visibleLength(line.text);
        if (n > 0 && (line.x < layout.x1 + INSET ||
                      line.x + ADVANCE * (n - 1) + GLYPH_COLUMNS > layout.x2 - INSET))
            return false;
    }
    int cx = layout.x1 + (layout.x2 - layout.x1) / 2;
    return cx - buttonReach(layout.kind) >= layout.x1 && cx + buttonReach(layout.kind) < layout.x2;
}

// Splits the text at blanks into lines of at most `width` characters; the
// blanks at a break are dropped, and a word longer than a line is cut.
std::vector<std::string> wrapAtBlanks(std::string_view text, size_t width)
{
    std::vector<std::string> lines;
    size_t end = text.find_last_not_of(' ');
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    while (!text.empty()) {
        size_t take = text.size();
        if (take > width) {
            size_t blank = text.rfind(' ', width);
            size_t wordEnd = blank == std::string_view::npos ? std::string_view::npos
                                                             : text.find_last_not_of(' ', blank);
            take = wordEnd == std::string_view::npos ? width : wordEnd + 1;
        }
        lines.emplace_back(text.substr(0, take));
        text.remove_prefix(take);
        size_t next = text.find_first_not_of(' ');
        text.remove_prefix(next == std::string_view::npos ? text.size() : next);
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// The message wrapped into lines that fit the screen, in a box as wide as the
// longest of them (or as its buttons) and as high as they need, centred on
// (x, y) as far as the screen allows. Should the lines not fit the screen's
// height either, the last one that does ends in "...".
BoxLayout wrapped(Kind kind, int x, int y, const char* message)
{
    size_t width = static_cast<size_t>(std::max(1, (screenWidth - 2 * sideMargin(kind)) / ADVANCE));
    size_t maxLines =
        static_cast<size_t>(std::max(1, (screenHeight - BASE_HEIGHT) / LINE_SPACING + 2));
    std::vector<std::string> lines = wrapMessage(message, width, maxLines);
    int longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, static_cast<int>(line.size()));
    int half = std::max(4 * longest + sideMargin(kind), buttonReach(kind) + BUTTON_MARGIN);
    int height = BASE_HEIGHT + LINE_SPACING * std::max(0, static_cast<int>(lines.size()) - 2);
    int x1 = std::clamp(x - half, 0, std::max(0, screenWidth - 2 * half));
    int y1 = std::clamp(y - height / 2, 0, std::max(0, screenHeight - height));
    BoxLayout layout{kind, x1, y1, x1 + 2 * half, y1 + height, x1 + ICON_INSET, y1 + ICON_INSET,
                     {}};
    int left = x1 + half - 4 * longest + textIndent(kind);
    for (size_t i = 0; i < lines.size(); ++i)
        layout.lines.push_back(
            {left, y1 + FIRST_LINE_DOWN + LINE_SPACING * static_cast<int>(i), lines[i]});
    return layout;
}

BoxLayout layoutBox(Kind kind, int16_t x, int16_t y, const char* message)
{
    BoxLayout layout = lineOrTwo(kind, x, y, message);
    return fitsOnScreen(layout) ? layout : wrapped(kind, x, y, message);
}

// Steps 4 to 6 of every box: the sign, the lines, the buttons, the highlight.
void fillBox(SaveWindow& box, StringChk& split, const BoxLayout& layout, int16_t colour)
{
    hideMouseCursor();
    // Nothing is drawn outside the box, whose pixels are all saved.
    setClipRect(box.x1, box.y1, box.x2, box.y2);
    if (layout.kind == Kind::Error)
        warningIcon->draw(static_cast<int16_t>(layout.iconX), static_cast<int16_t>(layout.iconY));
    setFontSize(2);
    for (const BoxLayout::Line& line : layout.lines)
        drawText(static_cast<int16_t>(line.x), static_cast<int16_t>(line.y), line.text.c_str(),
                 colour);
    setFontSize(1);
    setClipRect(0, 0, screenWidth, screenHeight);
    split.releaseSecondLine();
    int16_t cx = static_cast<int16_t>(box.x1 + (box.x2 - box.x1) / 2);
    int16_t by = static_cast<int16_t>(box.y2 - BUTTONS_UP);
    if (layout.kind == Kind::Query) {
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

std::vector<std::string> wrapMessage(std::string_view text, size_t width, size_t maxLines)
{
    width = std::max<size_t>(width, 1);
    std::vector<std::string> lines = wrapAtBlanks(text, width);
    if (lines.size() > std::max<size_t>(maxLines, 1)) {
        lines.resize(std::max<size_t>(maxLines, 1));
        std::string& last = lines.back();
        last.resize(std::min(last.size(), width > 3 ? width - 3 : 0));
        last.resize(static_cast<size_t>(visibleLength(last)));
        last += "...";
    }
    return lines;
}

ErrorBox::ErrorBox(int16_t x, int16_t y, const char* message, int16_t colour)
    : ErrorBox(layoutBox(Kind::Error, x, y, message), message, colour)
{
}

ErrorBox::ErrorBox(const BoxLayout& layout, const char* message, int16_t colour)
    : WindowData(layout.rect()), StringChk(maxCharsFor(Kind::Error), message),
      SaveWindow(layout.rect(), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, layout, colour);
    run();
}

MessageBox::MessageBox(int16_t x, int16_t y, const char* message, int16_t colour)
    : MessageBox(layoutBox(Kind::Message, x, y, message), message, colour)
{
}

MessageBox::MessageBox(const BoxLayout& layout, const char* message, int16_t colour)
    : WindowData(layout.rect()), StringChk(maxCharsFor(Kind::Message), message),
      SaveWindow(layout.rect(), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, layout, colour);
    run();
}

QueryBox::QueryBox(int16_t x, int16_t y, const char* question, int16_t colour)
    : QueryBox(layoutBox(Kind::Query, x, y, question), question, colour)
{
}

QueryBox::QueryBox(const BoxLayout& layout, const char* question, int16_t colour)
    : WindowData(layout.rect()), StringChk(maxCharsFor(Kind::Query), question),
      SaveWindow(layout.rect(), paintNothing, defaultFramePainter)
{
    fillBox(*this, *this, layout, colour);
    answer = run();
}
