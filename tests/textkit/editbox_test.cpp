// The edit box: typing, cursor keys, insert and overwrite, tabs, marking,
// the clipboard, Undo, Clear, Delete, Paragraph, search and replace. Word
// wrap is in editbox_wrap_test.cpp.

#include "kit_fixture.h"

namespace {

// Starts each test with an application and one empty document window, `box`. Keys and clicks queue
// in the terminal's script and take effect when the script runs, while a message sent with
// `sendWindowMessage` is handled before the call returns, so a test must run its script before it
// checks the box.
class EditBoxTest : public KitTest {
protected:
    KitWindow* box = nullptr;

    void SetUp() override
    {
        KitTest::SetUp();
        makeApplication();
        box = makeDocument("Doc", nullptr);
    }

    void setText(const char* text)
    {
        sendWindowMessage(box, SETTEXT, reinterpret_cast<long>(text), 0);
    }

    // Queues the text behind any keys already waiting, then runs them all in order. That is why
    // tests can call `keys()` just before this without a `runScript()` of their own.
    void type(std::string_view text)
    {
        term.typeText(text);
        runScript();
    }
};

TEST_F(EditBoxTest, TypingEnterBackspaceAndCursorKeys)
{
    type("SPHERE\nBOX");
    EXPECT_EQ(box->text, "SPHERE\nBOX");
    EXPECT_EQ(box->cursorLine, 1);
    EXPECT_EQ(box->cursorColumn, 3);
    EXPECT_TRUE(box->textChanged);
    // Backspace leaves "BO" with the cursor at column 2. Up, Home and Right then take it to column
    // 1 of the first line, so the star lands after the "S".
    keys({BACKSPACE, UP_ARROW, HOME, RIGHT_ARROW});
    type("*");
    EXPECT_EQ(box->text, "S*PHERE\nBO");
    keys({CTRL_END});
    type("!");
    EXPECT_EQ(box->text, "S*PHERE\nBO!");
    keys({CTRL_HOME, DEL});
    runScript();
    EXPECT_EQ(box->text, "*PHERE\nBO!");
    keys({END, DEL}); // joins the lines
    runScript();
    EXPECT_EQ(box->text, "*PHEREBO!");
}

TEST_F(EditBoxTest, SetTextResetsTheBox)
{
    type("x");
    // The typed "x" has set the change flag, left something to undo and moved the cursor to column
    // 1, so each check below fails if SETTEXT leaves that state behind.
    setText("one\ntwo");
    EXPECT_EQ(box->text, "one\ntwo");
    EXPECT_FALSE(box->textChanged);
    EXPECT_FALSE(hasUndoText(box));
    EXPECT_EQ(box->cursorLine, 0);
    EXPECT_EQ(box->cursorColumn, 0);
}

TEST_F(EditBoxTest, OverwriteReplacesAndInsertInserts)
{
    setText("abcd");
    box->insertMode = false;
    type("XY");
    EXPECT_EQ(box->text, "XYcd");
    // End moves past the "d" to column 4, where there is no character left to replace.
    keys({END});
    type("ef");
    EXPECT_EQ(box->text, "XYcdef") << "overwrite at the line end appends";
    box->insertMode = true;
    keys({HOME});
    type("_");
    EXPECT_EQ(box->text, "_XYcdef");
}

TEST_F(EditBoxTest, CursorMovementStaysInTheText)
{
    setText("ab\nlonger line\nc");
    struct Case {
        std::initializer_list<int> keys;
        int line;
        int column;
    };
    // The text is not reset between cases: each goes on from the cursor the one before left,
    // unless it begins with Ctrl+Home. Keep their order. The second starts at 0,0, for example:
    // End gives column 2, and the one-character line "c" cuts that to 1.
    const Case cases[] = {
        {{UP_ARROW, LEFT_ARROW}, 0, 0},
        {{END, DOWN_ARROW, DOWN_ARROW}, 2, 1},
        {{CTRL_END, RIGHT_ARROW}, 2, 1},
        {{CTRL_HOME, DOWN_ARROW, END, UP_ARROW}, 0, 2},
        {{CTRL_HOME, RIGHT_ARROW, RIGHT_ARROW, RIGHT_ARROW}, 1, 0},
        {{CTRL_HOME, DOWN_ARROW, CTRL_RIGHT}, 1, 7},
        {{PGDN}, 2, 1},
        // PgUp after PgDn goes back toward column 7, which "ab" cuts to its end.
        {{PGUP}, 0, 2},
    };
    int i = 0;
    for (const Case& c : cases) {
        keys(c.keys);
        runScript();
        EXPECT_EQ(box->cursorLine, c.line) << "case " << i;
        EXPECT_EQ(box->cursorColumn, c.column) << "case " << i;
        ++i;
    }
}

TEST_F(EditBoxTest, UpAndDownKeepTheColumnTheFirstOfThemStartedFrom)
{
    const char* text = "line one is here\nshort\nline three is also long";
    struct Case {
        const char* name;
        std::initializer_list<int> keys; // after Ctrl+Home
        int line;
        int column;
    };
    // End puts the cursor at column 16 of the first line. "short" can show only column 5, but the
    // next Down returns to 16. A key that forgets the column makes Down go on from the one shown:
    // Left goes from 5 to 4, and Down lands on 4.
    const Case cases[] = {
        {"down across a shorter line", {END, DOWN_ARROW, DOWN_ARROW}, 2, 16},
        {"down to the shorter line", {END, DOWN_ARROW}, 1, 5},
        {"down and back up", {END, DOWN_ARROW, DOWN_ARROW, UP_ARROW, UP_ARROW}, 0, 16},
        {"pages keep it too", {END, DOWN_ARROW, PGDN}, 2, 16},
        {"page up", {END, DOWN_ARROW, PGUP}, 0, 16},
        {"marking keeps it", {END, SHIFT_DOWN, SHIFT_DOWN}, 2, 16},
        {"up at the top keeps it", {END, DOWN_ARROW, UP_ARROW, UP_ARROW, DOWN_ARROW}, 1, 5},
        {"Ins moves nothing", {END, DOWN_ARROW, INS, INS, DOWN_ARROW}, 2, 16},
        {"left forgets it", {END, DOWN_ARROW, LEFT_ARROW, DOWN_ARROW}, 2, 4},
        {"home forgets it", {END, DOWN_ARROW, HOME, DOWN_ARROW}, 2, 0},
        {"end forgets it", {END, DOWN_ARROW, END, DOWN_ARROW}, 2, 5},
        {"typing forgets it", {END, DOWN_ARROW, 'x', DOWN_ARROW}, 2, 6},
        {"deleting forgets it", {END, DOWN_ARROW, BACKSPACE, DOWN_ARROW}, 2, 4},
        {"a word left forgets it", {END, DOWN_ARROW, CTRL_LEFT, DOWN_ARROW}, 2, 0},
    };
    for (const Case& c : cases) {
        // Some cases type or delete, so each needs the text afresh.
        setText(text);
        keys({CTRL_HOME});
        keys(c.keys);
        runScript();
        EXPECT_EQ(box->cursorLine, c.line) << c.name;
        EXPECT_EQ(box->cursorColumn, c.column) << c.name;
    }

    // A click places the cursor afresh; so does new text.
    setText(text);
    // These keys leave 16 as the remembered column. The click on column 2 must replace it, or the
    // Down after it would land on 16.
    keys({END, DOWN_ARROW});
    term.pushClick(clientRect(box).left + 2, clientRect(box).top + 1);
    keys({DOWN_ARROW});
    runScript();
    EXPECT_EQ(box->cursorLine, 2);
    EXPECT_EQ(box->cursorColumn, 2);
    keys({CTRL_HOME, END, DOWN_ARROW});
    runScript();
    setText(text);
    keys({DOWN_ARROW, DOWN_ARROW});
    runScript();
    EXPECT_EQ(box->cursorColumn, 0);
}

TEST_F(EditBoxTest, ScrollsToKeepTheCursorVisible)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    setText(text.c_str());
    keys({CTRL_END});
    runScript();
    EXPECT_GT(box->topLine, 0);
    EXPECT_TRUE(term.screenContains("line 39")) << term.screenText();
    EXPECT_FALSE(term.screenContains("line 0 "));
    EXPECT_TRUE(term.cursor().visible);
    const Rect c = clientRect(box);
    EXPECT_EQ(term.cursor().y, c.top + box->cursorLine - box->topLine);
}

TEST_F(EditBoxTest, TabInsertsBlanksToTheNextStopAndTabsShowExpanded)
{
    // From column 2 the next stop is column 4, so the typed tab becomes two blanks.
    kitTabWidth = 4;
    type("ab\t");
    EXPECT_EQ(box->text, "ab  ");
    // A tab set as part of the text stays one character and is only drawn wide: "X" appears in
    // cell 4, and End puts the screen cursor at cell 5.
    setText("\tX");
    screen();
    const Rect c = clientRect(box);
    EXPECT_EQ(term.cellAt(c.left + 4, c.top).ch, 'X');
    keys({END});
    runScript();
    EXPECT_EQ(term.cursor().x, c.left + 5);
}

TEST_F(EditBoxTest, ShiftKeysMarkABlockAndTypingReplacesIt)
{
    setText("hello world");
    keys({SHIFT_RIGHT, SHIFT_RIGHT, SHIFT_RIGHT, SHIFT_RIGHT, SHIFT_RIGHT});
    runScript();
    ASSERT_TRUE(isTextMarked(box));
    // The range is half open: `e` is the offset just past the last marked character, here 0 to 5.
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(box->text.substr(s, e - s), "hello");
    // The marked cells are drawn in the selected colour.
    const Rect c = clientRect(box);
    EXPECT_EQ(term.cellAt(c.left, c.top).attr, colourAttribute(EDITBOX, SELECTED_COLOUR));
    EXPECT_EQ(term.cellAt(c.left + 6, c.top).attr, colourAttribute(EDITBOX, STANDARD_COLOUR));
    type("bye");
    EXPECT_EQ(box->text, "bye world");
    EXPECT_FALSE(isTextMarked(box));
    // Shift+Left marks the "e" of "bye", so there is a block for the plain Right to end.
    keys({SHIFT_LEFT, RIGHT_ARROW});
    runScript();
    EXPECT_FALSE(isTextMarked(box)) << "a plain move ends the block";
}

TEST_F(EditBoxTest, ClipboardCutCopyPasteThroughMenuAndKeys)
{
    setText("alpha beta");
    keys({SHIFT_END, CTRL_INS}); // copy through the accelerator
    runScript();
    ASSERT_NE(clipboardText, nullptr);
    EXPECT_STREQ(clipboardText, "alpha beta");
    EXPECT_EQ(clipboardLength, 10u);
    // End drops the block first; otherwise Enter would replace the marked line.
    keys({END, ENTER, SHIFT_INS});
    runScript();
    EXPECT_EQ(box->text, "alpha beta\nalpha beta");
    keys({HOME, SHIFT_END, SHIFT_DEL});
    runScript();
    EXPECT_EQ(box->text, "alpha beta\n");
    EXPECT_STREQ(clipboardText, "alpha beta");
    // The last argument is the number of characters to paste, so only the "x" of "xy" goes in.
    EXPECT_TRUE(pasteIntoEditBox(box, "xy", 1));
    EXPECT_EQ(box->text, "alpha beta\nx");
    box->attributes |= READONLY;
    EXPECT_FALSE(pasteIntoEditBox(box, "z", 1));
    EXPECT_EQ(box->text, "alpha beta\nx");
}

TEST_F(EditBoxTest, UndoRestoresTypedAndDeletedText)
{
    setText("keep this");
    // SETTEXT left the cursor at the start, so this goes in front of "keep this", and Undo has to
    // take out all nine characters.
    type(" and more");
    EXPECT_TRUE(hasUndoText(box));
    keys({ALT_BS});
    runScript();
    EXPECT_EQ(box->text, "keep this") << "a run of typing is one step";
    keys({HOME, SHIFT_RIGHT, SHIFT_RIGHT, SHIFT_RIGHT, SHIFT_RIGHT, DEL});
    runScript();
    EXPECT_EQ(box->text, " this");
    sendWindowMessage(box, COMMAND, ID_UNDO, 0);
    EXPECT_EQ(box->text, "keep this");
    EXPECT_FALSE(hasUndoText(box));
    // With nothing left to undo the command does nothing; in particular it does not redo the
    // deletion.
    sendWindowMessage(box, COMMAND, ID_UNDO, 0);
    EXPECT_EQ(box->text, "keep this");
}

TEST_F(EditBoxTest, ClearBlanksTheBlockAndDeleteRemovesIt)
{
    setText("one\ntwo\nthree");
    // Marks offsets 0 to 5: "one", its line end and the "t" of "two". Clear turns the characters
    // into blanks but keeps the line end, so the block still covers five characters for Delete to
    // remove.
    keys({SHIFT_DOWN, SHIFT_RIGHT});
    runScript();
    sendWindowMessage(box, COMMAND, ID_CLEAR, 0);
    EXPECT_EQ(box->text, "   \n wo\nthree");
    EXPECT_TRUE(isTextMarked(box));
    sendWindowMessage(box, COMMAND, ID_DELETETEXT, 0);
    EXPECT_EQ(box->text, "wo\nthree");
    sendWindowMessage(box, COMMAND, ID_DELETETEXT, 0);
    EXPECT_EQ(box->text, "o\nthree") << "without a block Delete takes one character";
}

TEST_F(EditBoxTest, ParagraphFillsLinesToTheBoxWidth)
{
    setText("first\n\nshort\nlines are\njoined into one paragraph here\n\nlast");
    // Puts the cursor on "lines are", inside the paragraph. The fill must still begin at "short",
    // and the empty lines bound it on both sides. The first filled line has 31 characters;
    // "paragraph" would make it 41, more than the width.
    keys({DOWN_ARROW, DOWN_ARROW, DOWN_ARROW});
    runScript();
    sendWindowMessage(box, COMMAND, ID_PARAGRAPH, 0);
    EXPECT_EQ(box->text, "first\n\nshort lines are joined into one\nparagraph here\n\nlast");
    sendWindowMessage(box, COMMAND, ID_UNDO, 0);
    EXPECT_EQ(box->text, "first\n\nshort\nlines are\njoined into one paragraph here\n\nlast");
    // A long paragraph breaks at the width.
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "ab ";
    setText(words.c_str());
    sendWindowMessage(box, COMMAND, ID_PARAGRAPH, 0);
    const int width = clientRect(box).width() - 1;
    size_t start = 0;
    while (start < box->text.size()) {
        // On the last line `find` returns npos, which `min` turns into the text size. `start` then
        // passes the end and the loop stops.
        const size_t end = std::min(box->text.find('\n', start), box->text.size());
        EXPECT_LE(static_cast<int>(end - start), width) << box->text;
        start = end + 1;
    }
}

TEST_F(EditBoxTest, SearchMarksMatchesIgnoringCaseAndNextFindsTheNext)
{
    setText("Sphere box SPHERE cone sphere");
    // The keys are queued before the call because the dialog reads them from the script while it
    // runs, and the call returns once it has closed.
    keys({'s', 'p', 'h', 'e', 'r', 'e', ENTER});
    runSearchDialog(box);
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 0u);
    searchNextMatch(box);
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 11u);
    searchNextMatch(box);
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 23u);
    keys({ESC}); // closes "No match found"
    searchNextMatch(box);
    // An empty script shows that the message box did open and took the Esc. The failed search
    // leaves the cursor where the last match ended, 23 + 6 = 29.
    EXPECT_TRUE(term.scriptEmpty());
    EXPECT_EQ(box->cursorColumn, 29);
}

TEST_F(EditBoxTest, SearchWithMatchCaseAndNoMatch)
{
    setText("Sphere SPHERE");
    // The field keeps the last text: replace it, tick the check box.
    keys({SHIFT_END, 'S', 'P', 'H', TAB, ' ', ENTER});
    runSearchDialog(box);
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 7u);
    keys({SHIFT_END, 'x', 'y', 'z', ENTER});
    keys({ENTER}); // the "No match found" box
    runSearchDialog(box);
    EXPECT_TRUE(term.scriptEmpty());
    EXPECT_EQ(box->text, "Sphere SPHERE");
}

TEST_F(EditBoxTest, ReplaceOneAndReplaceEvery)
{
    setText("a cat, a cat, a cat");
    keys({'c', 'a', 't', TAB, 'd', 'o', 'g', ENTER});
    runReplaceDialog(box);
    EXPECT_EQ(box->text, "a dog, a cat, a cat");
    // Replace every match, from the top, as one step of Undo.
    keys({TAB, TAB, TAB, ' ', ENTER});
    runReplaceDialog(box);
    EXPECT_EQ(box->text, "a dog, a dog, a dog");
    sendWindowMessage(box, COMMAND, ID_UNDO, 0);
    EXPECT_EQ(box->text, "a dog, a cat, a cat");
}

TEST_F(EditBoxTest, KeyboardCursorMessageFollowsTheCursor)
{
    KitWindow* doc = makeDocument("Recorded", recorder, 5, 5);
    // Drops the messages from creating the window, leaving those the typing causes.
    received.clear();
    term.typeText("ab\nc");
    runScript();
    const Received* last = nullptr;
    // Typing can report several cursor positions; the loop keeps the last one for this window,
    // where the cursor came to rest.
    for (const Received& r : received)
        if (r.window == doc && r.message == KEYBOARD_CURSOR)
            last = &r;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->p1, 1); // column
    EXPECT_EQ(last->p2, 1); // line
}

TEST_F(EditBoxTest, MouseClickPlacesTheCursor)
{
    setText("first line\nsecond line");
    const Rect c = clientRect(box);
    // Clicks are given in screen cells, so the corner of the text area is added. The view is not
    // scrolled, so row 1 and cell 3 are also the line and column in the text.
    term.pushClick(c.left + 3, c.top + 1);
    runScript();
    EXPECT_EQ(box->cursorLine, 1);
    EXPECT_EQ(box->cursorColumn, 3);
}

} // namespace
