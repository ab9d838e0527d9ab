#pragma once
// The screen rows of an edit box. The text keeps its own lines; the rows are
// worked out from it, only to draw the box and to place and move the cursor.
// Without word wrap each line is one row and the box scrolls sideways; with
// it a line wider than the box is folded onto the rows below, at its last
// blank that fits, or at the width when the row holds no blank.

#include <cstddef>
#include <string_view>
#include <vector>

#include "textkit/window.h"

namespace kit {

// Characters [start, end) of the text, all of text line `line`. A folded
// line's rows follow one another without a gap; the cursor stands at `end`
// only on the line's last row (elsewhere that place is the next row's start).
struct EditRow {
    size_t start = 0;
    size_t end = 0;
    int line = 0;
    bool endsLine = false;
};

int tabWidth();
// The screen column after character `c` drawn at column `column`.
int columnAfter(int column, char c);
// The screen column of character `index` of a row, tabs expanded (one
// column per character past the row's end).
int displayColumn(std::string_view row, int index);
// The character of a row under screen column `column`; the row's length
// when the column is past its end.
int columnAtDisplay(std::string_view row, int column);

// The cells the text is shown in.
Rect editTextArea(const KitWindow* w);
// The columns a folded row may fill, or 0 when the box does not fold its
// lines. The box's last column stays for the cursor after a full row and
// for the blank a line is folded at.
int foldWidth(const KitWindow* w);
// Where the row of `line` that starts at `from` ends, with rows at most
// `width` columns wide: after the last blank that fits, or at the width
// when there is none; a single blank just past the width stays on the row
// unless it ends the line. The line's length for its last row.
size_t foldedRowEnd(std::string_view line, size_t from, int width);

// Every row of the box's text, top to bottom (at least one).
std::vector<EditRow> editRows(const KitWindow* w);
// The row that shows text offset `offset`.
int rowOfOffset(const std::vector<EditRow>& rows, size_t offset);
std::string_view rowText(const KitWindow* w, const EditRow& row);
// The text offset under screen column `column` of a row (before scrolling).
size_t offsetInRow(const KitWindow* w, const EditRow& row, int column);

} // namespace kit
