// Word wrap in the edit box: a line wider than the box is shown folded onto
// the rows below it, and the text keeps its own lines whatever is typed.
// Cursor keys, marking, the mouse, search and scrolling work on the rows.

#include <string>
#include <vector>

#include "kit_fixture.h"
#include "textkit/edit_layout.h"

namespace {

// A box 40 columns wide has 38 text columns; folded rows fill 37 of them.
constexpr int FOLD = 37;
// Eleven words of five cells: the first 7 (35 columns) on the first row,
// "hhhh" would end at column 39, so the line folds after "gggg ".
const std::string WORDS = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
constexpr size_t SECOND_ROW = 35;

std::vector<std::string> fold(std::string_view line, int width)
{
    std::vector<std::string> rows;
    size_t from = 0;
    do {
        const size_t to = kit::foldedRowEnd(line, from, width);
        rows.emplace_back(line.substr(from, to - from));
        from = to;
    } while (from < line.size());
    return rows;
}

TEST(FoldedRows, BreakAtTheLastBlankThatFitsOrHardAtTheWidth)
{
    const int tabs = kitTabWidth;
    kitTabWidth = 4;
    struct Case {
        const char* line;
        int width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"", 5, {""}},
        {"short", 10, {"short"}},
        {"aaaa bbbb cc", 10, {"aaaa bbbb ", "cc"}},
        // The blank just past the width stays at the row's end.
        {"aaaa bbbb cc", 9, {"aaaa bbbb ", "cc"}},
        {"ab  cd", 3, {"ab  ", "cd"}},
        {"aaaa bbbb", 8, {"aaaa ", "bbbb"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        // A blank that ends the line goes below, where the cursor after it fits.
        {"abcd ", 4, {"abcd", " "}},
        {"a\tbcdef", 6, {"a\t", "bcdef"}},
        // A tab wider than the box still takes a row of its own.
        {"\tx", 2, {"\t", "x"}},
        {"word", 1, {"w", "o", "r", "d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fold(c.line, c.width), c.rows) << '"' << c.line << "\" width " << c.width;
    kitTabWidth = tabs;
}

class WrapTest : public KitTest {
protected:
    KitWindow* box = nullptr;
    Rect area;

    void SetUp() override
    {
        KitTest::SetUp();
        makeApplication();
        box = makeDocument("Doc", nullptr);
        setEditWordWrap(box, true);
        area = clientRect(box);
        ASSERT_EQ(area.width(), FOLD + 1);
    }

    void setText(const std::string& text)
    {
        sendWindowMessage(box, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
    }

    void type(std::string_view text)
    {
        term.typeText(text);
        runScript();
    }

    void press(std::initializer_list<int> list)
    {
        keys(list);
        runScript();
    }

    // Screen row `row` of the text area, without its trailing blanks.
    std::string shownRow(int row)
    {
        kit::updateScreen();
        std::string s;
        for (int x = area.left; x < area.right; ++x)
            s += static_cast<char>(term.cellAt(x, area.top + row).ch);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    size_t offset() const { return kit::cursorOffset(box); }
};

TEST_F(WrapTest, ALongLineIsShownFoldedAtItsLastBlank)
{
    setText(WORDS + "\n" + std::string(50, 'x') + "\nlast");
    EXPECT_EQ(shownRow(0), "aaaa bbbb cccc dddd eeee ffff gggg");
    EXPECT_EQ(shownRow(1), "hhhh iiii jjjj kkkk");
    // A word wider than the box is cut at the width.
    EXPECT_EQ(shownRow(2), std::string(FOLD, 'x'));
    EXPECT_EQ(shownRow(3), std::string(50 - FOLD, 'x'));
    EXPECT_EQ(shownRow(4), "last");
    EXPECT_EQ(editBoxLineCount(box), 3);

    // Off, the box shows one row a line and scrolls sideways to the cursor.
    setEditWordWrap(box, false);
    EXPECT_EQ(shownRow(0), WORDS.substr(0, FOLD + 1));
    EXPECT_EQ(shownRow(1), std::string(FOLD + 1, 'x'));
    EXPECT_EQ(shownRow(2), "last");
    press({END});
    EXPECT_EQ(box->leftColumn, static_cast<int>(WORDS.size()) - FOLD);
    EXPECT_EQ(term.cursor().x, area.right - 1);
    EXPECT_EQ(shownRow(0), WORDS.substr(WORDS.size() - FOLD));

    // On again: folded, the view no longer shifted.
    setEditWordWrap(box, true);
    EXPECT_EQ(box->leftColumn, 0);
    EXPECT_EQ(shownRow(1), "hhhh iiii jjjj kkkk");
    EXPECT_EQ(term.cursor().x, area.left + 19);
    EXPECT_EQ(term.cursor().y, area.top + 1);
    EXPECT_EQ(box->text, WORDS + "\n" + std::string(50, 'x') + "\nlast");
}

TEST_F(WrapTest, TypingIntoAFoldedLineChangesOnlyWhatIsTyped)
{
    // Lines wider than the box, as in most world files.
    const std::string first = "' " + WORDS + " and more";
    const std::string second = "SOLIDTEXTURE 0.95, 0.92, 0.85, 0.4, 0.35, 0.5, 2.5, 0.1, 1.2, 1";
    setText(first + "\n" + second + "\n");
    type("XY");
    std::string expected = "XY" + first + "\n" + second + "\n";
    EXPECT_EQ(box->text, expected);
    EXPECT_EQ(editBoxLineCount(box), 3);

    // Blanks typed where the line folds, and more text at the end of a row.
    press({DOWN_ARROW, HOME});
    const size_t rowStart = offset();
    type("  ");
    expected.insert(rowStart, "  ");
    press({END});
    const size_t rowEnd = offset();
    type("Z Z");
    expected.insert(rowEnd, "Z Z");
    EXPECT_EQ(box->text, expected);
    EXPECT_EQ(editBoxLineCount(box), 3);

    // The second line, split with Enter at the start of its second row.
    press({CTRL_HOME, DOWN_ARROW, DOWN_ARROW, DOWN_ARROW});
    ASSERT_EQ(box->cursorLine, 1);
    const size_t inSecond = offset();
    type("Q\n");
    expected.insert(inSecond, "Q\n");
    EXPECT_EQ(box->text, expected);
    EXPECT_EQ(editBoxLineCount(box), 4);

    // Overwrite replaces one character, whatever the row.
    box->insertMode = false;
    press({CTRL_HOME, DOWN_ARROW});
    const size_t over = offset();
    type("#");
    expected[over] = '#';
    EXPECT_EQ(box->text, expected);
    box->insertMode = true;

    // Backspace and Del at a fold take one character each.
    press({CTRL_HOME, DOWN_ARROW, HOME});
    const size_t fold = offset();
    press({BACKSPACE, DEL});
    expected.erase(fold - 1, 2);
    EXPECT_EQ(box->text, expected);
    EXPECT_EQ(editBoxLineCount(box), 4);
}

TEST_F(WrapTest, CursorKeysMoveByScreenRows)
{
    struct Case {
        const char* name;
        std::string text;
        std::initializer_list<int> keys; // after Ctrl+Home
        size_t offset;
        int x, y; // the cursor's cell in the text area
    };
    const std::string texts[] = {
        WORDS + "\nshort",
        // The first row holds only "aaaa ": the next word does not fit.
        "aaaa " + std::string(40, 'b'),
        // Folded, short, folded: the third line starts at 61.
        WORDS + "\nshort\n" + WORDS,
    };
    const Case cases[] = {
        {"down to the folded row", texts[0], {DOWN_ARROW}, SECOND_ROW, 0, 1},
        {"down keeps the column", texts[0], {RIGHT_ARROW, RIGHT_ARROW, DOWN_ARROW}, 37, 2, 1},
        {"down past the line", texts[0], {DOWN_ARROW, DOWN_ARROW}, 55, 0, 2},
        {"up from the next line", texts[0], {CTRL_END, UP_ARROW}, SECOND_ROW + 5, 5, 1},
        {"up to the first row", texts[0], {DOWN_ARROW, END, UP_ARROW}, 19, 19, 0},
        {"down to a shorter last row", texts[0], {END, DOWN_ARROW}, 54, 19, 1},
        {"up stops on the fold", texts[1], {DOWN_ARROW, END, UP_ARROW}, 4, 4, 0},
        {"end of a folded row", texts[0], {END}, SECOND_ROW - 1, 34, 0},
        {"end of the line's last row", texts[0], {DOWN_ARROW, END}, 54, 19, 1},
        {"home of the folded row",
         texts[0],
         {DOWN_ARROW, RIGHT_ARROW, RIGHT_ARROW, HOME},
         SECOND_ROW,
         0,
         1},
        {"right across the fold", texts[0], {END, RIGHT_ARROW}, SECOND_ROW, 0, 1},
        {"left across the fold", texts[0], {DOWN_ARROW, LEFT_ARROW}, SECOND_ROW - 1, 34, 0},
        {"word right across the fold", texts[0], {END, CTRL_RIGHT}, SECOND_ROW, 0, 1},
        {"up at the top stays", texts[0], {RIGHT_ARROW, UP_ARROW}, 1, 1, 0},
        {"down at the bottom stays", texts[0], {CTRL_END, DOWN_ARROW}, 60, 5, 2},
        {"down across folded and short rows keeps the column",
         texts[2],
         {END, DOWN_ARROW, DOWN_ARROW, DOWN_ARROW},
         61 + 34,
         34,
         3},
        {"and up again finds it",
         texts[2],
         {END, DOWN_ARROW, DOWN_ARROW, DOWN_ARROW, DOWN_ARROW, UP_ARROW, UP_ARROW, UP_ARROW,
          UP_ARROW},
         34,
         34,
         0},
    };
    for (const Case& c : cases) {
        setText(c.text);
        keys({CTRL_HOME});
        keys(c.keys);
        runScript();
        EXPECT_EQ(offset(), c.offset) << c.name;
        EXPECT_EQ(term.cursor().x, area.left + c.x) << c.name;
        EXPECT_EQ(term.cursor().y, area.top + c.y) << c.name;
        EXPECT_EQ(box->text, c.text) << c.name;
    }
}

TEST_F(WrapTest, TheCursorKeepsTheTextsLineAndColumn)
{
    KitWindow* doc = makeDocument("Recorded", recorder, 5, 5);
    setEditWordWrap(doc, true);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(WORDS.c_str()), 0);
    received.clear();
    press({DOWN_ARROW, RIGHT_ARROW});
    EXPECT_EQ(doc->cursorLine, 0);
    EXPECT_EQ(doc->cursorColumn, static_cast<int>(SECOND_ROW) + 1);
    const Received* last = nullptr;
    for (const Received& r : received)
        if (r.window == doc && r.message == KEYBOARD_CURSOR)
            last = &r;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->p1, static_cast<long>(SECOND_ROW) + 1) << "the column in the text line";
    EXPECT_EQ(last->p2, 0) << "the text line, not the screen row";
}

TEST_F(WrapTest, MarkingAndTheClipboardWorkOnFoldedRows)
{
    setText(WORDS + "\nnext");
    press({RIGHT_ARROW, RIGHT_ARROW, SHIFT_DOWN});
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(e, SECOND_ROW + 2);
    kit::updateScreen();
    const uint8_t marked = colourAttribute(EDITBOX, SELECTED_COLOUR);
    const uint8_t normal = colourAttribute(EDITBOX, STANDARD_COLOUR);
    EXPECT_EQ(term.cellAt(area.left + 1, area.top).attr, normal);
    EXPECT_EQ(term.cellAt(area.left + 2, area.top).attr, marked);
    EXPECT_EQ(term.cellAt(area.left + 34, area.top).attr, marked) << "the blank folded at";
    EXPECT_EQ(term.cellAt(area.left + 35, area.top).attr, normal) << "a fold is not a line end";
    EXPECT_EQ(term.cellAt(area.left + 1, area.top + 1).attr, marked);
    EXPECT_EQ(term.cellAt(area.left + 2, area.top + 1).attr, normal);

    // To the end of the row, which ends the line: its line end is marked too.
    press({SHIFT_END, SHIFT_RIGHT});
    EXPECT_EQ(term.cellAt(area.left + 19, area.top + 1).attr, marked);
    press({SHIFT_DEL});
    ASSERT_NE(clipboardText, nullptr);
    EXPECT_EQ(std::string(clipboardText), WORDS.substr(2) + "\n");
    EXPECT_EQ(box->text, "aanext");
    press({SHIFT_INS});
    EXPECT_EQ(box->text, WORDS + "\nnext");
}

TEST_F(WrapTest, MouseAndSearchFindPlacesOnFoldedRows)
{
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string longLine = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii target kkkk";
    text += longLine + "\nend";
    setText(text);
    const size_t lineStart = text.size() - longLine.size() - 4;

    term.pushClick(area.left + 3, area.top + 9);
    runScript();
    EXPECT_EQ(box->cursorLine, 9);
    EXPECT_EQ(box->cursorColumn, 3);

    // The match is on the long line's second row, below the ten rows shown.
    press({CTRL_HOME});
    keys({'t', 'a', 'r', 'g', 'e', 't', ENTER});
    runSearchDialog(box);
    runScript();
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, lineStart + longLine.find("target"));
    EXPECT_EQ(box->cursorLine, 9);
    EXPECT_EQ(box->cursorColumn, static_cast<int>(longLine.find("target") + 6));
    EXPECT_EQ(box->topLine, 1) << "scrolled by one screen row";
    EXPECT_EQ(shownRow(9), "hhhh iiii target kkkk");
    EXPECT_EQ(term.cursor().x, area.left + 16);
    EXPECT_EQ(term.cursor().y, area.top + 9);
    EXPECT_EQ(term.cellAt(area.left + 10, area.top + 9).attr,
              colourAttribute(EDITBOX, SELECTED_COLOUR));

    // A click on the folded row lands in the long line.
    term.pushClick(area.left + 2, area.top + 9);
    runScript();
    EXPECT_EQ(box->cursorLine, 9);
    EXPECT_EQ(box->cursorColumn, static_cast<int>(SECOND_ROW) + 2);
    EXPECT_EQ(box->text, text);
}

TEST_F(WrapTest, PagesAndScrollingCountScreenRows)
{
    // Six lines of two rows each: twelve rows in a box of ten.
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += WORDS.substr(0, WORDS.size() - 1) + std::to_string(i) + (i < 5 ? "\n" : "");
    setText(text);
    press({CTRL_END});
    EXPECT_EQ(box->topLine, 2);
    EXPECT_EQ(shownRow(9), "hhhh iiii jjjj kkk5");
    EXPECT_EQ(term.cursor().y, area.top + 9);
    press({PGUP});
    EXPECT_EQ(box->cursorLine, 1) << "nine rows up: the second line's first row";
    EXPECT_EQ(box->cursorColumn, 19) << "the same screen column";
    press({PGDN});
    EXPECT_EQ(box->cursorLine, 5);
    EXPECT_TRUE(term.cursor().visible);

    // A box made narrower folds into more rows and still shows its cursor.
    sendWindowMessage(box, SIZE, 24, 12);
    kit::updateScreen();
    const Rect narrow = clientRect(box);
    EXPECT_TRUE(narrow.contains(term.cursor().x, term.cursor().y));
    EXPECT_EQ(box->text, text);
}

} // namespace
