// Windows: message routing, focus, refused closes, drawing and resizing.

#include "kit_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using WindowsTest = KitTest;

// The document's base procedure passes the command up, and each window must see it exactly once.
TEST_F(WindowsTest, UnhandledCommandReachesTheParent)
{
    makeApplication();
    KitWindow* doc = makeDocument("One");
    sendWindowMessage(doc, COMMAND, ID_NEW, 0);
    EXPECT_EQ(commandsReceived(doc, ID_NEW), 1);
    EXPECT_EQ(commandsReceived(app, ID_NEW), 1);
}

TEST_F(WindowsTest, MenuCommandReachesTheWindowThatHadTheFocus)
{
    makeApplication();
    KitWindow* first = makeDocument("First");
    KitWindow* second = makeDocument("Second", recorder, 10, 4);
    // The second document took the focus when it was made, so the first gets it back here. That
    // way the test tells the focused window from the newest one.
    sendWindowMessage(first, SETFOCUS, 1, 0);
    ASSERT_EQ(focusedWindow, first);
    received.clear();
    keys({ALT_F, 'n'});
    runScript();
    EXPECT_EQ(commandsReceived(first, ID_NEW), 1);
    EXPECT_EQ(commandsReceived(second, ID_NEW), 0);
    EXPECT_EQ(commandsReceived(app, ID_NEW), 1) << "passed on by the document";
    EXPECT_EQ(focusedWindow, first) << "the focus comes back after the menu";
}

// The recorder notes a message before it calls the base procedure. The message that takes the
// focus from b is sent while a handles its own, so a's entry comes first.
TEST_F(WindowsTest, FocusMessagesGoToTheOldAndTheNewWindow)
{
    makeApplication();
    KitWindow* a = makeDocument("A");
    KitWindow* b = makeDocument("B");
    received.clear();
    sendWindowMessage(a, SETFOCUS, 1, 0);
    // An assertion that ends the test, since the lines below index the first two entries.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].window, a);
    // A p1 of 0 tells a window that it loses the focus, 1 that it gets it.
    EXPECT_EQ(received[1].window, b);
    EXPECT_EQ(received[1].message, SETFOCUS);
    EXPECT_EQ(received[1].p1, 0);
    EXPECT_EQ(focusedWindow, a);
    EXPECT_EQ(app->children.back(), a) << "the focused window is on top";
}

TEST_F(WindowsTest, ClosingTheApplicationStopsWhenAChildRefuses)
{
    makeApplication();
    KitWindow* doc = makeDocument("Keep me");
    refuseClose = true;
    keys({ALT_X});
    // The script's result is 1 while the application is still open and 0 once it has ended.
    EXPECT_EQ(runScript(), 1);
    EXPECT_FALSE(doc->closed);
    EXPECT_FALSE(app->closed);
    EXPECT_EQ(applicationWindow, app);

    refuseClose = false;
    keys({ALT_X});
    EXPECT_EQ(runScript(), 0);
    // Only the global pointer is looked at now, because doc and app are closed.
    EXPECT_EQ(applicationWindow, nullptr);
}

TEST_F(WindowsTest, ClosingAWindowMovesTheFocusToTheNextOne)
{
    makeApplication();
    KitWindow* a = makeDocument("A");
    KitWindow* b = makeDocument("B");
    EXPECT_EQ(sendWindowMessage(b, CLOSE_WINDOW, 0, 0), 1);
    // b is read straight after the close, with no script run in between. After a runScript the
    // memory of a closed window may be gone, as in the mouse test further down.
    EXPECT_TRUE(b->closed);
    EXPECT_EQ(focusedWindow, a);
    EXPECT_EQ(sendWindowMessage(b, COMMAND, ID_NEW, 0), 0) << "a closed window takes no messages";
}

TEST_F(WindowsTest, DrawsTitleMenuBarStatusBarAndFramedDocument)
{
    makeApplication();
    KitWindow* doc = makeDocument("NOTES.WLD");
    // Text travels as a pointer in a long, so the receiver must know from the message that p1 is
    // an address.
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("SPHERE 1 2 3"), 0);
    sendWindowMessage(app, ADDSTATUS, reinterpret_cast<long>("Line: 1"), 0);
    const std::string s = screen();
    EXPECT_NE(term.rowText(0).find("Kit Test"), std::string::npos) << s;
    EXPECT_NE(term.rowText(1).find("File"), std::string::npos) << s;
    EXPECT_NE(term.rowText(1).find("Window"), std::string::npos) << s;
    EXPECT_NE(term.rowText(24).find("Line: 1"), std::string::npos) << s;
    EXPECT_TRUE(term.screenContains(" NOTES.WLD ")) << s;
    EXPECT_TRUE(term.screenContains("SPHERE 1 2 3")) << s;
    // The focused document has a double frame at its corner (column 3, row 4).
    EXPECT_EQ(term.cellAt(3, 4).ch, 0xC9) << s;
    // And a shadow right of it.
    EXPECT_EQ(term.cellAt(43, 6).attr, 0x08);
}

// Both windows have the same top row, so their texts share a screen row and only the stacking
// order decides which one shows.
TEST_F(WindowsTest, OverlappingWindowsShowTheTopOne)
{
    makeApplication();
    KitWindow* a = makeDocument("A");
    sendWindowMessage(a, SETTEXT, reinterpret_cast<long>("AAAAAAAAAAAAAAAAAAAA"), 0);
    KitWindow* b = makeDocument("B", recorder, 6, 2);
    sendWindowMessage(b, SETTEXT, reinterpret_cast<long>("BBBBBBBBBBBBBBBBBBBB"), 0);
    screen();
    const auto [row, col] = term.find("BBBB");
    ASSERT_GE(row, 0);
    // A's frame is at column 3 and B's at column 7, which leaves columns 4 to 6 for A's text. At
    // most three A's can show, so finding four would mean that B does not cover A.
    EXPECT_EQ(term.rowText(row).substr(0, col).find("AAAA"), std::string::npos)
        << "B covers A from its left edge on: " << term.rowText(row);
    sendWindowMessage(a, SETFOCUS, 1, 0);
    screen();
    EXPECT_TRUE(term.screenContains("AAAAAAAAAAAAAAAAAAAA"));
}

// The normal rectangle has to survive both a maximise and a minimise, so RESTORE is checked after
// each.
TEST_F(WindowsTest, MaximiseMinimiseAndRestore)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    const Rect normal = doc->rect;
    sendWindowMessage(doc, MAXIMIZE, 0, 0);
    EXPECT_EQ(doc->rect, clientRect(app));
    sendWindowMessage(doc, RESTORE, 0, 0);
    EXPECT_EQ(doc->rect, normal);
    sendWindowMessage(doc, MINIMIZE, 0, 0);
    // An icon is three rows high and sits on the bottom edge of the desktop.
    EXPECT_EQ(doc->rect.height(), 3);
    EXPECT_EQ(doc->rect.bottom, clientRect(app).bottom);
    sendWindowMessage(doc, RESTORE, 0, 0);
    EXPECT_EQ(doc->rect, normal);
}

TEST_F(WindowsTest, ResizingTheTerminalLaysOutAgain)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    sendWindowMessage(doc, MAXIMIZE, 0, 0);
    // The resize is only queued here; the layout changes when runScript handles it.
    term.pushResize(100, 40);
    runScript();
    EXPECT_EQ(app->rect, (Rect{0, 0, 100, 40}));
    EXPECT_EQ(doc->rect, clientRect(app));
    EXPECT_NE(term.rowText(39).find("F1=Help"), std::string::npos);
    // For 40 rows the result is 39, the number of the last row counted from 0.
    EXPECT_EQ(biosRowCount(), 39);
}

// Right and bottom are exclusive, so edges may coincide. An empty inner rectangle is rejected, as
// it would otherwise pass wherever its edges fell inside.
bool within(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && !inner.empty();
}

// The frame's bottom-right corner, the vertical bar's down arrow and the
// horizontal bar's right arrow are on the screen where the window ends.
void expectWholeFrameShown(const FakeTerminal& term, const Rect& r, const std::string& what)
{
    // Reads the cells as last drawn, so a test that changed windows by message calls screen()
    // first. The corner is 0xBC in a double frame and 0xD9 in a single one, which allows for
    // windows with and without the focus.
    const uint8_t corner = term.cellAt(r.right - 1, r.bottom - 1).ch;
    EXPECT_TRUE(corner == 0xBC || corner == 0xD9) << what << " corner " << int(corner);
    // A low or narrow window is not checked for the arrow on that side.
    if (r.height() > 4) {
        EXPECT_EQ(term.cellAt(r.right - 1, r.bottom - 2).ch, 0x19) << what;
    }
    if (r.width() > 6) {
        EXPECT_EQ(term.cellAt(r.right - 2, r.bottom - 1).ch, 0x1A) << what;
    }
}

// Document windows of 20 rows by 60 columns down the cascade of places: at
// any terminal size each one lies within the desktop, its frame and scroll
// bars shown; one that fits where it was put keeps its place and size.
TEST_F(WindowsTest, WindowsOpenWithinTheDesktopAtAnySize)
{
    // The sizes go from one where each place fits to one where none does. With 24 by 8 the title,
    // menu bar and status bar leave at most five rows for the desktop.
    const std::pair<int, int> sizes[] = {{100, 45}, {80, 25}, {60, 16}, {40, 12}, {24, 8}};
    for (const auto& [columns, rows] : sizes) {
        restartKit(columns, rows);
        const Rect desk = clientRect(app);
        // Place 2 is at column 2, row 2 of the desktop and place 18 at column 34, row 18. Earlier
        // windows stay open beneath the new one.
        for (int c = 2; c <= 18; c += 2) {
            const std::string what = std::to_string(columns) + "x" + std::to_string(rows) +
                                     " place " + std::to_string(c);
            KitWindow* w =
                createWindow(EDITBOX, "Doc", 2 * c - 2, c, 20, 60, nullptr, app, recorder, 0x6637);
            // The focus brings the window to the top, so no other window hides the frame that is
            // checked below.
            sendWindowMessage(w, SETFOCUS, 1, 0);
            // The place asked for, in screen coordinates: 2c + 58 is the left edge 2c - 2 plus 60
            // columns. At 80 by 25, place 18 would end at row 40, so that window must be fitted.
            const Rect asked{desk.left + 2 * c - 2, desk.top + c, desk.left + 2 * c + 58,
                             desk.top + c + 20};
            EXPECT_TRUE(within(w->rect, desk)) << what;
            if (within(asked, desk))
                EXPECT_EQ(w->rect, asked) << what;
            else
                EXPECT_GE(w->rect.height(), std::min(6, desk.height())) << what;
            screen();
            expectWholeFrameShown(term, w->rect, what);
        }
    }
}

TEST_F(WindowsTest, WindowsStayWhollyOnASmallerTerminal)
{
    makeApplication();
    KitWindow* a = makeDocument("A", recorder, 2, 2);
    // B would reach column 71 and row 22 on the screen, so it cannot stay as it is on a terminal
    // of 50 by 14.
    KitWindow* b = makeDocument("B", recorder, 30, 8);
    KitWindow* icon = makeDocument("Icon", recorder, 10, 4);
    // Taken before minimising, because afterwards rect describes the icon.
    const Rect iconAsked = icon->rect;
    sendWindowMessage(icon, MINIMIZE, 0, 0);
    // Puts B on top, so that its whole frame can be checked after the resize.
    sendWindowMessage(b, SETFOCUS, 1, 0);
    const Rect aAsked = a->rect, bAsked = b->rect;
    term.pushResize(50, 14);
    runScript();
    // Computed after the script has handled the resize; an earlier value would describe the old
    // desktop.
    const Rect desk = clientRect(app);
    for (KitWindow* w : {a, b})
        EXPECT_TRUE(within(w->rect, desk)) << w->title;
    expectWholeFrameShown(term, b->rect, "B");
    EXPECT_EQ(icon->rect.height(), 3) << "an icon stays an icon";
    // Restored, an icon comes back within the desktop it now has.
    sendWindowMessage(icon, RESTORE, 0, 0);
    EXPECT_TRUE(within(icon->rect, desk));
    // A larger terminal gives back what the smaller one took.
    term.pushResize(120, 40);
    runScript();
    EXPECT_EQ(a->rect, aAsked);
    EXPECT_EQ(b->rect, bAsked);
    // Restoring the icon on the small terminal fitted its rectangle but must not replace the
    // remembered one.
    EXPECT_EQ(icon->rect, iconAsked) << "restored on the small terminal, whole on the large one";
}

// A document window fitted into a smaller terminal, then the terminal grows
// again: the window gets its place and size back, unless the user moved or
// sized it in between (then it stays where the user put it).
TEST_F(WindowsTest, AFittedWindowGetsItsPlaceBackUnlessTheUserMovedOrSizedIt)
{
    using Step = std::function<void(KitWindow*)>;
    // Makes a step that runs later, so the size is captured by value; a reference to the
    // parameters would dangle by then.
    auto resize = [this](int columns, int rows) {
        return Step([this, columns, rows](KitWindow*) {
            term.pushResize(columns, rows);
            runScript();
        });
    };
    // The keys are copied into the step for the same reason, and the step ignores its window
    // because the keys go to the focused one.
    auto press = [this](std::vector<int> list) {
        return Step([this, list](KitWindow*) {
            for (int k : list)
                term.pushKey(k);
            runScript();
        });
    };
    // Drags the title bar two columns left and a row down.
    auto drag = [this](KitWindow* w) {
        // The position is read when the step runs, since the resize before it may have moved the
        // window. Eight columns in, the pointer is on the title bar and clear of the control box
        // at column 2.
        const int x = w->rect.left + 8, y = w->rect.top;
        term.pushMouse(InputEvent::Type::MousePress, x, y);
        term.pushMouse(InputEvent::Type::MouseDrag, x - 2, y + 1);
        term.pushMouse(InputEvent::Type::MouseRelease, x - 2, y + 1);
        runScript();
    };
    enum Expect { GivenBack, WhereTheUserPutIt };
    struct Case {
        const char* name;
        std::vector<Step> steps; // the last one grows the terminal
        Expect expect;
    };
    // The document is asked for at rows 4 to 15 of the screen, so a terminal of 14 rows is enough
    // to force a fit. Maximising, minimising and restoring do not count as moves by the user.
    const Case cases[] = {
        {"10 x 3 and back", {resize(10, 3), resize(80, 25)}, GivenBack},
        {"in steps",
         {resize(50, 14), resize(30, 8), resize(10, 3), resize(60, 16), resize(80, 25)},
         GivenBack},
        {"larger than before", {resize(50, 14), resize(120, 40)}, GivenBack},
        {"maximised and restored",
         {resize(50, 14), press({ALT_MINUS, 'x'}), press({ALT_MINUS, 'r'}), resize(80, 25)},
         GivenBack},
        {"restored after growing",
         {resize(50, 14), press({ALT_MINUS, 'x'}), resize(80, 25), press({ALT_MINUS, 'r'})},
         GivenBack},
        {"minimised and restored",
         {resize(50, 14), press({ALT_MINUS, 'n'}), press({ALT_MINUS, 'r'}), resize(80, 25)},
         GivenBack},
        {"moved by keys",
         {resize(50, 14), press({ALT_MINUS, 'm', LEFT_ARROW, ENTER}), resize(80, 25)},
         WhereTheUserPutIt},
        {"sized by keys",
         {resize(50, 14), press({ALT_MINUS, 's', UP_ARROW, ENTER}), resize(80, 25)},
         WhereTheUserPutIt},
        {"moved by the mouse", {resize(50, 14), drag, resize(80, 25)}, WhereTheUserPutIt},
    };
    for (const Case& c : cases) {
        // The case before may have left another terminal size, and its document belongs to the old
        // session.
        restartKit();
        KitWindow* doc = makeDocument("Doc");
        const Rect asked = doc->rect;
        Rect beforeLast;
        for (const Step& step : c.steps) {
            // Overwritten on each pass, so after the loop it holds the rectangle from just before
            // the last step.
            beforeLast = doc->rect;
            step(doc);
            // Only the upper left corner is checked here, because a terminal as small as 10 by 3
            // has no room for a whole window inside the desktop.
            EXPECT_TRUE(doc->rect.left >= clientRect(app).left &&
                        doc->rect.top >= clientRect(app).top)
                << c.name;
        }
        EXPECT_EQ(doc->condition, WindowCondition::Normal) << c.name;
        if (c.expect == GivenBack) {
            EXPECT_EQ(doc->rect, asked) << c.name;
        } else {
            EXPECT_NE(doc->rect, asked) << c.name;
            // The last resize must leave the window exactly where the user's own step put it, even
            // though the old place would fit again.
            EXPECT_EQ(doc->rect, beforeLast) << c.name << ": the user's place and size stay";
        }
        screen();
        expectWholeFrameShown(term, doc->rect, c.name);
    }
}

// A document's vertical scroll bar: its thumb runs the whole track, from the
// cell below the up arrow on the first line to the cell above the down arrow
// on the last.
TEST_F(WindowsTest, TheScrollBarThumbRunsTheWholeTrack)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    // Thirty lines are more than the 12-row window can show, so there is something to scroll.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
    // Taken once and used by the lambda below, which holds as long as the window is not moved.
    const Rect r = doc->rect;
    // Draws first, then looks for the thumb down the right edge between the corners; -1 means that
    // none was found.
    auto thumbRow = [&] {
        screen();
        int row = -1;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            if (term.cellAt(r.right - 1, y).ch == 0xDB)
                row = y;
        return row;
    };
    keys({CTRL_HOME});
    runScript();
    // The frame's corner is at top and the arrow at top + 1, so the track starts at top + 2. With
    // the window on rows 4 to 15 that is row 6.
    EXPECT_EQ(thumbRow(), r.top + 2);
    keys({CTRL_END});
    runScript();
    // Bottom is exclusive: bottom - 1 is the corner, bottom - 2 the arrow and bottom - 3 the last
    // cell of the track, here row 13.
    EXPECT_EQ(thumbRow(), r.bottom - 3);
    EXPECT_EQ(term.cellAt(r.right - 1, r.bottom - 2).ch, 0x19);
}

TEST_F(WindowsTest, MouseClickFocusesAndTheControlMenuCloses)
{
    makeApplication();
    KitWindow* a = makeDocument("A");
    KitWindow* b = makeDocument("B", recorder, 30, 8);
    ASSERT_EQ(focusedWindow, b);
    // This point is at column 8, row 7, well left of B, which starts at column 31.
    term.pushClick(a->rect.left + 5, a->rect.top + 3);
    runScript();
    EXPECT_EQ(focusedWindow, a);
    term.pushClick(a->rect.left + 2, a->rect.top); // the control box opens the control menu
    term.pushKey('c');
    runScript();
    // The window is gone (and its memory with it): only its address is compared.
    EXPECT_EQ(std::count(app->children.begin(), app->children.end(), a), 0);
    EXPECT_EQ(focusedWindow, b);
}

TEST_F(WindowsTest, ControlMenuMovesSizesAndMaximisesFromTheKeyboard)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    const Rect start = doc->rect;
    // Arrow keys move the window a cell at a time and Enter keeps the result.
    keys({ALT_MINUS, 'm', RIGHT_ARROW, RIGHT_ARROW, DOWN_ARROW, ENTER});
    runScript();
    EXPECT_EQ(doc->rect.left, start.left + 2);
    EXPECT_EQ(doc->rect.top, start.top + 1);
    EXPECT_EQ(doc->rect.width(), start.width());
    // Sizing moves the lower right corner: one step left takes a column off, two steps up take off
    // two rows.
    keys({ALT_MINUS, 's', LEFT_ARROW, UP_ARROW, UP_ARROW, ENTER});
    runScript();
    EXPECT_EQ(doc->rect.width(), start.width() - 1);
    EXPECT_EQ(doc->rect.height(), start.height() - 2);
    const Rect sized = doc->rect;
    keys({ALT_MINUS, 'm', LEFT_ARROW, ESC}); // Esc puts it back
    runScript();
    EXPECT_EQ(doc->rect, sized);
    keys({ALT_MINUS, 'x'});
    runScript();
    EXPECT_EQ(doc->condition, WindowCondition::Maximised);
    keys({ALT_MINUS, 's', ESC, ESC}); // Size is inactive when maximised
    runScript();
    EXPECT_EQ(doc->condition, WindowCondition::Maximised);
    keys({ALT_MINUS, 'r'});
    runScript();
    // Restoring gives back the rectangle from just before maximising, not the one the window was
    // created with.
    EXPECT_EQ(doc->rect, sized);
    EXPECT_EQ(focusedWindow, doc);
}

TEST_F(WindowsTest, WindowMenuListsAndSelectsDocuments)
{
    makeApplication();
    KitWindow* a = makeDocument("Alpha");
    makeDocument("Beta");
    keys({ALT_W});
    // Leaves the menu without choosing; opened again, it must still list Alpha, the first document
    // made, as number 1.
    term.pushKey(ESC);
    runScript();
    keys({ALT_W, '1'});
    runScript();
    EXPECT_EQ(focusedWindow, a);
}

TEST_F(WindowsTest, CtrlF6GoesRoundTheWindowsOneAfterAnother)
{
    makeApplication();
    KitWindow* a = makeDocument("Alpha");
    KitWindow* b = makeDocument("Beta", recorder, 6, 4);
    KitWindow* c = makeDocument("Gamma", recorder, 10, 6);
    sendWindowMessage(b, MINIMIZE);
    kit::giveFocus(c);
    // The one below all others comes up each time; a minimised one is
    // restored, as when the Window menu chooses it.
    for (KitWindow* next : {a, b, c, a, b}) {
        keys({CTRL_F6});
        runScript();
        EXPECT_EQ(focusedWindow, next) << next->title;
        EXPECT_EQ(app->children.back(), next) << next->title;
        EXPECT_EQ(next->condition, WindowCondition::Normal) << next->title;
    }

    // While a box waits for its answer the key goes nowhere.
    keys({CTRL_F6, ENTER});
    showGenericMessageBox(app, "Note", "Waiting", "   OK   ", nullptr, handleMessageBoxMessage);
    EXPECT_EQ(focusedWindow, b);

    // A single window keeps the keys.
    sendWindowMessage(a, CLOSE_WINDOW);
    sendWindowMessage(c, CLOSE_WINDOW);
    // With a and c closed, b is the only document left, and their pointers are not used again.
    kit::giveFocus(b);
    keys({CTRL_F6});
    runScript();
    EXPECT_EQ(focusedWindow, b);
}

TEST_F(WindowsTest, MoreWindowsListsEveryWindowAndCloseAllStopsAtARefusal)
{
    makeApplication();
    std::vector<KitWindow*> docs;
    for (int i = 0; i < 11; ++i)
        docs.push_back(makeDocument(("Doc " + std::to_string(i)).c_str(), recorder, i, i % 5));
    keys({ALT_W});
    // The script ends with the menu still open, so its entries can be read from the screen.
    EXPECT_THROW(runScript(), InputExhausted);
    EXPECT_TRUE(term.screenContains("More windows...")) << term.screenText();
    EXPECT_TRUE(term.screenContains("9 Doc 8")) << term.screenText();
    // Doc 9 must be missing from the menu, which numbers nine windows. Its title bar does not show
    // either, because Doc 10 lies over it one column further right.
    EXPECT_FALSE(term.screenContains("Doc 9"));
    // The open menu is left behind by starting a new session, which also makes the pointers in
    // docs stale; the list is therefore filled again.
    shutdownMessaging();
    useTerminal(&term);
    ASSERT_TRUE(initMessaging());
    makeApplication();
    docs.clear();
    for (int i = 0; i < 11; ++i)
        docs.push_back(makeDocument(("Doc " + std::to_string(i)).c_str(), recorder, i, i % 5));
    keys({ALT_W, 'm', END, ENTER});
    runScript();
    EXPECT_EQ(focusedWindow, docs[10]);
    refuseClose = true;
    keys({ALT_W, 'c'});
    runScript();
    // Closing all stops at the first refusal, so the windows after it stay open too.
    EXPECT_EQ(app->children.size(), 11u) << "the first window refused, nothing closed";
    refuseClose = false;
    keys({ALT_W, 'c'});
    runScript();
    EXPECT_TRUE(app->children.empty());
    // With no document left, the focus falls back to the application window.
    EXPECT_EQ(focusedWindow, app);
}

} // namespace
