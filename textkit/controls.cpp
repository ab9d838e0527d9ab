// Dialog controls: labels, group boxes, buttons, list boxes, spin buttons,
// combo boxes and check boxes (text fields are one-line edit boxes).

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/terminal/keys.h"
#include "textkit/editbox.h"
#include "textkit/internal.h"

namespace kit {
namespace {

// Paints the controls of a dialog and turns keys and clicks on them into changes of state and
// COMMAND messages to the dialog. A control's procedure handles its own input and passes the rest
// to its base class; a press goes up with p2 zero, while a list change or choice goes up through
// notify with a code in p2. List boxes, spin buttons and combo boxes share items, selection and
// topItem, and the helpers here keep the selection in range and in view. An open combo list lies
// outside its control's text row, so it has its own painting and click functions, which rely on
// the same droppedRect.
bool framedList(const KitWindow* w)
{
    return w->cls == LISTBOX && w->rect.height() >= 3;
}

Rect listArea(const KitWindow* w)
{
    // Lists lower than three rows have no frame, so their entries use the whole rectangle.
    return framedList(w) ? w->rect.inset(1) : w->rect;
}

// The rectangle of a combo box's open list, below its text.
Rect droppedRect(const KitWindow* w)
{
    // The control's rectangle includes the room for its open list: one row of text, two of frame,
    // the rest entries. At height 8, ten items show 5 rows and the list ends exactly at the
    // rectangle's bottom; three items show 3. An empty list still opens with one row.
    const int rows =
        std::clamp(static_cast<int>(w->items.size()), 1, std::max(1, w->rect.height() - 3));
    return {w->rect.left, w->rect.top + 1, w->rect.right, w->rect.top + 1 + rows + 2};
}

// A list shows a scroll bar in the right edge of its frame when it has more
// entries than rows.
bool showsScrollBar(const KitWindow* w, const Rect& frame)
{
    // A height of 4 leaves two rows inside the frame, the least that holds both arrows.
    return frame.height() >= 4 && static_cast<int>(w->items.size()) > frame.height() - 2;
}

// Moves the entries shown by `delta` rows; the selection stays.
void scrollView(KitWindow* w, int delta, int rows)
{
    // The last top position that still fills the view: 12 entries in 5 rows allow 0 to 7. A list
    // that fits allows only 0.
    const int most = std::max(0, static_cast<int>(w->items.size()) - std::max(1, rows));
    const int top = std::clamp(w->topItem + delta, 0, most);
    if (top != w->topItem) {
        w->topItem = top;
        invalidateScreen();
    }
}

void paintListScrollBar(const KitWindow* w, const Rect& frame, const Rect& clip)
{
    if (!showsScrollBar(w, frame))
        return;
    const int rows = frame.height() - 2;
    drawScrollBar(true, frame.right - 1, frame.top + 1, rows, w->topItem,
                  static_cast<int>(w->items.size()) - rows, clip);
}

// A click at (x, y) on the scroll bar of a list framed by `frame`: the arrows
// scroll by one entry, the track above or below the thumb by a page. False
// when the click is not on the bar.
bool clickListScrollBar(KitWindow* w, const Rect& frame, int x, int y)
{
    // The bar occupies the frame's right edge between its corners, so clicks on the corners are
    // refused.
    if (!showsScrollBar(w, frame) || x != frame.right - 1 || y <= frame.top ||
        y >= frame.bottom - 1)
        return false;
    const int rows = frame.height() - 2;
    const int at = y - frame.top - 1;
    // Counted from the upper arrow, like at, hence the 1 added to the cell within the track. With
    // 5 rows, 0 and 4 are the arrows and the thumb moves over 1 to 3; a click on the thumb itself
    // scrolls nothing but still counts as used.
    const int thumb =
        1 + scrollThumbCell(rows - 2, w->topItem, static_cast<int>(w->items.size()) - rows);
    if (at == 0)
        scrollView(w, -1, rows);
    else if (at == rows - 1)
        scrollView(w, 1, rows);
    else if (at < thumb)
        scrollView(w, -rows, rows);
    else if (at > thumb)
        scrollView(w, rows, rows);
    return true;
}

// The code travels in p2, which is how the dialog tells a mere change from a button press with the
// same command. A control outside a dialog notifies nobody.
void notify(KitWindow* w, Message what)
{
    if (KitWindow* d = dialogOf(w))
        sendWindowMessage(d, COMMAND, w->command, what);
}

void keepSelectionVisible(KitWindow* w, int rows)
{
    rows = std::max(1, rows);
    // Scrolls no further than needed. With 5 rows from entry 0, selecting 7 makes the top 7 - 5 +
    // 1 = 3, so 7 becomes the last visible row. A selection of -1 leaves the top at 0.
    if (w->selection < w->topItem)
        w->topItem = std::max(0, w->selection);
    if (w->selection >= w->topItem + rows)
        w->topItem = w->selection - rows + 1;
}

void select(KitWindow* w, int index, int rows)
{
    const int n = static_cast<int>(w->items.size());
    if (n == 0)
        return;
    // Callers pass unchecked positions such as selection minus a page; the clamp turns them into
    // the first or last entry.
    index = std::clamp(index, 0, n - 1);
    // Pressing an arrow at either end changes nothing, so the dialog gets no LB_SELECTION for it.
    if (index == w->selection)
        return;
    w->selection = index;
    keepSelectionVisible(w, rows);
    invalidateScreen();
    notify(w, LB_SELECTION);
}

// Messages every kind of list answers alike.
bool listMessage(KitWindow* w, Message m, long p1, long p2, int& result)
{
    switch (m) {
    case ADDTEXT:
        if (p1)
            w->items.emplace_back(reinterpret_cast<const char*>(p1));
        // A list or spin button starts on its first entry, while a combo box keeps -1 because its
        // value is the text in its field.
        if (w->selection < 0 && w->cls != COMBOBOX)
            w->selection = 0;
        invalidateScreen();
        result = 1;
        return true;
    case CLEARTEXT:
        // For a combo box this message belongs to the edit field, so it is left to
        // editBoxProcedure and the entries stay.
        if (w->cls == COMBOBOX)
            return false;
        w->items.clear();
        w->selection = -1;
        w->topItem = 0;
        invalidateScreen();
        result = 1;
        return true;
    case LB_CURRENTSELECTION:
        result = w->selection;
        return true;
    case LB_SETSELECTION:
        if (!w->items.empty()) {
            // Set directly rather than through select, so a program that presets a value does not
            // trigger its own dialog's LB_SELECTION handling.
            w->selection =
                std::clamp(static_cast<int>(p1), 0, static_cast<int>(w->items.size()) - 1);
            keepSelectionVisible(w, w->cls == COMBOBOX ? droppedRect(w).height() - 2
                                                       : listArea(w).height());
            if (w->cls == COMBOBOX)
                setEditText(w, w->items[w->selection]);
            invalidateScreen();
        }
        result = 1;
        return true;
    case LB_GETTEXT:
        result = 0;
        if (p1 && p2 >= 0 && p2 < static_cast<long>(w->items.size())) {
            const std::string& s = w->items[p2];
            // At most 255 bytes and a terminating zero are written, so the caller's buffer needs
            // 256 bytes. The answer is the length copied, and 0 also stands for a null buffer or
            // an index out of range.
            const size_t n = std::min<size_t>(s.size(), 255);
            std::memcpy(reinterpret_cast<char*>(p1), s.data(), n);
            reinterpret_cast<char*>(p1)[n] = 0;
            result = static_cast<int>(n);
        }
        return true;
    default:
        return false;
    }
}

// Up, down and the page keys over a list of `rows` visible entries.
bool listKey(KitWindow* w, int key, int rows)
{
    // The list keys are reported as used even when the selection cannot move, so an arrow at the
    // end of a list does not wander on to the dialog.
    const int n = static_cast<int>(w->items.size());
    switch (key) {
    case UP_ARROW:
        select(w, w->selection - 1, rows);
        return true;
    case DOWN_ARROW:
        select(w, w->selection + 1, rows);
        return true;
    case PGUP:
        select(w, w->selection - rows, rows);
        return true;
    case PGDN:
        select(w, w->selection + rows, rows);
        return true;
    case HOME:
        select(w, 0, rows);
        return true;
    case END:
        select(w, n - 1, rows);
        return true;
    default:
        return false;
    }
}

} // namespace

KitWindow* dialogOf(KitWindow* control)
{
    // The search starts at the parent, so a dialog passed in finds an enclosing dialog and not
    // itself.
    for (KitWindow* p = control ? control->parent : nullptr; p; p = p->parent)
        if (isWindowOfClass(p, DIALOG))
            return p;
    return nullptr;
}

void paintControl(KitWindow* w, const Rect& clip)
{
    const bool focused = focusedWindow == w;
    const Rect r = w->rect;
    const uint8_t normal = colourAttribute(w->cls, STANDARD_COLOUR);
    const uint8_t selected = colourAttribute(w->cls, SELECTED_COLOUR);
    const uint8_t hot = colourAttribute(w->cls, HIGHLIGHT_COLOUR);
    switch (w->cls) {
    case TEXT: {
        int y = r.top;
        size_t start = 0;
        // The <= lets empty text, and the empty line after a final newline, take a row. For "a\nb"
        // the starts are 0 and 2; the next would be 4, past the size of 3, and ends the loop.
        while (start <= w->text.size() && y < r.bottom) {
            const size_t end = std::min(w->text.find('\n', start), w->text.size());
            const std::string_view line = std::string_view(w->text).substr(start, end - start);
            // Literal text is drawn character for character, so message text containing the
            // hot-key mark appears unchanged.
            if (w->literalText)
                putText(r.left, y, line, normal, clip, r.width());
            else
                putHotText(r.left, y, line, normal, hot, clip, r.width());
            ++y;
            start = end + 1;
        }
        return;
    }
    case BOX:
        drawFrame(r, false, colourAttribute(BOX, FRAME_COLOUR), clip);
        if (!w->text.empty())
            putHotText(r.left + 1, r.top, " " + w->text + " ", normal, hot, clip, r.width() - 2);
        return;
    case BUTTON: {
        const uint8_t attr = focused ? selected : normal;
        fillRect(r, ' ', attr, clip);
        const int len = hotTextLength(w->text);
        // A label wider than the button starts at its left edge instead of at a negative offset.
        putHotText(r.left + std::max(0, (r.width() - len) / 2), r.top, w->text, attr, hot, clip,
                   r.width());
        return;
    }
    case CHECKBOX: {
        const uint8_t attr = focused ? selected : normal;
        putText(r.left, r.top, w->checked ? "[X] " : "[ ] ", attr, clip);
        putHotText(r.left + 4, r.top, w->text, normal, hot, clip, r.width() - 4);
        return;
    }
    case LISTBOX:
    case SPINBUTTON: {
        fillRect(r, ' ', normal, clip);
        if (framedList(w))
            drawFrame(r, focused, colourAttribute(w->cls, FRAME_COLOUR), clip);
        if (w->cls == SPINBUTTON) {
            // A spin button shows only its selected entry and keeps the last cell for the arrows,
            // which is also the cell its procedure tests for clicks.
            if (w->selection >= 0 && w->selection < static_cast<int>(w->items.size()))
                putText(r.left, r.top, w->items[w->selection], focused ? selected : normal, clip,
                        r.width() - 1);
            putChar(r.right - 1, r.top, glyph::UPDOWN, hot, clip);
            return;
        }
        const Rect area = listArea(w);
        for (int row = 0; row < area.height(); ++row) {
            const int i = w->topItem + row;
            if (i >= static_cast<int>(w->items.size()))
                break;
            // Without the focus the selection is still marked, in the highlight colour, so the
            // list's value can be read while another control is active.
            const uint8_t attr = i == w->selection ? (focused ? selected : hot) : normal;
            if (i == w->selection)
                fillRect({area.left, area.top + row, area.right, area.top + row + 1}, ' ', attr,
                         clip);
            putText(area.left + 1, area.top + row, w->items[i], attr, clip, area.width() - 1);
        }
        if (framedList(w))
            paintListScrollBar(w, r, clip);
        return;
    }
    case EDITBOX:
    case COMBOBOX:
        paintEditBox(w, clip);
        // Drawn after the field, because the arrow shares the rectangle's last column with it.
        if (w->cls == COMBOBOX)
            putChar(r.right - 1, r.top, glyph::DOWN, hot, clip);
        return;
    default:
        fillRect(r, ' ', normal, clip);
        return;
    }
}

void paintDroppedCombo(KitWindow* w)
{
    const Rect d = droppedRect(w);
    const uint8_t normal = colourAttribute(LISTBOX, STANDARD_COLOUR);
    const uint8_t selected = colourAttribute(LISTBOX, SELECTED_COLOUR);
    // Clipped to the screen and not to the dialog, so an open list may cover other controls and
    // reach past the dialog's edge.
    const Rect clip = screenRect();
    fillRect(d, ' ', normal, clip);
    drawFrame(d, false, colourAttribute(LISTBOX, FRAME_COLOUR), clip);
    const Rect area = d.inset(1);
    for (int row = 0; row < area.height(); ++row) {
        const int i = w->topItem + row;
        if (i >= static_cast<int>(w->items.size()))
            break;
        const uint8_t attr = i == w->selection ? selected : normal;
        fillRect({area.left, area.top + row, area.right, area.top + row + 1}, ' ', attr, clip);
        putText(area.left, area.top + row, w->items[i], attr, clip, area.width());
    }
    paintListScrollBar(w, d, clip);
}

bool scrollListByWheel(KitWindow* w, int steps)
{
    // Only framed list boxes scroll this way. Once one is found the answer is true even if the
    // view is already at its limit.
    if (!w || w->cls != LISTBOX || !framedList(w))
        return false;
    scrollView(w, steps, listArea(w).height());
    return true;
}

int buttonProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case KEYBOARD:
        if (p1 == ENTER || p1 == ' ') {
            // Nothing of w may be used after this send: the command can end a modeless dialog, and
            // endDialog destroys that at once.
            if (KitWindow* d = dialogOf(w))
                sendWindowMessage(d, COMMAND, w->command, 0);
            return 1;
        }
        break;
    case LEFT_BUTTON:
        if (focusedWindow != w)
            giveFocus(w);
        if (KitWindow* d = dialogOf(w))
            sendWindowMessage(d, COMMAND, w->command, 0);
        return 1;
    default:
        break;
    }
    return classBase(BUTTON, w, m, p1, p2);
}

int checkBoxProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case KEYBOARD:
        if (p1 == ' ') {
            w->checked = !w->checked;
            invalidateScreen();
            // The dialog hears of the toggle as a change. Space sent by the dialog for a hot key
            // takes this same path.
            notify(w, LB_SELECTION);
            return 1;
        }
        break;
    case LEFT_BUTTON:
        if (focusedWindow != w)
            giveFocus(w);
        w->checked = !w->checked;
        invalidateScreen();
        return 1;
    default:
        break;
    }
    return classBase(CHECKBOX, w, m, p1, p2);
}

int listBoxProcedure(KitWindow* w, Message m, long p1, long p2)
{
    int result = 0;
    // List messages are answered first; what remains is input, focus and the general window
    // messages.
    if (listMessage(w, m, p1, p2, result))
        return result;
    const int rows = listArea(w).height();
    switch (m) {
    case KEYBOARD: {
        const int key = static_cast<int>(p1);
        if (listKey(w, key, rows))
            return 1;
        // A spin button runs through this procedure too, but its Enter is not a choice from a list
        // and goes on to the base class.
        if (key == ENTER && w->cls == LISTBOX && w->selection >= 0) {
            notify(w, LB_CHOOSE);
            return 1;
        }
        if (w->cls == LISTBOX && isPrintableKey(key) && key != ' ') {
            // The next entry that starts with the letter.
            const int n = static_cast<int>(w->items.size());
            // Starts after the selection and wraps, so repeating a letter walks through its
            // entries. With four entries and 2 selected the order is 3, 0, 1, 2; with nothing
            // selected (-1) it begins at 0. A letter without a match is still used up.
            for (int k = 1; k <= n; ++k) {
                const int i = (w->selection + k + n) % n;
                if (!w->items[i].empty() &&
                    std::tolower(static_cast<unsigned char>(w->items[i][0])) == std::tolower(key)) {
                    select(w, i, rows);
                    return 1;
                }
            }
            return 1;
        }
        break;
    }
    case LEFT_BUTTON: {
        if (focusedWindow != w)
            giveFocus(w);
        const Rect area = listArea(w);
        const int y = static_cast<int>(p2);
        if (framedList(w) && clickListScrollBar(w, w->rect, static_cast<int>(p1), y))
            return 1;
        if (area.contains(static_cast<int>(p1), y)) {
            const int i = w->topItem + (y - area.top);
            if (i < static_cast<int>(w->items.size())) {
                // The first click selects an entry and a click on the selected one chooses it,
                // which the dialog treats as OK.
                if (i == w->selection)
                    notify(w, LB_CHOOSE);
                else
                    select(w, i, rows);
            }
        }
        return 1;
    }
    default:
        break;
    }
    return classBase(LISTBOX, w, m, p1, p2);
}

int spinButtonProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == KEYBOARD) {
        switch (p1) {
        case '+':
            // Plus moves to the previous entry and minus to the next, since the key is resent as
            // an arrow over the item order.
            return sendWindowMessage(w, KEYBOARD, UP_ARROW, 0);
        case '-':
            return sendWindowMessage(w, KEYBOARD, DOWN_ARROW, 0);
        case ENTER:
            return classBase(LISTBOX, w, m, p1, p2) ? 1 : 0; // to the dialog: OK
        default:
            break;
        }
    }
    if (m == LEFT_BUTTON) {
        if (focusedWindow != w)
            giveFocus(w);
        // The arrow cell: its left half steps back, a click elsewhere forward.
        if (static_cast<int>(p1) == w->rect.right - 1)
            select(w, w->selection - 1, 1);
        else
            select(w, w->selection + 1, 1);
        return 1;
    }
    return listBoxProcedure(w, m, p1, p2);
}

int comboBoxProcedure(KitWindow* w, Message m, long p1, long p2)
{
    int result = 0;
    if (listMessage(w, m, p1, p2, result))
        return result;
    const int rows = droppedRect(w).height() - 2;
    // Ends the open state, and with take copies the selected entry into the field. The range test
    // covers an empty list, where opening sets the selection to 0 although there is no entry 0.
    auto close = [&](bool take) {
        if (take && w->selection >= 0 && w->selection < static_cast<int>(w->items.size()))
            setEditText(w, w->items[w->selection]);
        w->dropped = false;
        invalidateScreen();
    };
    switch (m) {
    case KEYBOARD: {
        const int key = static_cast<int>(p1);
        // While the list is open it owns the keyboard: moving changes only the selection, and the
        // field's text waits for Enter or Tab. Other keys are swallowed so that they do not edit
        // the hidden value.
        if (w->dropped) {
            if (listKey(w, key, rows))
                return 1;
            if (key == ENTER) {
                close(true);
                return 1;
            }
            // Answered here, so Esc closes just the list and does not reach the dialog as Cancel.
            if (key == ESC) {
                close(false);
                return 1;
            }
            // The entry is taken, but the key goes on to the edit box procedure, so the same press
            // can also move the focus.
            if (key == TAB || key == SHIFT_TAB) {
                close(true);
                break;
            }
            return 1;
        }
        if (key == DOWN_ARROW || key == F4) {
            w->dropped = true;
            // The text may have been typed, so the selection is looked up afresh at each opening;
            // text that matches no entry exactly starts at the first one.
            const auto it = std::find(w->items.begin(), w->items.end(), w->text);
            w->selection = it == w->items.end() ? 0 : static_cast<int>(it - w->items.begin());
            keepSelectionVisible(w, rows);
            invalidateScreen();
            return 1;
        }
        break;
    }
    case SETFOCUS:
        // p1 of zero means the focus is leaving. clickDroppedCombo looks only at the focused
        // window, so a list left open would no longer answer the mouse.
        if (!p1)
            w->dropped = false;
        break;
    case LEFT_BUTTON:
        if (static_cast<int>(p1) == w->rect.right - 1) {
            if (focusedWindow != w)
                giveFocus(w);
            if (w->dropped)
                close(false);
            else
                sendWindowMessage(w, KEYBOARD, DOWN_ARROW, 0);
            return 1;
        }
        break;
    default:
        break;
    }
    return editBoxProcedure(w, m, p1, p2);
}

bool clickDroppedCombo(int x, int y)
{
    KitWindow* w = focusedWindow;
    // Only the focused combo box can have a list to click. False leaves the click to the caller.
    if (!w || w->cls != COMBOBOX || !w->dropped)
        return false;
    if (clickListScrollBar(w, droppedRect(w), x, y))
        return true; // the list stays open
    const Rect area = droppedRect(w).inset(1);
    if (area.contains(x, y)) {
        const int i = w->topItem + (y - area.top);
        if (i < static_cast<int>(w->items.size())) {
            w->selection = i;
            setEditText(w, w->items[i]);
        }
    }
    // A click outside the entries closes the list with the text unchanged, and it is used up, so
    // it does not also press whatever lies under it.
    w->dropped = false;
    invalidateScreen();
    return true;
}

} // namespace kit
