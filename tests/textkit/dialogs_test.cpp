// Dialogs from templates: every control, Tab order, label hot keys, OK,
// Cancel, and the item operations a dialog procedure uses.

#include "kit_fixture.h"

namespace {

// Runs templates as modal dialogs on a fake terminal and checks what they return, draw and keep. A
// test queues its keys, clicks and resizes first, because the call that opens the dialog handles
// them itself. The dialog procedures fill the controls on CREATE_WINDOW and copy them into the
// shared values on OK, where the test reads them once the dialog has closed. A script that ends
// before the dialog does throws InputExhausted and leaves the dialog open for a look at the
// screen.
enum : int { ID_NAME = 200, ID_LIST = 201, ID_PORT = 202, ID_MARGIN = 203, ID_FLAG = 204 };

// The item numbers are column, row, height and width. A label carries the id of the control it
// names, so its hot key leads there and a lookup needs the class as well as the id. The order of
// the items is the Tab order the tests count on: name, port, margin, list, check box, OK, Cancel.
const DialogTemplate everyControl = {
    "EveryControl",
    "Every Control",
    -1,
    -1,
    19,
    44,
    {
        {BOX, "Group", 1, 0, 5, 40, 0, nullptr},
        {TEXT, "~Name:", 2, 1, 1, 6, ID_NAME, nullptr},
        {EDITBOX, nullptr, 10, 1, 1, 20, ID_NAME, nullptr},
        {TEXT, "~Port:", 2, 2, 1, 6, ID_PORT, nullptr},
        {COMBOBOX, nullptr, 10, 2, 6, 9, ID_PORT, nullptr},
        {TEXT, "~Margin:", 2, 3, 1, 8, ID_MARGIN, nullptr},
        {SPINBUTTON, nullptr, 10, 3, 1, 6, ID_MARGIN, nullptr},
        {TEXT, "~List:", 1, 5, 1, 6, ID_LIST, nullptr},
        {LISTBOX, nullptr, 1, 6, 5, 20, ID_LIST, nullptr},
        {CHECKBOX, "~Flag it", 23, 6, 1, 14, ID_FLAG, nullptr},
        {BUTTON, "   ~OK   ", 2, 13, 1, 8, ID_OK, nullptr},
        {BUTTON, " ~Cancel ", 14, 13, 1, 8, ID_CANCEL, nullptr},
    },
};

// The -1 entries mean nothing was read, so they differ from a real first entry, which has index 0.
struct Values {
    std::string name, port, listed;
    int margin = -1, listIndex = -1;
    bool flag = false;
    int creates = 0;
};
Values values;

// On CREATE_WINDOW the base procedure goes first, the items are filled afterwards, and its result
// is handed back. On OK the order is reversed: the items are read before the base procedure gets
// the command. Any other way out of the dialog leaves values as they were.
int everyControlProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        const int r = baseClassProcedure(w, m, p1, p2);
        ++values.creates;
        putDialogItemText(w, ID_PORT, "Lpt1");
        for (const char* p : {"Lpt1", "Lpt2", "Com1"})
            addComboBoxListItem(w, ID_PORT, p);
        KitWindow* spin = findControlWindow(w, ID_MARGIN, SPINBUTTON);
        // The entries run downwards from 10 to 0, so the entry at index i shows 10 - i and Up
        // Arrow, which lowers the index, raises the number. Each string lives only until its send
        // returns.
        for (int v = 10; v >= 0; --v)
            sendWindowMessage(spin, ADDTEXT, reinterpret_cast<long>(std::to_string(v).c_str()), 0);
        // Index 4 is the entry "6", the margin the dialog opens with.
        sendWindowMessage(spin, LB_SETSELECTION, 10 - 6, 0);
        for (const char* item : {"apple", "banana", "cherry"})
            addComboBoxListItem(w, ID_LIST, item);
        return r;
    }
    if (m == COMMAND && p1 == ID_OK && p2 == 0) {
        values.name = getDialogItemText(w, ID_NAME);
        values.port = getDialogItemText(w, ID_PORT);
        // Turns the index back into the number: index 3 gives 10 - 3 = 7.
        values.margin = 10 - sendWindowMessage(findControlWindow(w, ID_MARGIN, SPINBUTTON),
                                               LB_CURRENTSELECTION, 0, 0);
        values.listIndex =
            sendWindowMessage(findControlWindow(w, ID_LIST, LISTBOX), LB_CURRENTSELECTION, 0, 0);
        values.listed = getDialogItemText(w, ID_LIST);
        values.flag = isDialogItemChecked(w, ID_FLAG);
    }
    return baseClassProcedure(w, m, p1, p2);
}

class DialogsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // values is global and would otherwise carry the results of the test before into this one.
        values = Values{};
        makeApplication();
    }
    // True when the dialog ended with OK, false for Cancel or Esc. Input must be queued before the
    // call.
    bool run() { return runDialogBox(app, &everyControl, true, everyControlProcedure); }
};

TEST_F(DialogsTest, OkReturnsTheValuesOfEveryControl)
{
    term.typeText("world.wld");           // the first field has the focus
    // Enter closes only the open list here; the dialog goes on and takes the keys that follow.
    keys({TAB, F4, DOWN_ARROW, ENTER});   // combo: open, Lpt2
    keys({TAB, UP_ARROW, UP_ARROW, '-'}); // spin: 6 -> 8 -> 7
    keys({TAB, DOWN_ARROW, DOWN_ARROW});  // list: cherry
    keys({TAB, ' '});                     // check box
    keys({TAB, ENTER});                   // OK button
    EXPECT_TRUE(run());
    // No key may be left over: a leftover would mean that the dialog closed before the last step.
    EXPECT_TRUE(term.scriptEmpty());
    EXPECT_EQ(values.creates, 1);
    EXPECT_EQ(values.name, "world.wld");
    EXPECT_EQ(values.port, "Lpt2");
    EXPECT_EQ(values.margin, 7);
    EXPECT_EQ(values.listIndex, 2);
    EXPECT_EQ(values.listed, "cherry");
    EXPECT_TRUE(values.flag);
}

TEST_F(DialogsTest, EscCancelsAndKeepsNothing)
{
    term.typeText("abc");
    keys({ESC});
    EXPECT_FALSE(run());
    // "abc" was typed into the field, but only the OK branch copies it to values.
    EXPECT_EQ(values.name, "");
    EXPECT_TRUE(app->children.empty()) << "the dialog is gone";
    EXPECT_EQ(focusedWindow, app) << "the focus is back";
}

TEST_F(DialogsTest, LabelHotKeysFocusTheirControlsAndButtonHotKeysPress)
{
    // Down Arrow moves the list from its first entry to index 1, which shows that Alt+L gave it
    // the focus.
    keys({ALT_L, DOWN_ARROW, ALT_N});
    term.typeText("x");
    // Alt+F switches the check box by itself and Alt+O presses OK, with no space or Enter needed.
    keys({ALT_F, ALT_O});
    EXPECT_TRUE(run());
    EXPECT_EQ(values.listIndex, 1);
    EXPECT_EQ(values.name, "x");
    EXPECT_TRUE(values.flag);
}

TEST_F(DialogsTest, ShiftTabGoesBackwardsAndWraps)
{
    keys({SHIFT_TAB, ENTER}); // from the first field back round to Cancel
    EXPECT_FALSE(run());
}

TEST_F(DialogsTest, ComboBoxTakesTypedTextAndEscKeepsIt)
{
    // Shift+End leaves the preset "Lpt1" marked up to its end, so the typed text replaces it.
    // Further on, Esc closes just the list without taking its entry, and Enter then accepts the
    // dialog.
    keys({TAB, SHIFT_END});
    term.typeText("Com9");
    keys({F4, DOWN_ARROW, ESC, ENTER});
    EXPECT_TRUE(run());
    EXPECT_EQ(values.port, "Com9");
}

TEST_F(DialogsTest, DrawsTheControls)
{
    keys({TAB, F4});
    // The script ends with the combo list open, and the throw leaves that screen to be read.
    EXPECT_THROW(run(), InputExhausted);
    const std::string s = term.screenText();
    EXPECT_TRUE(term.screenContains(" Every Control ")) << s;
    EXPECT_TRUE(term.screenContains("Name:")) << s;
    EXPECT_TRUE(term.screenContains("[ ] Flag it")) << s;
    EXPECT_TRUE(term.screenContains("OK")) << s;
    EXPECT_TRUE(term.screenContains("banana")) << s;
    // The field itself shows "Lpt1", so "Com1" can only come from the open list.
    EXPECT_TRUE(term.screenContains("Com1")) << "the open combo list: " << s;
}

TEST_F(DialogsTest, MouseChoosesListEntriesAndPressesButtons)
{
    // The dialog is centred: its client area starts one cell inside.
    const Rect s = kit::screenRect();
    // Screen position of the client area's first cell. On an 80 x 25 screen, left is 18 + 1 = 19
    // and top is 3 + 1 = 4; item positions from the template are added to these.
    const int left = (s.width() - 44) / 2 + 1, top = (s.height() - 19) / 2 + 1;
    // The list starts at row 6: its frame takes that row, "apple" row 7 and "banana" row 8.
    term.pushClick(left + 2, top + 6 + 2); // the list's second entry (inside its frame)
    term.pushClick(left + 4, top + 13);    // OK
    EXPECT_TRUE(run());
    EXPECT_EQ(values.listed, "banana");
}

// Shared edges count as within, so a dialog that fills the desktop exactly passes.
bool within(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A dialog opens within the desktop, below the menu bar, at any terminal
// size; where there is room it is centred over the screen as before.
TEST_F(DialogsTest, DialogsOpenWithinTheDesktopAtAnySize)
{
    const std::pair<int, int> sizes[] = {{80, 25}, {100, 40}, {60, 16}, {44, 12}, {30, 8}, {10, 3}};
    for (const auto& [columns, rows] : sizes) {
        const std::string what = std::to_string(columns) + "x" + std::to_string(rows);
        restartKit(columns, rows);
        EXPECT_THROW(run(), InputExhausted) << what;
        // The dialog is still open after the throw, as the application's last child.
        const KitWindow* dialog = app->children.back();
        const Rect desk = clientRect(app);
        EXPECT_GE(dialog->rect.top, desk.top) << what;
        EXPECT_GE(dialog->rect.left, desk.left) << what;
        // On a desktop of fewer than two rows only the top and left edges are held to.
        if (desk.height() >= 2) {
            EXPECT_TRUE(within(dialog->rect, desk)) << what;
        }
        // Of the sizes above, 80 x 25 and 100 x 40 come here. For 80 x 25 the rectangle is 18, 3,
        // 62, 22; right and bottom lie one past the last cell, so their differences are the 44
        // columns and 19 rows of the template.
        if (columns >= 44 && rows >= 23) {
            EXPECT_EQ(dialog->rect, (Rect{(columns - 44) / 2, (rows - 19) / 2, (columns + 44) / 2,
                                          (rows - 19) / 2 + 19}))
                << what;
        }
        EXPECT_NE(term.rowText(1).find("File"), std::string::npos) << what << "\n"
                                                                   << term.screenText();
    }
}

// While a dialog is open the terminal shrinks and grows: the dialog stays
// below the menu bar at every size and comes back whole where it was.
TEST_F(DialogsTest, AnOpenDialogStaysBelowTheMenuBarAndComesBackWhenTheTerminalGrows)
{
    struct Shown {
        Rect dialog, desk;
    };
    // Static because a member function of a local class cannot use the automatic variables around
    // it, and the dialog takes a plain function pointer that captures nothing.
    static std::vector<Shown> shown;
    struct Recorder {
        // F9 notes where the dialog is, as the screen shows it.
        static int proc(KitWindow* w, Message m, long p1, long p2)
        {
            // The key is used up here and does not reach the dialog. It is queued behind a resize,
            // so it notes the rectangles that the resize led to.
            if (m == KEYBOARD && p1 == F9) {
                shown.push_back({w->rect, clientRect(applicationWindow)});
                return 1;
            }
            return everyControlProcedure(w, m, p1, p2);
        }
    };
    // Each case ends at 80 x 25, both for the comparison with the opening position and so that the
    // next case starts from that size.
    const std::vector<std::pair<int, int>> cases[] = {
        {{10, 3}, {80, 25}},   {{50, 14}, {80, 25}}, {{30, 8}, {60, 16}, {10, 3}, {80, 25}},
        {{80, 20}, {80, 25}}, // one row too few for the dialog
        {{120, 40}, {80, 25}},
    };
    for (const auto& sizes : cases) {
        shown.clear();
        // Notes the opening position before any resize, so shown has one entry more than sizes and
        // shown[i] belongs to sizes[i - 1].
        term.pushKey(F9);
        for (const auto& [columns, rows] : sizes) {
            term.pushResize(columns, rows);
            term.pushKey(F9);
        }
        term.pushKey(ESC);
        EXPECT_FALSE(runDialogBox(app, &everyControl, true, Recorder::proc));
        ASSERT_EQ(shown.size(), sizes.size() + 1);
        for (size_t i = 1; i < shown.size(); ++i) {
            const auto [columns, rows] = sizes[i - 1];
            const std::string what = std::to_string(columns) + "x" + std::to_string(rows);
            EXPECT_GE(shown[i].dialog.top, shown[i].desk.top) << what;
            if (shown[i].desk.height() >= 2) {
                EXPECT_TRUE(within(shown[i].dialog, shown[i].desk)) << what;
            }
        }
        EXPECT_EQ(shown.back().dialog, shown.front().dialog) << "back where it opened";
        // The screen as the dialog left it, at 80 x 25.
        EXPECT_NE(term.rowText(1).find("File"), std::string::npos) << term.screenText();
    }
}

// The screens a dialog shows while the terminal shrinks: the menu bar's row
// holds the menu bar.
TEST_F(DialogsTest, TheMenuBarShowsAboveAnOpenDialogAfterEveryResize)
{
    for (const auto& [columns, rows] : {std::pair{10, 3}, {30, 8}, {60, 16}, {80, 25}}) {
        term.pushResize(columns, rows);
        term.pushKey(F9); // a key the dialog does not use: the screen is shown first
    }
    // Drops the screens from before the dialog; those checked below come from run alone.
    term.screensSeen.clear();
    keys({ESC});
    EXPECT_FALSE(run());
    // At least one screen for each of the four resizes, so the loop below cannot pass on an empty
    // list.
    ASSERT_GE(term.screensSeen.size(), 4u);
    for (const std::string& screen : term.screensSeen) {
        const size_t first = screen.find('\n');
        // Cuts out the second row, the text between the first and second line breaks.
        const std::string menuRow =
            screen.substr(first + 1, screen.find('\n', first + 1) - first - 1);
        EXPECT_NE(menuRow.find("File"), std::string::npos) << screen;
    }
}

// A text window takes the desktop's size: on a small terminal its Close
// button still shows, below the menu bar.
TEST_F(DialogsTest, TheTextWindowFitsTheDesktop)
{
    for (const auto& [columns, rows] : {std::pair{80, 25}, {60, 14}, {40, 10}}) {
        const std::string what = std::to_string(columns) + "x" + std::to_string(rows);
        restartKit(columns, rows);
        // With no input queued, the window's first wait throws and leaves it on the screen.
        EXPECT_THROW(showTextWindow(app, "Topic", "Some text to read."), InputExhausted);
        EXPECT_TRUE(term.screenContains("Close")) << what << "\n" << term.screenText();
        EXPECT_TRUE(term.screenContains("Some text to read.")) << what;
        EXPECT_NE(term.rowText(1).find("File"), std::string::npos) << what;
        EXPECT_TRUE(within(app->children.back()->rect, clientRect(app))) << what;
    }
}

// A null dialog is accepted by each helper: the lookup finds nothing, setting text has no effect,
// and reading gives an empty text.
TEST_F(DialogsTest, ItemTextHelpersHandleMissingControls)
{
    EXPECT_EQ(findControlWindow(nullptr, ID_OK, BUTTON), nullptr);
    putDialogItemText(nullptr, ID_NAME, "x");
    EXPECT_EQ(getDialogItemText(nullptr, ID_NAME), "");
    char buffer[5] = "abcd";
    getDialogItemText(nullptr, ID_NAME, buffer, 4);
    // The old "abcd" must be gone: the buffer form writes an empty string even when there is no
    // control.
    EXPECT_STREQ(buffer, "");
}

TEST_F(DialogsTest, GetItemTextStopsAtTheGivenLength)
{
    struct Capture {
        static int proc(KitWindow* w, Message m, long p1, long p2)
        {
            if (m == COMMAND && p1 == ID_OK && p2 == 0) {
                // The length passed below leaves out the closing zero, so four characters need
                // five bytes: "Lpt1234" comes back as "Lpt1".
                char port[5];
                getDialogItemText(w, ID_NAME, port, 4);
                values.name = port;
            }
            return baseClassProcedure(w, m, p1, p2);
        }
    };
    term.typeText("Lpt1234");
    keys({ENTER});
    EXPECT_TRUE(runDialogBox(app, &everyControl, true, Capture::proc));
    EXPECT_EQ(values.name, "Lpt1");
}

// A field that opens with text in it: the text is selected, so the first
// printable key replaces it and a cursor key keeps it.
const DialogTemplate presetDialog = {
    "Preset",
    "Preset",
    -1,
    -1,
    8,
    40,
    {
        {TEXT, "~Name:", 1, 1, 1, 6, ID_NAME, nullptr},
        {EDITBOX, nullptr, 8, 1, 1, 20, ID_NAME, nullptr},
        {TEXT, "~Port:", 1, 2, 1, 6, ID_PORT, nullptr},
        {COMBOBOX, nullptr, 8, 2, 6, 9, ID_PORT, nullptr},
        {BUTTON, "   ~OK   ", 2, 4, 1, 8, ID_OK, nullptr},
    },
};

// Fills both fields after the base procedure has handled CREATE_WINDOW, and reads them back on OK
// before it gets the command.
int presetProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        const int r = baseClassProcedure(w, m, p1, p2);
        putDialogItemText(w, ID_NAME, "*.*");
        putDialogItemText(w, ID_PORT, "Lpt1");
        addComboBoxListItem(w, ID_PORT, "Lpt1");
        return r;
    }
    if (m == COMMAND && p1 == ID_OK && p2 == 0) {
        values.name = getDialogItemText(w, ID_NAME);
        values.port = getDialogItemText(w, ID_PORT);
    }
    return baseClassProcedure(w, m, p1, p2);
}

TEST_F(DialogsTest, PresetTextIsSelectedSoTypingReplacesItAndCursorKeysKeepIt)
{
    struct Case {
        std::vector<int> keys; // to the name field, then Enter
        const char* name;
    };
    // The field opens with all of "*.*" marked and the cursor at its end. Left Arrow drops the
    // mark and moves to position 2, so x gives "*.x*". Shift+Left shrinks the mark to "*.", which
    // x then replaces, leaving "x*".
    const Case cases[] = {
        {{'W', 'O', 'R', 'L', 'D'}, "WORLD"},
        {{END, 'x'}, "*.*x"},
        {{RIGHT_ARROW, 'x'}, "*.*x"},
        {{HOME, 'x'}, "x*.*"},
        {{LEFT_ARROW, 'x'}, "*.x*"},
        {{SHIFT_LEFT, 'x'}, "x*"}, // the selection shrinks from its moving end
        {{BACKSPACE}, ""},
        {{DEL, 'a'}, "a"},
        {{}, "*.*"},
    };
    for (const Case& c : cases) {
        // Without this a case that failed to store its name would be judged by the one before.
        values = Values{};
        for (int k : c.keys)
            term.pushKey(k);
        keys({ENTER});
        EXPECT_TRUE(runDialogBox(app, &presetDialog, true, presetProcedure));
        EXPECT_TRUE(term.scriptEmpty());
        EXPECT_EQ(values.name, c.name) << "case " << (&c - cases);
        EXPECT_EQ(values.port, "Lpt1") << "the other field is untouched";
    }
    // The combo box of a port is a field too.
    keys({TAB});
    // The line break acts as Enter and accepts the dialog. Tab into the combo box marks its text,
    // so "Com2" replaces "Lpt1".
    term.typeText("Com2\n");
    EXPECT_TRUE(runDialogBox(app, &presetDialog, true, presetProcedure));
    EXPECT_EQ(values.port, "Com2");
    // End drops the mark, so x is added after "Lpt1".
    keys({TAB, END});
    term.typeText("x\n");
    EXPECT_TRUE(runDialogBox(app, &presetDialog, true, presetProcedure));
    EXPECT_EQ(values.port, "Lpt1x");
}

TEST_F(DialogsTest, PresetTextShowsSelected)
{
    EXPECT_THROW(runDialogBox(app, &presetDialog, true, presetProcedure), InputExhausted);
    const auto [row, col] = term.find("*.*");
    ASSERT_GE(row, 0) << term.screenText();
    const uint8_t selected = colourAttribute(EDITBOX, SELECTED_COLOUR);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(term.cellAt(col + i, row).attr, selected) << i;
    // The cell just after the text belongs to the field too, but must not have the selected
    // colour.
    EXPECT_NE(term.cellAt(col + 3, row).attr, selected) << "only the text";
}

TEST_F(DialogsTest, TheSearchFieldOffersTheLastSearchSelected)
{
    KitWindow* box = createWindow(EDITBOX, "Doc", 2, 2, 10, 40, nullptr, app, nullptr, 0x6637);
    // "sphere" starts at offset 5 and "box" at offset 17, the positions expected below.
    sendWindowMessage(box, SETTEXT, reinterpret_cast<long>("cone sphere cone box"), 0);
    term.typeText("sphere\n");
    runSearchDialog(box);
    size_t s, e;
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 5u);
    // The second dialog opens with the last search in its field. Were that text not marked, the
    // typed word would be joined to it and the search would not reach offset 17.
    term.typeText("box\n"); // replaces "sphere"
    runSearchDialog(box);
    ASSERT_TRUE(markedRange(box, s, e));
    EXPECT_EQ(s, 17u);
    EXPECT_TRUE(term.scriptEmpty());
}

} // namespace
