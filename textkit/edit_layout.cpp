// The screen rows of an edit box: its lines, folded at the box's width when
// word wrap is on.

#include "textkit/edit_layout.h"

#include <algorithm>
#include <string>

#include "textkit/internal.h"
#include "textkit/system.h"

namespace kit {
namespace {

// Works out which characters of the text go on which screen row, and turns positions in a row into
// screen columns and back. editRows splits the text at its line ends and has foldedRowEnd cut each
// line to the width foldWidth gives; rowOfOffset, rowText and offsetInRow then work with those
// rows. Nothing is cached, so a list of rows holds only until the text, the box's size or word
// wrap changes. Each row counts its columns from 0, and columnAfter sets the tab stops for folding
// and for column lookups alike.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int tabWidth()
{
    return std::clamp(kitTabWidth, 1, 16);
}

int columnAfter(int column, char c)
{
    // With a tab width of 4, a tab at column 5 leads to 8, and one at column 4 also leads to 8: a
    // tab takes at least one column.
    return c == '\t' ? (column / tabWidth() + 1) * tabWidth() : column + 1;
}

int displayColumn(std::string_view row, int index)
{
    int d = 0;
    for (int i = 0; i < index && i < static_cast<int>(row.size()); ++i)
        d = columnAfter(d, row[i]);
    return d + std::max(0, index - static_cast<int>(row.size()));
}

int columnAtDisplay(std::string_view row, int column)
{
    int d = 0;
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        const int next = columnAfter(d, row[i]);
        if (next > column)
            return i;
        d = next;
    }
    return static_cast<int>(row.size());
}

Rect editTextArea(const KitWindow* w)
{
    if (w->attributes & MULTILINE)
        return clientRect(w);
    Rect r = w->rect;
    r.bottom = r.top + 1;
    if (w->cls == COMBOBOX)
        r.right -= 1;
    return r;
}

int foldWidth(const KitWindow* w)
{
    if (!(w->attributes & MULTILINE) || !w->wordWrap)
        return 0;
    return std::max(1, editTextArea(w).width() - 1);
}

size_t foldedRowEnd(std::string_view line, size_t from, int width)
{
    int d = 0;
    size_t afterBlank = from; // just after the row's last blank so far
    for (size_t i = from; i < line.size(); ++i) {
        // At width 10, "hello world foo" overflows at the 'd', so the row ends after the blank at
        // 6; at width 11 the overflow is the blank after "world", which stays on the row, and the
        // end is 12.
        const int next = columnAfter(d, line[i]);
        // A row holds at least one character, however narrow the box.
        if (next > width && i > from) {
            if (line[i] == ' ' && i + 1 < line.size())
                return i + 1;
            return afterBlank > from ? afterBlank : i;
        }
        if (isBlank(line[i]))
            afterBlank = i + 1;
        d = next;
    }
    return line.size();
}

std::vector<EditRow> editRows(const KitWindow* w)
{
    std::vector<EditRow> rows;
    const std::string& t = w->text;
    const int width = foldWidth(w);
    size_t start = 0;
    for (int line = 0;; ++line) {
        const size_t nl = t.find('\n', start);
        const size_t end = nl == std::string::npos ? t.size() : nl;
        const std::string_view text = std::string_view(t).substr(start, end - start);
        size_t from = 0;
        // The body runs once even for an empty line, so that line still gets a row for the cursor
        // to stand on.
        do {
            const size_t to = width > 0 ? foldedRowEnd(text, from, width) : text.size();
            rows.push_back({start + from, start + to, line, to == text.size()});
            from = to;
        } while (from < text.size());
        if (nl == std::string::npos)
            return rows;
        start = nl + 1;
    }
}

int rowOfOffset(const std::vector<EditRow>& rows, size_t offset)
{
    // The last row that starts at or before the offset: a place where a
    // line is folded is the start of the row below.
    const auto after = std::upper_bound(rows.begin(), rows.end(), offset,
                                        [](size_t o, const EditRow& r) { return o < r.start; });
    return std::max(0, static_cast<int>(after - rows.begin()) - 1);
}

std::string_view rowText(const KitWindow* w, const EditRow& row)
{
    // The start is limited because substr throws when it lies past the end of the text.
    return std::string_view(w->text).substr(std::min(row.start, w->text.size()),
                                            row.end - row.start);
}

size_t offsetInRow(const KitWindow* w, const EditRow& row, int column)
{
    const std::string_view text = rowText(w, row);
    size_t index = static_cast<size_t>(columnAtDisplay(text, column));
    // On a folded row the offset `end` already belongs to the row below, so the last character is
    // the furthest place that stays on this row.
    if (!row.endsLine && !text.empty())
        index = std::min(index, text.size() - 1);
    return row.start + index;
}

} // namespace kit
