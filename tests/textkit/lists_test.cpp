// Lists with more entries than rows: the scroll bar in the list's frame, the
// keys, the bar's arrows and track, and the wheel; the Open dialog's file
// list and the More windows list.

#include "kit_fixture.h"

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace {

enum : int { ID_LIST = 201, ID_PORT = 202 };

// A list of 10 rows with its frame: 8 entries show.
constexpr int SHOWN = 8;

const DialogTemplate listDialog = {
    "Lists",
    "Lists",
    -1,
    -1,
    16,
    40,
    {
        {LISTBOX, nullptr, 1, 1, 10, 30, ID_LIST, nullptr},
        {BUTTON, "   ~OK   ", 2, 12, 1, 8, ID_OK, nullptr},
    },
};

struct Seen {
    int entries = 12;
    int selection = -1;
    int top = -1;
    std::string chosen;
    Rect list;
};
Seen seen;

std::string entryName(int i)
{
    return "Entry " + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

int listProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        const int r = baseClassProcedure(w, m, p1, p2);
        for (int i = 0; i < seen.entries; ++i)
            addComboBoxListItem(w, ID_LIST, entryName(i).c_str());
        seen.list = findControlWindow(w, ID_LIST, LISTBOX)->rect;
        return r;
    }
    if (m == COMMAND && p1 == ID_OK && p2 == 0) {
        KitWindow* list = findControlWindow(w, ID_LIST, LISTBOX);
        seen.selection = list->selection;
        seen.top = list->topItem;
        seen.chosen = getDialogItemText(w, ID_LIST);
    }
    return baseClassProcedure(w, m, p1, p2);
}

// The cells of a vertical scroll bar in the right edge of `frame`.
struct Bar {
    bool shown = false;
    int thumb = -1; // the thumb's cell in the track, from 0
};

Bar barOf(const FakeTerminal& term, const Rect& frame)
{
    const int x = frame.right - 1;
    Bar bar;
    bar.shown =
        term.cellAt(x, frame.top + 1).ch == 0x18 && term.cellAt(x, frame.bottom - 2).ch == 0x19;
    for (int y = frame.top + 2; y < frame.bottom - 2; ++y) {
        const uint8_t ch = term.cellAt(x, y).ch;
        if (ch == 0xDB) {
            EXPECT_EQ(bar.thumb, -1) << "one thumb";
            bar.thumb = y - frame.top - 2;
        } else if (bar.shown) {
            EXPECT_EQ(ch, 0xB0) << "the track at row " << y;
        }
    }
    return bar;
}

class ListsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seen = Seen{};
        makeApplication();
    }
    bool run() { return runDialogBox(app, &listDialog, true, listProcedure); }

    // Where a scroll bar click goes: the arrows, or the first and last cell
    // of the track.
    enum Spot { UpArrow, DownArrow, TrackTop, TrackBottom };
    void clickBar(Spot spot)
    {
        const Rect& r = seen.list;
        const int y = spot == UpArrow     ? r.top + 1
                      : spot == DownArrow ? r.bottom - 2
                      : spot == TrackTop  ? r.top + 2
                                          : r.bottom - 3;
        term.pushClick(r.right - 1, y);
    }
    // Runs the dialog once to learn where its list is.
    void learnTheListsPlace()
    {
        keys({ESC});
        run();
    }
};

TEST_F(ListsTest, AScrollBarShowsWhenThereAreMoreEntriesThanRows)
{
    for (const int n : {0, 1, SHOWN, SHOWN + 1, 12, 40}) {
        seen.entries = n;
        keys({ENTER});
        run();
        const Bar bar = barOf(term, seen.list);
        EXPECT_EQ(bar.shown, n > SHOWN) << n << " entries\n" << term.screenText();
        if (n > SHOWN) {
            EXPECT_EQ(bar.thumb, 0) << n;
            keys({END, ENTER});
            run();
            EXPECT_EQ(barOf(term, seen.list).thumb, SHOWN - 3)
                << n << ": the last cell of the track";
        } else {
            EXPECT_EQ(bar.thumb, -1) << n;
            EXPECT_EQ(term.cellAt(seen.list.right - 1, seen.list.top + 1).ch, 0xBA)
                << n << ": the frame of the focused list";
        }
    }
}

// Every key moves the selection and keeps it in view; the entry is on the
// screen and the view never runs past the last entry.
TEST_F(ListsTest, KeysReachEveryEntryAndKeepTheSelectionInView)
{
    struct Case {
        std::vector<int> keys;
        int selection;
        int top;
    };
    std::vector<Case> cases = {
        {{}, 0, 0},
        {{END}, 11, 4},
        {{END, HOME}, 0, 0},
        {{PGDN}, 8, 1},
        {{PGDN, PGDN}, 11, 4},
        {{END, PGUP}, 3, 3},
        {{END, PGUP, PGUP}, 0, 0},
        {{END, UP_ARROW, UP_ARROW, UP_ARROW}, 8, 4},
        {{END, DOWN_ARROW}, 11, 4},
        {{UP_ARROW}, 0, 0},
    };
    for (int i = 1; i < 12; ++i)
        cases.push_back(
            {std::vector<int>(static_cast<size_t>(i), DOWN_ARROW), i, std::max(0, i - SHOWN + 1)});
    for (const Case& c : cases) {
        for (int k : c.keys)
            term.pushKey(k);
        keys({ENTER});
        EXPECT_TRUE(run());
        const std::string what = "after " + std::to_string(c.keys.size()) + " keys, first " +
                                 std::to_string(c.keys.empty() ? 0 : c.keys[0]);
        EXPECT_EQ(seen.selection, c.selection) << what;
        EXPECT_EQ(seen.top, c.top) << what;
        EXPECT_EQ(seen.chosen, entryName(c.selection)) << what;
        // The screen as it was when Enter was read.
        EXPECT_TRUE(term.screenContains(entryName(c.selection))) << what;
        EXPECT_TRUE(term.screenContains(entryName(c.top))) << what;
        EXPECT_FALSE(term.screenContains(entryName(c.top + SHOWN))) << what;
        EXPECT_EQ(barOf(term, seen.list).thumb, c.top * (SHOWN - 3) / 4) << what;
    }
}

// The bar's arrows scroll by an entry, the track above or below the thumb by
// a page; the selection stays where it was.
TEST_F(ListsTest, TheArrowsAndTheTrackScrollTheList)
{
    learnTheListsPlace();
    struct Case {
        std::vector<Spot> clicks;
        int top;
    };
    const Case cases[] = {
        {{DownArrow}, 1},
        {{DownArrow, DownArrow, UpArrow}, 1},
        {{UpArrow}, 0},
        {{DownArrow, DownArrow, DownArrow, DownArrow, DownArrow, DownArrow}, 4},
        {{TrackBottom}, 4},
        {{TrackBottom, TrackTop}, 0},
        {{TrackTop}, 0}, // on the thumb
        {{DownArrow, TrackBottom}, 4},
        {{TrackBottom, UpArrow}, 3},
    };
    for (const Case& c : cases) {
        for (Spot s : c.clicks)
            clickBar(s);
        keys({ENTER});
        EXPECT_TRUE(run());
        EXPECT_EQ(seen.top, c.top) << "case " << (&c - cases);
        EXPECT_EQ(seen.selection, 0) << "case " << (&c - cases);
        EXPECT_TRUE(term.screenContains(entryName(c.top))) << "case " << (&c - cases);
        EXPECT_FALSE(term.screenContains(entryName(c.top + SHOWN))) << "case " << (&c - cases);
    }
}

// Scrolled with the bar, each entry can be clicked: the first click selects
// it, a click on the selected entry chooses it.
TEST_F(ListsTest, TheMouseReachesEveryEntry)
{
    learnTheListsPlace();
    for (int i = 0; i < 12; ++i) {
        const int scrolls = std::max(0, i - SHOWN + 1);
        for (int k = 0; k < scrolls; ++k)
            clickBar(DownArrow);
        const int y = seen.list.top + 1 + i - scrolls;
        term.pushClick(seen.list.left + 3, y);
        if (i != 0) // the first entry is selected already
            term.pushClick(seen.list.left + 3, y);
        EXPECT_TRUE(run()) << i;
        EXPECT_EQ(seen.chosen, entryName(i));
    }
}

// The wheel over a list scrolls it by three entries, whichever control has
// the keyboard.
TEST_F(ListsTest, TheWheelScrollsTheListUnderThePointer)
{
    EXPECT_THROW(run(), InputExhausted); // the dialog stays open
    KitWindow* dialog = app->children.back();
    KitWindow* list = findControlWindow(dialog, ID_LIST, LISTBOX);
    ASSERT_NE(list, nullptr);
    kit::giveFocus(findControlWindow(dialog, ID_OK, BUTTON));
    auto wheel = [&](int step) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        e.key = step;
        e.x = list->rect.left + 4;
        e.y = list->rect.top + 3;
        kit::handleInputEvent(e);
    };
    const int steps[] = {1, 1, -1, -1, -1};
    const int tops[] = {3, 4, 1, 0, 0};
    for (size_t i = 0; i < std::size(steps); ++i) {
        wheel(steps[i]);
        EXPECT_EQ(list->topItem, tops[i]) << i;
        EXPECT_EQ(list->selection, 0) << i;
    }
    wheel(1);
    screen();
    EXPECT_TRUE(term.screenContains(entryName(3 + SHOWN - 1)));
    EXPECT_EQ(barOf(term, list->rect).thumb, 3 * (SHOWN - 3) / 4);
}

// An open combo list with more entries than rows has the bar too; its clicks
// scroll and leave the list open.
const DialogTemplate comboDialog = {
    "Combo",
    "Combo",
    -1,
    -1,
    12,
    30,
    {
        {COMBOBOX, nullptr, 2, 1, 8, 9, ID_PORT, nullptr},
        {BUTTON, "   ~OK   ", 2, 9, 1, 8, ID_OK, nullptr},
    },
};

std::string port;

int comboProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        const int r = baseClassProcedure(w, m, p1, p2);
        for (const char* p : {"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"})
            addComboBoxListItem(w, ID_PORT, p);
        seen.list = findControlWindow(w, ID_PORT, COMBOBOX)->rect;
        return r;
    }
    if (m == COMMAND && p1 == ID_OK && p2 == 0)
        port = getDialogItemText(w, ID_PORT);
    return baseClassProcedure(w, m, p1, p2);
}

TEST_F(ListsTest, AnOpenComboListScrollsWithItsBar)
{
    keys({ESC});
    runDialogBox(app, &comboDialog, true, comboProcedure);
    // The open list: below the field, five rows inside a frame.
    const Rect r = seen.list;
    const Rect open{r.left, r.top + 1, r.right, r.top + 1 + 5 + 2};
    keys({F4});
    term.pushClick(open.right - 1, open.bottom - 2); // the down arrow, twice
    term.pushClick(open.right - 1, open.bottom - 2);
    EXPECT_THROW(runDialogBox(app, &comboDialog, true, comboProcedure), InputExhausted);
    EXPECT_TRUE(barOf(term, open).shown) << term.screenText();
    EXPECT_TRUE(term.screenContains("Com4")) << term.screenText();
    EXPECT_FALSE(term.screenContains("Lpt2")) << term.screenText();
    KitWindow* combo = findControlWindow(app->children.back(), ID_PORT, COMBOBOX);
    EXPECT_TRUE(combo->dropped);
    EXPECT_EQ(combo->topItem, 2);
    restartKit();
    // Scrolled down, the first row shown is chosen by a click.
    keys({F4});
    term.pushClick(open.right - 1, open.bottom - 2);
    term.pushClick(open.right - 1, open.bottom - 2);
    term.pushClick(open.left + 2, open.top + 1);
    keys({ENTER});
    EXPECT_TRUE(runDialogBox(app, &comboDialog, true, comboProcedure));
    EXPECT_EQ(port, "Lpt3");
}

// The Open dialog in a folder of 12 world files: its Files list shows the
// bar, and every file can be chosen with the keys and with the mouse.
class OpenDialogListTest : public ListsTest {
protected:
    TempFolder folder{"textkit_lists"};
    std::filesystem::path before = std::filesystem::current_path();

    void SetUp() override
    {
        ListsTest::SetUp();
        for (int i = 1; i <= 12; ++i)
            folder.write(name(i), "SPHERE 0 0 0 1\r\n");
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(before);
        ListsTest::TearDown();
    }
    static std::string name(int i)
    {
        return "W" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".WLD";
    }
    // The Files list: in the centred dialog (20 rows by 58 columns), one
    // cell inside the frame, at column 1 and row 6, 10 rows by 27 columns.
    Rect filesList() const
    {
        const Rect s = kit::screenRect();
        const int left = (s.width() - 58) / 2 + 1 + 1, top = (s.height() - 20) / 2 + 1 + 6;
        return {left, top, left + 27, top + 10};
    }
};

TEST_F(OpenDialogListTest, EveryFileIsReachable)
{
    std::string chosen;
    keys({TAB});
    EXPECT_THROW(openFileDialog("*.*", chosen), InputExhausted);
    const Bar bar = barOf(term, filesList());
    EXPECT_TRUE(bar.shown) << term.screenText();
    EXPECT_EQ(bar.thumb, 0);
    EXPECT_TRUE(term.screenContains(name(SHOWN)));
    EXPECT_FALSE(term.screenContains(name(SHOWN + 1)));
    restartKit();
    for (int i = 1; i <= 12; ++i) {
        keys({TAB, HOME});
        for (int k = 1; k < i; ++k)
            term.pushKey(DOWN_ARROW);
        keys({ENTER});
        ASSERT_TRUE(openFileDialog("*.*", chosen)) << i;
        EXPECT_EQ(chosen, name(i)) << "keys";
        const int scrolls = std::max(0, i - SHOWN);
        for (int k = 0; k < scrolls; ++k)
            term.pushClick(filesList().right - 1, filesList().bottom - 2);
        const int y = filesList().top + i - scrolls;
        term.pushClick(filesList().left + 3, y);
        if (i != 1)
            term.pushClick(filesList().left + 3, y);
        ASSERT_TRUE(openFileDialog("*.*", chosen)) << i;
        EXPECT_EQ(chosen, name(i)) << "mouse";
    }
}

// Window > More windows with 12 windows: the list has the bar and the last
// window is reached with the keys and with the bar.
TEST_F(ListsTest, MoreWindowsScrollsToEveryWindow)
{
    auto openDocuments = [this] {
        for (int i = 0; i < 12; ++i)
            makeDocument(("Doc " + std::to_string(i)).c_str(), recorder, i, i % 5);
    };
    openDocuments();
    // The dialog is centred (16 rows by 40 columns); its list is at column
    // 1, row 1 inside the frame, 10 rows by 36 columns.
    const Rect s = kit::screenRect();
    const int left = (s.width() - 40) / 2 + 2, top = (s.height() - 16) / 2 + 2;
    const Rect list{left, top, left + 36, top + 10};
    keys({ALT_W, 'm'});
    EXPECT_THROW(runScript(), InputExhausted);
    EXPECT_TRUE(barOf(term, list).shown) << term.screenText();
    const std::string lastRow = term.rowText(list.top + SHOWN);
    EXPECT_NE(lastRow.find("Doc 7"), std::string::npos) << lastRow;
    restartKit();
    openDocuments();
    // The list names the windows bottom to top; choosing one raises it.
    auto listed = [this] {
        std::vector<KitWindow*> list;
        for (KitWindow* w : app->children)
            if (!(w->attributes & NOCLIP))
                list.push_back(w);
        return list;
    };
    for (int i = 0; i < 12; ++i) {
        KitWindow* wanted = listed()[static_cast<size_t>(i)];
        keys({ALT_W, 'm'});
        for (int k = 0; k < i; ++k)
            term.pushKey(DOWN_ARROW);
        keys({ENTER});
        runScript();
        EXPECT_EQ(focusedWindow, wanted) << "keys " << i;
    }
    for (int i = 0; i < 12; ++i) {
        KitWindow* wanted = listed()[static_cast<size_t>(i)];
        keys({ALT_W, 'm'});
        const int scrolls = std::max(0, i - SHOWN + 1);
        for (int k = 0; k < scrolls; ++k)
            term.pushClick(list.right - 1, list.bottom - 2);
        const int y = list.top + 1 + i - scrolls;
        term.pushClick(list.left + 3, y);
        if (i != 0)
            term.pushClick(list.left + 3, y);
        runScript();
        EXPECT_EQ(focusedWindow, wanted) << "mouse " << i;
    }
}

} // namespace
