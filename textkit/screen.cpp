// Drawing into the kit's cell buffer. Every primitive clips the same way: to
// the clip rectangle and the screen.

#include <algorithm>
#include <cctype>

#include "textkit/internal.h"
#include "textkit/system.h"

namespace kit {

// Paints the window tree into one cell buffer and hands it to the terminal. updateScreen blanks
// the buffer, walks the top-level windows in list order, adds the open combo list and the cursor,
// and presents the result. Later painting covers earlier, so the order of a window list is its
// stacking order. paintWindowTree narrows the clip rectangle from parent to child and picks a
// painter by class. The terminal pointer, buffer, cursor and dirty flag are shared with the rest
// of the kit.
Terminal* terminal = nullptr;
CellBuffer screen;
CursorState cursor;
bool screenDirty = true;

Rect screenRect()
{
    return {0, 0, screen.width(), screen.height()};
}

void putChar(int x, int y, uint8_t ch, uint8_t attr, const Rect& clip)
{
    if (!clip.contains(x, y) || !screen.contains(x, y))
        return;
    screen.at(x, y) = Cell{ch, attr};
}

// Answers the number of characters stepped over, clipped ones included, so a caller can advance x
// by it. A negative maxWidth means no limit.
int putText(int x, int y, std::string_view s, uint8_t attr, const Rect& clip, int maxWidth)
{
    int n = 0;
    for (char c : s) {
        if (maxWidth >= 0 && n >= maxWidth)
            break;
        putChar(x + n, y, static_cast<uint8_t>(c), attr, clip);
        ++n;
    }
    return n;
}

int putHotText(int x, int y, std::string_view s, uint8_t attr, uint8_t hot, const Rect& clip,
               int maxWidth)
{
    int n = 0;
    bool nextHot = false;
    for (char c : s) {
        // A tilde is a marker that takes no cell and gives the next character the hot colour. A
        // second tilde straight after it is drawn, so "~~" shows one hot tilde. maxWidth counts
        // cells, not markers.
        if (c == '~' && !nextHot) {
            nextHot = true;
            continue;
        }
        if (maxWidth >= 0 && n >= maxWidth)
            break;
        putChar(x + n, y, static_cast<uint8_t>(c), nextHot ? hot : attr, clip);
        nextHot = false;
        ++n;
    }
    return n;
}

// Follows the same marker rule as putHotText, so a measured width matches what is drawn: "E~xit"
// counts 4, and a lone tilde at the end counts nothing.
int hotTextLength(std::string_view s)
{
    int n = 0;
    bool marked = false;
    for (char c : s) {
        if (c == '~' && !marked) {
            marked = true;
            continue;
        }
        marked = false;
        ++n;
    }
    return n;
}

// Answers 0 when there is no marker or nothing follows it. The letter is lowered, so callers must
// compare with a lower-case key.
char hotKeyOf(std::string_view s)
{
    const size_t at = s.find('~');
    if (at == std::string_view::npos || at + 1 >= s.size())
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(s[at + 1])));
}

void fillRect(const Rect& r, uint8_t ch, uint8_t attr, const Rect& clip)
{
    // Clipping once up front keeps the loop inside the buffer without a test per cell. An empty
    // intersection makes the loops run zero times.
    const Rect area = r.intersect(clip).intersect(screenRect());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            screen.at(x, y) = Cell{ch, attr};
}

void drawFrame(const Rect& r, bool d, uint8_t attr, const Rect& clip)
{
    // Below two cells either way, opposite edges would fall on the same cells. Right and bottom
    // are exclusive, hence the - 1 on those edges.
    if (r.width() < 2 || r.height() < 2)
        return;
    using namespace glyph;
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        putChar(x, r.top, d ? DH : H, attr, clip);
        putChar(x, r.bottom - 1, d ? DH : H, attr, clip);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        putChar(r.left, y, d ? DV : V, attr, clip);
        putChar(r.right - 1, y, d ? DV : V, attr, clip);
    }
    putChar(r.left, r.top, d ? DTL : TL, attr, clip);
    putChar(r.right - 1, r.top, d ? DTR : TR, attr, clip);
    putChar(r.left, r.bottom - 1, d ? DBL : BL, attr, clip);
    putChar(r.right - 1, r.bottom - 1, d ? DBR : BR, attr, clip);
}

// Changes the attribute and leaves the character, so the text underneath still shows. For a window
// at columns 10 to 19 and rows 5 to 9 it darkens columns 20 and 21 on rows 6 to 10, and columns 12
// to 19 on row 10.
void drawShadow(const Rect& r, const Rect& clip)
{
    const uint8_t dark = 0x08;
    auto shade = [&](int x, int y) {
        if (clip.contains(x, y) && screen.contains(x, y))
            screen.at(x, y).attr = dark;
    };
    for (int y = r.top + 1; y <= r.bottom; ++y) {
        shade(r.right, y);
        shade(r.right + 1, y);
    }
    for (int x = r.left + 2; x < r.right; ++x)
        shade(x, r.bottom);
}

// The title, control box, minimise and maximise boxes and scroll bars.
void paintFrame(KitWindow* w, const Rect& clip)
{
    using namespace glyph;
    const Rect r = w->rect;
    // A window also counts as focused when a window inside it has the focus, but not when that is
    // a control, and not for a DIALOG. A modal window gets the double frame regardless; its title
    // colour still follows the focus.
    const bool focused = focusedWindow == w || (focusedWindow && isDescendantOf(focusedWindow, w) &&
                                                !focusedWindow->isControl && w->cls != DIALOG);
    const uint8_t frame = colourAttribute(w->cls, FRAME_COLOUR);
    drawFrame(r, focused || w->modal, frame, clip);
    if (!w->title.empty() && r.width() > 4) {
        // The title is cut so that it stays clear of the boxes in the corners. At width 20 it
        // keeps 12 characters, 14 with the blanks, and starts at left + 3; the control box then
        // overwrites just the leading blank.
        const int room = r.width() - 8;
        const std::string t = " " + w->title.substr(0, std::max(0, room)) + " ";
        const int x = r.left + (r.width() - static_cast<int>(t.size())) / 2;
        putText(x, r.top, t, focused ? colourAttribute(w->cls, HIGHLIGHT_COLOUR) : frame, clip);
    }
    // leftButtonMessage tests these same columns for clicks, as it does for the two boxes on the
    // right, so drawing and hit test must change together.
    if ((w->attributes & CONTROLBOX) && r.width() > 6) {
        putChar(r.left + 1, r.top, '[', frame, clip);
        putChar(r.left + 2, r.top, SQUARE, frame, clip);
        putChar(r.left + 3, r.top, ']', frame, clip);
    }
    if ((w->attributes & MINMAXBOX) && r.width() > 10 && w->cls != APPLICATION) {
        const bool maximised = w->condition == WindowCondition::Maximised;
        putChar(r.right - 3, r.top, TRIANGLE_DOWN, frame, clip);
        putChar(r.right - 2, r.top, maximised ? UPDOWN : TRIANGLE_UP, frame, clip);
    }
    if (w->condition == WindowCondition::Minimised)
        return;
    if ((w->attributes & VSCROLLBAR) && r.height() > 4) {
        // Empty text counts as one line, which passes 0 as the last position and parks the thumb
        // at the top.
        const int lines = static_cast<int>(std::count(w->text.begin(), w->text.end(), '\n')) + 1;
        drawScrollBar(true, r.right - 1, r.top + 1, r.height() - 2, w->cursorLine, lines - 1, clip);
    }
    // The horizontal bar has a fixed range of 0 to 255; scrolling further leaves the thumb at the
    // right end.
    if ((w->attributes & HSCROLLBAR) && r.width() > 6)
        drawScrollBar(false, r.left + 1, r.bottom - 1, r.width() - 2, std::min(w->leftColumn, 255),
                      255, clip);
}

void drawScrollBar(bool vertical, int x, int y, int length, int position, int last,
                   const Rect& clip)
{
    using namespace glyph;
    const uint8_t bar = colourAttribute(SCROLLBAR, STANDARD_COLOUR);
    auto cell = [&](int i, uint8_t ch) {
        putChar(vertical ? x : x + i, vertical ? y + i : y, ch, bar, clip);
    };
    for (int i = 0; i < length; ++i)
        cell(i, LIGHT_SHADE);
    if (length < 2)
        return;
    cell(0, vertical ? UP : LEFT);
    cell(length - 1, vertical ? DOWN : RIGHT);
    const int track = length - 2;
    if (track > 0)
        cell(1 + scrollThumbCell(track, position, last), FULL_BLOCK);
}

// Scales 0..last onto cells 0..track - 1, multiplying before the integer division: track 10,
// position 50, last 100 gives 50 * 9 / 100 = 4. The last cell is reached at position last and not
// before. The early return also prevents a division by zero.
int scrollThumbCell(int track, int position, int last)
{
    if (track <= 1 || last <= 0)
        return 0;
    return std::clamp(position, 0, last) * (track - 1) / last;
}

void paintWindowTree(KitWindow* w, const Rect& parentClip)
{
    if (!isWindowVisible(w))
        return;
    const Rect clip = (w->attributes & NOCLIP) ? screenRect() : parentClip;
    // The shadow lies outside the window's rectangle, so it needs the wider clip, and it comes
    // before the body.
    if ((w->attributes & SHADOW) && w->condition != WindowCondition::Maximised)
        drawShadow(w->rect, clip);
    const Rect own = w->rect.intersect(clip);
    // A window wholly outside its clip is skipped along with its children, floating ones included.
    if (own.empty() && !(w->attributes & NOCLIP))
        return;
    if (isWindowOfClass(w, APPLICATION)) {
        paintApplication(w, own);
    } else if (isWindowOfClass(w, POPDOWNMENU)) {
        // A multiline edit box is a control too, but is left to the last branch, which fills it,
        // draws its text and gives it a frame.
        paintPopdown(w, own);
    } else if (w->isControl && !(isWindowOfClass(w, EDITBOX) && (w->attributes & MULTILINE))) {
        paintControl(w, own);
    } else {
        const WindowClass colours = w->cls;
        fillRect(w->rect, ' ', colourAttribute(colours, STANDARD_COLOUR), own);
        if (isWindowOfClass(w, EDITBOX) && w->condition != WindowCondition::Minimised)
            paintEditBox(w, own);
        if (w->cls == SLIDERBOX) {
            const Rect c = clientRect(w);
            putText(c.left + 1, c.top, w->text, colourAttribute(w->cls, STANDARD_COLOUR), own);
            // The 8 cells held back cover the left margin, the gap and up to "100%". A client
            // width of 38 gives a bar of 30, and 45 percent fills 30 * 45 / 100 = 13 cells.
            const int width = c.width() - 8;
            const int filled = width * std::clamp(w->percent, 0, 100) / 100;
            for (int i = 0; i < width; ++i)
                putChar(c.left + 1 + i, c.top + 2,
                        i < filled ? glyph::FULL_BLOCK : glyph::LIGHT_SHADE,
                        colourAttribute(w->cls, HIGHLIGHT_COLOUR), own);
            putText(c.left + 2 + width, c.top + 2,
                    std::to_string(std::clamp(w->percent, 0, 100)) + "%",
                    colourAttribute(w->cls, STANDARD_COLOUR), own);
            putText(c.left + 1, c.top + 4, "Press Esc to cancel",
                    colourAttribute(w->cls, STANDARD_COLOUR), own);
        } else if (w->cls == WATCHICON || (w->cls == MESSAGEBOX && w->children.empty())) {
            // A momentary message or the watch: its text, line by line.
            const Rect c = clientRect(w);
            int y = c.top;
            size_t start = 0;
            // The <= makes empty text pass once as an empty line. The last line has no newline, so
            // end falls back to the text size, and start = end + 1 then ends the loop.
            while (start <= w->text.size()) {
                const size_t end = std::min(w->text.find('\n', start), w->text.size());
                putText(c.left + 1, y++, std::string_view(w->text).substr(start, end - start),
                        colourAttribute(w->cls, STANDARD_COLOUR), own);
                start = end + 1;
            }
        }
        if (w->attributes & HASBORDER)
            paintFrame(w, own);
    }
    // Children are confined to the client area, so they can't paint over the frame drawn just
    // before. The list is copied so that a change to it during painting can't upset the loop.
    const Rect inner = clientRect(w).intersect(clip);
    for (KitWindow* child : std::vector<KitWindow*>(w->children))
        paintWindowTree(child, inner);
}

void updateScreen()
{
    if (!terminal)
        return;
    // Sizes are compared at each update, so a resized terminal is laid out again before a cell is
    // drawn.
    if (screen.width() != terminal->columns() || screen.height() != terminal->rows())
        layoutForScreen();
    screen.fill(Cell{' ', 0x07});
    for (KitWindow* w : std::vector<KitWindow*>(topLevelWindows))
        paintWindowTree(w, screenRect());
    // Painted after the whole tree, so the open list covers windows that lie above its combo box.
    if (focusedWindow && focusedWindow->cls == COMBOBOX && focusedWindow->dropped)
        paintDroppedCombo(focusedWindow);
    placeCursor();
    terminal->present(screen, cursor);
    screenDirty = false;
}

} // namespace kit
