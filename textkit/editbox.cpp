// The edit box: multi-line text with a cursor, scrolling, insert and
// overwrite, word wrap, tabs, a marked block, the clipboard, Undo, Clear,
// Delete and Paragraph. A box without MULTILINE is a one-line text field.
// Word wrap only folds long lines on the screen (edit_layout.h): the text
// changes by what is typed, deleted, cut, pasted or replaced, never by the
// folding.

#include "textkit/editbox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/keys.h"
#include "textkit/edit_layout.h"
#include "textkit/internal.h"
#include "textkit/system.h"

// Edits the text of a box held as one string, with the cursor kept as a line and column and the
// marked block as two offsets. Messages enter through editBoxProcedure, which hands keys to
// movementKey and then editingKey, and commands to the matching helper. Typing, deleting, pasting
// and replacing all end in insertAt and eraseAt, which log what they change so that undo can
// reverse it. Callers then set the cursor from an offset, which also scrolls it into view. Rows
// are recomputed from the text whenever they are needed, so none may be kept across an edit. The
// clipboard is shared by all boxes.
char* clipboardText = nullptr;
// Counts the characters without the terminating zero that copyMarkedTextToClipboard adds behind
// them.
unsigned clipboardLength = 0;

namespace kit {
namespace {

// Undo keeps this many changes.
constexpr size_t MAX_UNDO_RECORDS = 2000;

size_t lineStart(const std::string& t, int line)
{
    size_t at = 0;
    for (int i = 0; i < line; ++i) {
        const size_t nl = t.find('\n', at);
        if (nl == std::string::npos)
            return t.size();
        at = nl + 1;
    }
    return at;
}

// Gives the offset of the line end itself, not the place after it; the last line ends at the
// text's length.
size_t lineEnd(const std::string& t, size_t start)
{
    const size_t nl = t.find('\n', start);
    return nl == std::string::npos ? t.size() : nl;
}

// The view points into the box's own text, so it must not be used after an edit.
std::string_view lineText(const KitWindow* w, int line)
{
    const size_t s = lineStart(w->text, line);
    return std::string_view(w->text).substr(s, lineEnd(w->text, s) - s);
}

bool multiLine(const KitWindow* w)
{
    return (w->attributes & MULTILINE) != 0;
}

bool readOnly(const KitWindow* w)
{
    return (w->attributes & READONLY) != 0;
}

void positionOf(const std::string& t, size_t offset, int& line, int& col)
{
    offset = std::min(offset, t.size());
    line = 0;
    size_t start = 0;
    for (size_t at = t.find('\n'); at != std::string::npos && at < offset;
         at = t.find('\n', at + 1)) {
        ++line;
        start = at + 1;
    }
    col = static_cast<int>(offset - start);
}

// Logs one change for undo. While a typing run lasts, a character that directly follows the last
// inserted text is added to that record: after "ab" at offset 4, a "c" at offset 6 makes it "abc".
// A long run of typing therefore costs one record, not one per character.
void record(KitWindow* w, bool insertion, size_t offset, std::string_view text, int group,
            bool typing)
{
    if (typing && w->typingRun && !w->undoRecords.empty()) {
        UndoRecord& last = w->undoRecords.back();
        if (last.insertion && last.offset + last.text.size() == offset) {
            last.text += text;
            return;
        }
    }
    w->undoRecords.push_back({insertion, offset, std::string(text), group});
    // At the limit the oldest record is dropped, so the latest changes stay undoable.
    if (w->undoRecords.size() > MAX_UNDO_RECORDS)
        w->undoRecords.erase(w->undoRecords.begin());
}

// Changes the text and logs it, but leaves the cursor and the mark alone; callers set those
// afterwards. An empty string makes no record and does not end a typing run.
void insertAt(KitWindow* w, size_t offset, std::string_view s, int group, bool typing = false)
{
    if (s.empty())
        return;
    offset = std::min(offset, w->text.size());
    w->text.insert(offset, s);
    record(w, true, offset, s, group, typing);
    // Set only after record has run, because record has to see whether the change before this one
    // was typing.
    w->typingRun = typing;
    w->textChanged = true;
    invalidateScreen();
}

// Erases at most what is left after the offset; at the end of the text nothing happens and no
// record is made.
void eraseAt(KitWindow* w, size_t offset, size_t n, int group)
{
    offset = std::min(offset, w->text.size());
    n = std::min(n, w->text.size() - offset);
    if (n == 0)
        return;
    // The record takes its copy of the characters before they are erased, as the view points into
    // the text itself.
    record(w, false, offset, std::string_view(w->text).substr(offset, n), group, false);
    w->text.erase(offset, n);
    w->typingRun = false;
    w->textChanged = true;
    invalidateScreen();
}

// At least 1, so that paging arithmetic also works for a box too low to show text.
int visibleLines(const KitWindow* w)
{
    return std::max(1, editTextArea(w).height());
}

void clearMark(KitWindow* w)
{
    if (w->markAnchor >= 0)
        invalidateScreen();
    w->markAnchor = w->markEnd = -1;
}

// Deletes the marked block; false when nothing is marked.
bool deleteBlock(KitWindow* w, int group)
{
    size_t s, e;
    if (!markedRange(w, s, e))
        return false;
    // The cursor is set only after the erase, since its line and column have to be worked out from
    // the shortened text.
    eraseAt(w, s, e - s, group);
    clearMark(w);
    setCursorOffset(w, s);
    return true;
}

// Puts in one character, replacing a marked block or, in overwrite mode, the character under the
// cursor. Characters typed in a row share one undo group, so a single undo removes the whole run;
// a new group starts when the run was broken or a block is marked.
void typeCharacter(KitWindow* w, char c)
{
    int group = w->undoGroup;
    if (!w->typingRun || isTextMarked(w))
        group = newUndoGroup(w);
    deleteBlock(w, group);
    const size_t at = cursorOffset(w);
    // At a line end overwrite mode inserts instead, so typing never replaces the line end and
    // joins two lines.
    const bool atLineEnd = at >= w->text.size() || w->text[at] == '\n';
    if (!w->insertMode && !atLineEnd) {
        eraseAt(w, at, 1, group);
        insertAt(w, at, std::string_view(&c, 1), group);
    } else {
        insertAt(w, at, std::string_view(&c, 1), group, true);
    }
    setCursorOffset(w, at + 1);
    // Needed after overwriting, where eraseAt and the plain insertAt both ended the run; without
    // it each overwritten character would get its own undo group.
    w->typingRun = true;
}

// Reverses the newest group, last record first, so each offset meets the text as it stood just
// after that change. Overwriting "a" with "b" at offset 3 logs an erase and an insertion; undo
// removes the "b", then puts back the "a" and leaves the cursor at offset 4.
void undo(KitWindow* w)
{
    if (w->undoRecords.empty() || readOnly(w))
        return;
    const int group = w->undoRecords.back().group;
    size_t where = cursorOffset(w);
    while (!w->undoRecords.empty() && w->undoRecords.back().group == group) {
        // A copy, because pop_back destroys the record it would otherwise refer to.
        const UndoRecord r = w->undoRecords.back();
        w->undoRecords.pop_back();
        if (r.insertion) {
            // The text is changed directly instead of through eraseAt and insertAt, which would
            // log the undo as a new change. The offset is limited because std::string throws on a
            // position past its end.
            w->text.erase(std::min(r.offset, w->text.size()), r.text.size());
            where = r.offset;
        } else {
            w->text.insert(std::min(r.offset, w->text.size()), r.text);
            where = r.offset + r.text.size();
        }
    }
    w->typingRun = false;
    w->textChanged = true;
    clearMark(w);
    setCursorOffset(w, where);
    invalidateScreen();
}

bool isBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Fills the paragraph around the cursor (or the marked lines) to the width
// of the box: words joined with one blank, the first line's indent kept.
void formatParagraph(KitWindow* w)
{
    if (readOnly(w))
        return;
    // Finds the lines to fill. With a mark these are the whole lines it touches, so blank lines
    // among them are swallowed; without one the range grows both ways from the cursor until a
    // blank line, and does nothing when the cursor is on one.
    const int lines = editBoxLineCount(w);
    int first = w->cursorLine, last = w->cursorLine;
    size_t ms, me;
    if (markedRange(w, ms, me)) {
        int col;
        positionOf(w->text, ms, first, col);
        positionOf(w->text, me, last, col);
    } else {
        if (isBlankLine(lineText(w, first)))
            return;
        while (first > 0 && !isBlankLine(lineText(w, first - 1)))
            --first;
        while (last + 1 < lines && !isBlankLine(lineText(w, last + 1)))
            ++last;
    }
    const size_t start = lineStart(w->text, first);
    const size_t end = lineEnd(w->text, lineStart(w->text, last));
    const std::string_view para = std::string_view(w->text).substr(start, end - start);
    const size_t indentEnd = para.find_first_not_of(" \t");
    const std::string indent(para.substr(0, indentEnd == std::string_view::npos ? 0 : indentEnd));
    // One column less than the text area, and never under 10, so a very narrow box still gets
    // usable lines.
    const int width = std::max(10, editTextArea(w).width() - 1);
    std::string out = indent;
    int column = displayColumn(indent, static_cast<int>(indent.size()));
    bool lineHasWord = false;
    size_t i = indent.size();
    // Takes one word per turn, treating line ends as blanks. With width 10, an indent of 2 and
    // "one two three four", "one" ends at column 5 and "two" at 9; "three" would reach 15 and
    // starts a new line, where "four" ends at exactly 10 and still fits.
    while (i < para.size()) {
        while (i < para.size() && std::isspace(static_cast<unsigned char>(para[i])))
            ++i;
        const size_t j = std::min(para.find_first_of(" \t\n", i), para.size());
        // Only trailing blanks were left, so there is no further word.
        if (j == i)
            break;
        const std::string_view word = para.substr(i, j - i);
        // The test needs a word already on the line, so a word wider than the box gets a line of
        // its own and is not split.
        if (lineHasWord && column + 1 + static_cast<int>(word.size()) > width) {
            out += '\n';
            column = 0;
            lineHasWord = false;
        }
        if (lineHasWord) {
            out += ' ';
            ++column;
        }
        out += word;
        column += static_cast<int>(word.size());
        lineHasWord = true;
        i = j;
    }
    // An already filled paragraph makes no undo record and does not count as a change.
    if (out == para)
        return;
    replaceRange(w, start, end, out, newUndoGroup(w));
    clearMark(w);
    setCursorOffset(w, start + out.size());
}

// Clear: the marked characters become blanks, the line ends stay.
void blankBlock(KitWindow* w)
{
    size_t s, e;
    if (readOnly(w) || !markedRange(w, s, e))
        return;
    // Works on a copy and writes it back through replaceRange, so that the clearing can be undone.
    // The length stays the same, which is why the old offsets can mark the block again.
    std::string blanks = w->text.substr(s, e - s);
    for (char& c : blanks)
        if (c != '\n')
            c = ' ';
    replaceRange(w, s, e, blanks, newUndoGroup(w));
    markRange(w, s, e);
}

// Moves the cursor and either stretches the mark to it or drops the mark. Each move ends the
// typing run, so text typed afterwards is undone separately.
void moveCursorTo(KitWindow* w, size_t offset, bool extend)
{
    const size_t before = cursorOffset(w);
    setCursorOffset(w, offset);
    if (extend) {
        // A new mark starts where the cursor stood before the move; an existing one keeps its
        // anchor and only its other end follows.
        if (!isTextMarked(w))
            w->markAnchor = static_cast<long>(before);
        // Read back from the cursor, since setCursorOffset limits an offset that lies past the
        // text.
        w->markEnd = static_cast<long>(cursorOffset(w));
        invalidateScreen();
    } else {
        clearMark(w);
    }
    w->typingRun = false;
}

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Skips what is not part of a word first, then the word: in "ab  cd" from offset 4 it goes back to
// 2 and then to 0. CTRL_RIGHT mirrors this by leaving the word first, so from 0 it stops at 4, the
// start of the next word.
size_t wordLeftOf(const std::string& t, size_t at)
{
    while (at > 0 && !isWordCharacter(t[at - 1]))
        --at;
    while (at > 0 && isWordCharacter(t[at - 1]))
        --at;
    return at;
}

size_t wordRightOf(const std::string& t, size_t at)
{
    while (at < t.size() && isWordCharacter(t[at]))
        ++at;
    while (at < t.size() && !isWordCharacter(t[at]))
        ++at;
    return at;
}

// The screen column of the cursor on its row (before scrolling sideways).
int cursorRowColumn(const KitWindow* w, const EditRow& row)
{
    const size_t at = cursorOffset(w);
    return displayColumn(rowText(w, row), static_cast<int>(at - row.start));
}

// Scrolls the box so that the cursor's row is shown, and the cursor's
// column when the lines are not folded (folded rows always fit).
void keepCursorShown(KitWindow* w, const std::vector<EditRow>& rows)
{
    const Rect area = editTextArea(w);
    const int height = std::max(1, area.height()), width = std::max(1, area.width());
    const int row = rowOfOffset(rows, cursorOffset(w));
    if (multiLine(w)) {
        // Scrolls no further than needed: with 5 rows shown and the cursor on row 12, a top row of
        // 3 becomes 8, while one between 8 and 12 stays. The lower limit can be negative near the
        // top of the text, hence the next line.
        w->topLine = std::clamp(w->topLine, row - height + 1, row);
        w->topLine = std::max(0, w->topLine);
    } else {
        w->topLine = 0;
    }
    if (foldWidth(w) > 0) {
        w->leftColumn = 0;
        return;
    }
    const int d = cursorRowColumn(w, rows[static_cast<size_t>(row)]);
    if (d < w->leftColumn)
        w->leftColumn = d;
    // The cursor ends in the last shown column: with width 10 and cursor column 14 the left column
    // becomes 5.
    if (d >= w->leftColumn + width)
        w->leftColumn = d - width + 1;
}

// The text offset shown in the screen cell (x, y) of the text area.
size_t offsetAtCell(const KitWindow* w, int x, int y)
{
    const Rect area = editTextArea(w);
    const std::vector<EditRow> rows = editRows(w);
    const int last = static_cast<int>(rows.size()) - 1;
    // A cell below the last row counts as being on the last row.
    const int row = std::clamp(w->topLine + (y - area.top), 0, last);
    return offsetInRow(w, rows[static_cast<size_t>(row)], x - area.left + w->leftColumn);
}

// Home, End, Up, Down, Page Up and Page Down (with Shift or without): they
// go by screen rows. Up and down keep the screen column the cursor had
// before the first of them, across shorter rows; Home and End go to the
// start and end of the cursor's row (on a row that ends at a fold, End stops
// on its last character, the blank the line is folded at, as the place after
// it is the next row's start).
void rowKey(KitWindow* w, int key)
{
    const std::vector<EditRow> rows = editRows(w);
    const int current = rowOfOffset(rows, cursorOffset(w));
    const EditRow& row = rows[static_cast<size_t>(current)];
    const int last = static_cast<int>(rows.size()) - 1;
    // One row less than the box shows, so a row stays in view across a page.
    const int page = visibleLines(w) - 1;
    // Moves to a row at the remembered screen column. The goal is read before the move and stored
    // again after it, because setting the cursor resets it to -1.
    auto toRow = [&](int target, bool extend) {
        const int goal = w->goalColumn >= 0 ? w->goalColumn : cursorRowColumn(w, row);
        const EditRow& to = rows[static_cast<size_t>(std::clamp(target, 0, last))];
        moveCursorTo(w, offsetInRow(w, to, goal), extend);
        w->goalColumn = goal;
    };
    switch (key) {
    case HOME:
    case SHIFT_HOME:
        moveCursorTo(w, row.start, key == SHIFT_HOME);
        break;
    case END:
    case SHIFT_END:
        moveCursorTo(w, row.endsLine || row.end == row.start ? row.end : row.end - 1,
                     key == SHIFT_END);
        break;
    case UP_ARROW:
    case SHIFT_UP:
        toRow(current - 1, key == SHIFT_UP);
        break;
    case DOWN_ARROW:
    case SHIFT_DOWN:
        toRow(current + 1, key == SHIFT_DOWN);
        break;
    case PGUP:
    case SHIFT_PGUP:
        // The box scrolls before the cursor moves. In the other order, setting the cursor would
        // already have scrolled just far enough to show it, and the page would then be added to
        // that.
        w->topLine = std::max(0, w->topLine - page);
        toRow(current - page, key == SHIFT_PGUP);
        break;
    case PGDN:
    case SHIFT_PGDN:
        w->topLine = std::max(0, std::min(w->topLine + page, last));
        toRow(current + page, key == SHIFT_PGDN);
        break;
    default:
        break;
    }
}

// The keys that move the cursor; false for any other key. Left and right go
// by characters of the text, the others by screen rows (rowKey).
bool movementKey(KitWindow* w, int key)
{
    const size_t at = cursorOffset(w);
    switch (key) {
    case LEFT_ARROW:
    case SHIFT_LEFT:
        moveCursorTo(w, at > 0 ? at - 1 : 0, key == SHIFT_LEFT);
        return true;
    case RIGHT_ARROW:
    case SHIFT_RIGHT:
        moveCursorTo(w, std::min(at + 1, w->text.size()), key == SHIFT_RIGHT);
        return true;
    case HOME:
    case SHIFT_HOME:
    case END:
    case SHIFT_END:
        rowKey(w, key);
        return true;
    case CTRL_LEFT:
        moveCursorTo(w, wordLeftOf(w->text, at), false);
        return true;
    case CTRL_RIGHT:
        moveCursorTo(w, wordRightOf(w->text, at), false);
        return true;
    default:
        break;
    }
    // A one-line field does not take the vertical keys, so they go on to the base class.
    if (!multiLine(w))
        return false;
    switch (key) {
    case UP_ARROW:
    case SHIFT_UP:
    case DOWN_ARROW:
    case SHIFT_DOWN:
    case PGUP:
    case SHIFT_PGUP:
    case PGDN:
    case SHIFT_PGDN:
        rowKey(w, key);
        return true;
    case CTRL_HOME:
        moveCursorTo(w, 0, false);
        return true;
    case CTRL_END:
        moveCursorTo(w, w->text.size(), false);
        return true;
    default:
        return false;
    }
}

// The keys that change the text; false for any other key.
bool editingKey(KitWindow* w, int key)
{
    // These keys come before the read-only test because copying is allowed in a read-only box; the
    // ones that change text check for themselves.
    switch (key) {
    case SHIFT_DEL:
        copyMarkedTextToClipboard(w);
        if (!readOnly(w))
            deleteBlock(w, newUndoGroup(w));
        return true;
    case CTRL_INS:
        copyMarkedTextToClipboard(w);
        return true;
    case SHIFT_INS:
        pasteIntoEditBox(w, clipboardText, clipboardLength);
        return true;
    case ALT_BS:
        undo(w);
        return true;
    case INS:
        w->insertMode = !w->insertMode;
        sendWindowMessage(nullptr, SHOW_CURSOR, w->insertMode, 0);
        return true;
    default:
        break;
    }
    if (readOnly(w))
        return false;
    switch (key) {
    case BACKSPACE: {
        const int group = newUndoGroup(w);
        // A marked block is deleted in place of the character before the cursor, not in addition
        // to it.
        if (deleteBlock(w, group))
            return true;
        const size_t at = cursorOffset(w);
        if (at == 0)
            return true;
        eraseAt(w, at - 1, 1, group);
        setCursorOffset(w, at - 1);
        return true;
    }
    case DEL: {
        const int group = newUndoGroup(w);
        if (!deleteBlock(w, group))
            eraseAt(w, cursorOffset(w), 1, group);
        // The offset stays the same, but setting it again drops the column remembered for Up and
        // Down.
        setCursorOffset(w, cursorOffset(w));
        return true;
    }
    case ENTER:
        // Left to the base class in a one-line field, as is TAB below.
        if (!multiLine(w))
            return false;
        {
            const int group = newUndoGroup(w);
            deleteBlock(w, group);
            const size_t at = cursorOffset(w);
            insertAt(w, at, "\n", group);
            setCursorOffset(w, at + 1);
        }
        return true;
    case TAB:
        if (!multiLine(w))
            return false;
        {
            // Blanks up to the next tab stop.
            const std::vector<EditRow> rows = editRows(w);
            const int d =
                cursorRowColumn(w, rows[static_cast<size_t>(rowOfOffset(rows, cursorOffset(w)))]);
            // Counted from the screen column, so a tab already in the row is measured at its full
            // width. With tab stops every 4 columns, column 6 needs 2 blanks and column 8 needs 4.
            const int n = tabWidth() - d % tabWidth();
            const int group = newUndoGroup(w);
            deleteBlock(w, group);
            const size_t at = cursorOffset(w);
            insertAt(w, at, std::string(static_cast<size_t>(n), ' '), group);
            setCursorOffset(w, at + static_cast<size_t>(n));
        }
        return true;
    default:
        if (isPrintableKey(key)) {
            typeCharacter(w, static_cast<char>(key));
            return true;
        }
        return false;
    }
}

} // namespace

// Turns the stored line and column into a text offset, limited to the end of that line.
size_t cursorOffset(const KitWindow* w)
{
    const size_t s = lineStart(w->text, w->cursorLine);
    return std::min(s + static_cast<size_t>(std::max(0, w->cursorColumn)), lineEnd(w->text, s));
}

void setCursorOffset(KitWindow* w, size_t offset)
{
    int line, col;
    positionOf(w->text, offset, line, col);
    setEditCursor(w, line, col);
}

// Ends any typing run and returns the number that all changes of one user action must share, so
// that one undo takes them back together.
int newUndoGroup(KitWindow* w)
{
    w->typingRun = false;
    return ++w->undoGroup;
}

// The erase and the insertion share the group and are undone as one. `start` must not be past
// `end`: the difference is unsigned, so it would wrap and erase the rest of the text.
void replaceRange(KitWindow* w, size_t start, size_t end, std::string_view with, int group)
{
    eraseAt(w, start, end - start, group);
    insertAt(w, start, with, group);
}

void markRange(KitWindow* w, size_t start, size_t end)
{
    w->markAnchor = static_cast<long>(start);
    w->markEnd = static_cast<long>(end);
    invalidateScreen();
}

void ensureCursorVisible(KitWindow* w)
{
    keepCursorShown(w, editRows(w));
    invalidateScreen();
}

// Reports the place in the text, a line and column, not the screen cell; editCursorPosition works
// that out.
void cursorMoved(KitWindow* w)
{
    sendWindowMessage(w, KEYBOARD_CURSOR, w->cursorColumn, w->cursorLine);
}

// Turns the cursor's row and expanded column into a screen cell by taking off the scrolling. False
// when the box is minimised or that cell is outside the text area.
bool editCursorPosition(const KitWindow* w, int& x, int& y)
{
    if (w->condition == WindowCondition::Minimised)
        return false;
    const Rect area = editTextArea(w);
    const std::vector<EditRow> rows = editRows(w);
    const int row = rowOfOffset(rows, cursorOffset(w));
    x = area.left + cursorRowColumn(w, rows[static_cast<size_t>(row)]) - w->leftColumn;
    y = area.top + (multiLine(w) ? row - w->topLine : 0);
    return area.contains(x, y);
}

void setEditText(KitWindow* w, std::string_view text)
{
    w->text.assign(text);
    if (!multiLine(w))
        std::replace(w->text.begin(), w->text.end(), '\n', ' ');
    w->cursorLine = w->cursorColumn = w->topLine = w->leftColumn = 0;
    w->goalColumn = -1;
    w->markAnchor = w->markEnd = -1;
    // Old records hold offsets into the text just replaced, so undoing them would damage the new
    // one.
    w->undoRecords.clear();
    w->typingRun = false;
    w->textChanged = false;
    invalidateScreen();
}

void paintEditBox(KitWindow* w, const Rect& clip)
{
    const Rect area = editTextArea(w);
    const uint8_t normal = colourAttribute(w->cls, STANDARD_COLOUR);
    const uint8_t marked = colourAttribute(w->cls, SELECTED_COLOUR);
    size_t ms = 0, me = 0;
    const bool anyMark = markedRange(w, ms, me);
    // Characters are drawn against this overlap, so columns scrolled out at either side are cut
    // off there.
    const Rect c = area.intersect(clip);
    fillRect(area, ' ', normal, clip);
    const std::vector<EditRow> rows = editRows(w);
    // A box made narrower or lower since the cursor last moved still shows it.
    keepCursorShown(w, rows);
    const int shown = std::min(area.height(), static_cast<int>(rows.size()) - w->topLine);
    for (int r = 0; r < shown; ++r) {
        const EditRow& row = rows[static_cast<size_t>(w->topLine + r)];
        const int y = area.top + r;
        int d = 0;
        for (size_t i = row.start; i < row.end; ++i) {
            const uint8_t attr = anyMark && i >= ms && i < me ? marked : normal;
            const char ch = w->text[i];
            const int next = columnAfter(d, ch);
            // A tab covers several cells, each drawn as a blank in the tab's own colour, so a
            // marked tab shows at full width.
            for (int k = d; k < next; ++k)
                putChar(area.left + k - w->leftColumn, y,
                        ch == '\t' ? ' ' : static_cast<uint8_t>(ch), attr, c);
            d = next;
        }
        // A marked line end shows as one marked cell.
        if (row.endsLine && anyMark && row.end >= ms && row.end < me)
            putChar(area.left + d - w->leftColumn, y, ' ', marked, c);
    }
}

int editBoxProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case CREATE_WINDOW:
        w->insertMode = true;
        return classBase(EDITBOX, w, m, p1, p2);
    case SETTEXT: {
        const char* s = p1 ? reinterpret_cast<const char*>(p1) : "";
        // A positive p2 gives the length; otherwise the text runs to its terminating zero.
        setEditText(w, std::string_view(s, p2 > 0 ? static_cast<size_t>(p2) : std::strlen(s)));
        return 1;
    }
    case ADDTEXT:
        if (p1) {
            // Added text starts on a new line unless the box is empty or already ends with one. No
            // undo record is made, and as the text goes on at the end, the offsets in older
            // records still hold.
            if (!w->text.empty() && w->text.back() != '\n')
                w->text += '\n';
            w->text += reinterpret_cast<const char*>(p1);
            invalidateScreen();
        }
        return 1;
    case CLEARTEXT:
        setEditText(w, "");
        return 1;
    case KEYBOARD: {
        const int key = static_cast<int>(p1);
        // Movement is tried first; a key that neither function takes goes to the base class.
        if (movementKey(w, key) || editingKey(w, key)) {
            ensureCursorVisible(w);
            cursorMoved(w);
            return 1;
        }
        return classBase(EDITBOX, w, m, p1, p2);
    }
    case KEYBOARD_CURSOR:
        invalidateScreen();
        return 1;
    case LEFT_BUTTON: {
        const int x = static_cast<int>(p1), y = static_cast<int>(p2);
        const Rect area = editTextArea(w);
        if (!area.contains(x, y)) {
            const Rect r = w->rect;
            if ((w->attributes & VSCROLLBAR) && x == r.right - 1 && y > r.top && y < r.bottom - 1) {
                if (takesFocus(w) && focusedWindow != w)
                    giveFocus(w);
                // A press in the upper half of the bar pages up and one in the lower half pages
                // down, by the same path as the keys, so the cursor moves too.
                sendWindowMessage(w, KEYBOARD, y < r.top + (r.height()) / 2 ? PGUP : PGDN, 0);
                return 1;
            }
            return classBase(EDITBOX, w, m, p1, p2);
        }
        if (takesFocus(w) && focusedWindow != w)
            giveFocus(w);
        moveCursorTo(w, offsetAtCell(w, x, y), false);
        // Starts an empty mark: isTextMarked does not count it, but its anchor is what lets
        // MOUSE_MOVED stretch it.
        w->markAnchor = static_cast<long>(cursorOffset(w));
        w->markEnd = w->markAnchor;
        ensureCursorVisible(w);
        cursorMoved(w);
        return 1;
    }
    case MOUSE_MOVED: {
        if (w->markAnchor < 0)
            return 1;
        const Rect area = editTextArea(w);
        // Dragging outside the box picks the nearest edge cell.
        const int x = std::clamp(static_cast<int>(p1), area.left, area.right - 1);
        const int y = std::clamp(static_cast<int>(p2), area.top, area.bottom - 1);
        const long anchor = w->markAnchor;
        setCursorOffset(w, offsetAtCell(w, x, y));
        w->markAnchor = anchor;
        w->markEnd = static_cast<long>(cursorOffset(w));
        invalidateScreen();
        cursorMoved(w);
        return 1;
    }
    case COMMAND:
        if (p2 != 0)
            return classBase(EDITBOX, w, m, p1, p2);
        switch (p1) {
        case ID_UNDO:
            undo(w);
            break;
        case ID_CLEAR:
            blankBlock(w);
            break;
        case ID_DELETETEXT:
            if (!readOnly(w)) {
                const int group = newUndoGroup(w);
                if (!deleteBlock(w, group))
                    eraseAt(w, cursorOffset(w), 1, group);
            }
            break;
        case ID_PARAGRAPH:
            formatParagraph(w);
            break;
        case ID_CUT:
            // In a read-only box Cut only copies.
            if (copyMarkedTextToClipboard(w) && !readOnly(w))
                deleteBlock(w, newUndoGroup(w));
            break;
        case ID_COPY:
            copyMarkedTextToClipboard(w);
            // Unlike CTRL_INS, the Copy command drops the mark.
            clearMark(w);
            break;
        case ID_PASTE:
            pasteIntoEditBox(w, clipboardText, clipboardLength);
            break;
        case ID_SEARCH:
            runSearchDialog(w);
            break;
        case ID_REPLACE:
            runReplaceDialog(w);
            break;
        case ID_SEARCHNEXT:
            searchNextMatch(w);
            break;
        default:
            return classBase(EDITBOX, w, m, p1, p2);
        }
        ensureCursorVisible(w);
        cursorMoved(w);
        return 1;
    default:
        return classBase(EDITBOX, w, m, p1, p2);
    }
}

} // namespace kit

// Both ends are -1 when there is no mark, and equal ends count as none. Null is accepted.
bool isTextMarked(const KitWindow* box)
{
    return box && box->markAnchor >= 0 && box->markEnd >= 0 && box->markAnchor != box->markEnd;
}

void clearTextBlock(KitWindow* box)
{
    if (box) {
        box->markAnchor = box->markEnd = -1;
        invalidateScreen();
    }
}

// Gives the block as [start, end) in text order, whichever way it was marked: anchor 9 and end 4
// give 4 to 9. Both are limited to the text, which may have become shorter since, and a block left
// empty by that gives false.
bool markedRange(const KitWindow* box, size_t& start, size_t& end)
{
    if (!isTextMarked(box))
        return false;
    start =
        std::min(static_cast<size_t>(std::min(box->markAnchor, box->markEnd)), box->text.size());
    end = std::min(static_cast<size_t>(std::max(box->markAnchor, box->markEnd)), box->text.size());
    return start < end;
}

bool hasUndoText(const KitWindow* box)
{
    return box && !box->undoRecords.empty();
}

bool isMultiLineEditBox(const KitWindow* w)
{
    return w && !w->closed && isWindowOfClass(w, EDITBOX) && (w->attributes & MULTILINE);
}

// The line ends plus one, so an empty text has one line and "a\n" has two.
int editBoxLineCount(const KitWindow* box)
{
    return static_cast<int>(std::count(box->text.begin(), box->text.end(), '\n')) + 1;
}

void setEditCursor(KitWindow* box, int line, int column)
{
    // The line is limited first, because the column's limit is that line's length.
    box->cursorLine = std::clamp(line, 0, editBoxLineCount(box) - 1);
    const int length = static_cast<int>(kit::lineText(box, box->cursorLine).size());
    box->cursorColumn = std::clamp(column, 0, length);
    box->goalColumn = -1;
    kit::ensureCursorVisible(box);
}

void setEditWordWrap(KitWindow* box, bool on)
{
    if (!box || box->wordWrap == on)
        return;
    box->wordWrap = on;
    // Only the rows change, not the text, so the scrolling has to be worked out again; folding
    // also sets the left column back to 0.
    kit::ensureCursorVisible(box);
}

// With nothing marked it returns false and the clipboard keeps what it held.
bool copyMarkedTextToClipboard(KitWindow* box)
{
    size_t s, e;
    if (!box || !markedRange(box, s, e))
        return false;
    const size_t n = e - s;
    char* copy = static_cast<char*>(reallocateMemory(clipboardText, n + 1));
    std::memcpy(copy, box->text.data() + s, n);
    copy[n] = 0;
    clipboardText = copy;
    clipboardLength = static_cast<unsigned>(n);
    return true;
}

// Replaces the marked block, if any, with the text as one undo step and puts the cursor behind it.
// Null text, as before the first copy, gives false and changes nothing.
bool pasteIntoEditBox(KitWindow* box, const char* text, unsigned length)
{
    if (!box || !text || (box->attributes & READONLY))
        return false;
    std::string s(text, length);
    // A one-line field must hold no line ends, so they become blanks; the length, and with it the
    // cursor's new place, stays the same.
    if (!(box->attributes & MULTILINE))
        std::replace(s.begin(), s.end(), '\n', ' ');
    const int group = kit::newUndoGroup(box);
    kit::deleteBlock(box, group);
    const size_t at = kit::cursorOffset(box);
    kit::insertAt(box, at, s, group);
    kit::setCursorOffset(box, at + s.size());
    return true;
}
