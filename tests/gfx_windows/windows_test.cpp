/*
 * Opens windows on the fixture's screen and checks what they select, where the highlight goes,
 * which windows are active and which pixels come back when they close. A run-loop test queues its
 * input with play before it calls run, because run throws InputEnded once the script is used up
 * without a choice. Much of the state is global: windowStack, focusedField, lastKey, the mouse
 * position, emsPresent and the clip rectangle. The tests that switch off keyboard navigation or
 * change the video card therefore put them back before they end. The death test has no fixture and
 * sets up its machine in a child process.
 */
#include "tests/support/screen_fixture.h"

#include <typeinfo>
#include <unistd.h>

#include "gfx/boxes.h"
#include "gfx/font.h"
#include "platform/video/video_services.h"
#include "process/fatal.h"

namespace {

using WindowTest = ScreenTest;
using RunLoopTest = ScreenTest;
using SavedAreaTest = ScreenTest;

// An area of any rectangle.
struct Patch final : ActiveArea {
    Patch(int16_t a, int16_t b, int16_t c, int16_t d)
    {
        // The corners are members of the base class, which an initializer list cannot name, so
        // they are assigned in the body.
        x1 = a;
        y1 = b;
        x2 = c;
        y2 = d;
    }
    void activate() override {}
};

// A push button of the OK icon.
Button* okAt(int16_t x, int16_t y)
{
    // No test deletes the button. Each one is handed to addArea, and its pointer is used only
    // while that window is alive.
    return new Button(x, y, okIcon, doNothing);
}

TEST_F(WindowTest, ClicksHitTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    Window window(100, 100, 300, 200, paintNothing, drawPanel);
    // The patch extends 10 pixels past the window on each side, so a miss can only come from the
    // window's own edges.
    window.addArea(new Patch(90, 90, 310, 210)); // reaches over every edge
    struct Case {
        int16_t x, y;
        bool hit;
    };
    // With x2 = 300 and y2 = 200, the pixel 299,199 is the last one inside; x = 300 or y = 200
    // alone is enough to miss.
    const Case cases[] = {{100, 100, true}, {300, 150, false}, {299, 199, true}, {150, 200, false}};
    for (const auto& c : cases) {
        // The first case hits, so without this reset its pointer could pass for a hit in the
        // second case.
        window.selected = nullptr;
        window.click(c.x, c.y);
        EXPECT_EQ(window.selected != nullptr, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(WindowTest, OfOverlappingAreasTheFirstAddedIsSelected)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    auto* first = okAt(100, 100);
    window.addArea(first);
    window.addArea(okAt(110, 105));
    // A button here is 50 by 16 pixels: the first covers 100..150 by 100..116, the second starts
    // at 110,105, so 120,110 lies in both.
    window.click(120, 110);
    EXPECT_EQ(window.selected, first);
    // Ids count up from 0 in the order of adding, while the list runs newest first. The overlap
    // therefore goes to the area nearer the end of the list.
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(window.areas->id, 1) << "the newest heads the list";
}

TEST_F(WindowTest, LabelsNeverTakeTheHighlight)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    window.addArea(new Text(20, 20, "one", 255, doNothing));
    window.addArea(new Text(20, 40, "two", 255, doNothing));
    EXPECT_EQ(window.hasFocusable(), 0);
    EXPECT_EQ(window.focusNext(), -1);
    EXPECT_EQ(window.focusPrevious(), -1);
    EXPECT_EQ(window.highlighted, nullptr);
    int16_t flag = 0;
    auto* check = new CheckText(20, 60, "three", 255, &flag);
    window.addArea(check);
    EXPECT_EQ(window.hasFocusable(), 1) << "a check text is not a label";
    // The 0 means that the highlight moved, and is not an id: the check text is the third area
    // added.
    EXPECT_EQ(window.focusNext(), 0);
    EXPECT_EQ(window.highlighted, check);
}

TEST_F(WindowTest, TheHighlightVisitsAreasNewestFirst)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    auto* p = okAt(20, 20);
    auto* q = okAt(20, 60);
    auto* r = okAt(20, 100);
    window.addArea(p);
    window.addArea(new Text(100, 20, "label", 255, doNothing));
    window.addArea(q);
    window.addArea(r);
    std::vector<ActiveArea*> visited;
    // The step past the oldest area returns -1 and clears the highlight, which ends the loop. One
    // more call would start again at the newest.
    while (window.focusNext() == 0)
        visited.push_back(window.highlighted);
    EXPECT_EQ(visited, (std::vector<ActiveArea*>{r, q, p}));
    EXPECT_EQ(window.highlighted, nullptr);
    EXPECT_EQ(window.focusPrevious(), 0);
    EXPECT_EQ(window.highlighted, p) << "backwards from no highlight starts at the oldest";
    EXPECT_EQ(window.focusPrevious(), 0);
    EXPECT_EQ(window.highlighted, q);
    EXPECT_EQ(window.focusPrevious(), 0);
    EXPECT_EQ(window.highlighted, r);
    EXPECT_EQ(window.focusPrevious(), -1);
    EXPECT_EQ(window.highlighted, nullptr);
}

TEST_F(WindowTest, TheFirstFieldTakesTheFocusByItsClass)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    int16_t a = 0, b = 0;
    auto* first = new IntegerField(20, 20, "A", &a, 255, 10, 5);
    window.addArea(first);
    window.addArea(new IntegerField(20, 40, "B", &b, 255, 10, 5));
    // Being the newest, the button heads the list and can take the highlight. A search for the
    // first focusable area would stop here instead of at a field.
    window.addArea(okAt(20, 100));
    window.focusFirstField();
    EXPECT_NE(window.highlighted, first) << "list order: the newer field comes first";
    // Both pointers must name the same area: highlighted is what Enter chooses, focusedField is
    // where typed characters go.
    EXPECT_EQ(focusedField, window.highlighted);
    EXPECT_NE(dynamic_cast<Field*>(window.highlighted), nullptr);
}

TEST_F(RunLoopTest, KeysMoveTheHighlightAndEnterChoosesIt)
{
    // A static local needs no capture, so both lambdas can set it. It also outlives each run,
    // hence the reset before each case.
    static int chosen;
    chosen = 0;
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    auto* p = new Button(20, 20, okIcon, [] { chosen = 1; });
    auto* q = new Button(20, 60, okIcon, [] { chosen = 2; });
    window.addArea(p);
    window.addArea(q);
    struct Case {
        const char* script;
        int16_t id;
        int chosen;
    };
    // q is the newest and has id 1, so the first forward key reaches it. Unlike focusNext and
    // focusPrevious, the run loop wraps round: in "Right Up", Right goes to q and Up from there
    // goes on to p, id 0.
    const Case cases[] = {
        {"key Tab Enter", 1, 2},
        {"key Down Down Enter", 0, 1},
        {"key Right Up Enter", 0, 1},
        {"key Left Enter", 0, 1},
        {"key Tab Tab Shift+Tab\nkey Enter", 1, 2},
        {"key Enter\nkey Tab Enter", 1, 2}, // Enter with nothing highlighted chooses nothing
        {"key Esc\nkey Tab Enter", 1, 2},   // Esc does not cancel a plain window
        {"key F1 x\nkey Tab Enter", 1, 2},  // other keys go to the last-key store
    };
    for (const auto& c : cases) {
        chosen = 0;
        play(c.script);
        EXPECT_EQ(window.run(), c.id) << c.script;
        EXPECT_EQ(chosen, c.chosen) << c.script;
        // All cases share one window, and their expected ids hold only if each starts with no
        // highlight.
        EXPECT_EQ(window.highlighted, nullptr) << "a selection ends the highlight";
    }
    // The x comes from the last script, where it replaced F1. The Tab and Enter after it were used
    // for navigation and did not overwrite it.
    EXPECT_EQ(lastKey, 'x');
}

TEST_F(RunLoopTest, AClickChoosesWhereThePointerIsAndOnlyWhileItIsShown)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    window.addArea(okAt(20, 20));
    window.addArea(okAt(100, 20));
    // Scripted motion is relative, so the pointer needs a known starting point.
    mouseX = 0;
    mouseY = 0;
    // The right edge of the second button is x 150, its bottom y 36; the
    // pointer moves 2 mickeys (1 pixel) per host pixel and lands on them.
    play("move 150 36\nwait 1\nclick\n");
    showMouseCursor();
    // An area includes its right and bottom edges, unlike a window: the pixel 150,36 still belongs
    // to the second button.
    EXPECT_EQ(window.run(), 1);
    EXPECT_EQ(mouseX, 150);
    EXPECT_EQ(mouseY, 36);
    play("move 1 0\nwait 1\nclick\nmove -100 0\nwait 1\nclick\n");
    // The pointer goes from 150 to 151, a miss, then by -100 to 51, inside the first button's
    // 20..70. The miss does not end the run.
    EXPECT_EQ(window.run(), 0) << "one pixel right of the edge misses, the first button hits";
    hideMouseCursor();
    play("click\n");
    EXPECT_EQ(window.poll(), -1);
    // poll returned -1 without a choice, and no input is left, so run can only reach the end of
    // the script.
    EXPECT_THROW(window.run(), InputEnded) << "a hidden pointer does not click";
}

TEST_F(RunLoopTest, EscCancelsOnlyAPullDownMenu)
{
    {
        // The inner block closes the menu before the dialog opens, so the dialog is tested with no
        // menu beneath it.
        SaveMenu menu(10, 10, 100, 80, drawPanel);
        menu.addArea(new Text(20, 20, "Item", 255, doNothing));
        play("key Esc\n");
        EXPECT_EQ(menu.run(), -1);
        showMouseCursor();
        // The menu's right edge is at 100, so x = 300 is outside it whatever the pointer's row.
        mouseX = 300;
        play("wait 1\nclick\n");
        EXPECT_EQ(menu.run(), -1) << "a click outside cancels it too";
        hideMouseCursor();
        play("key Down Enter\n");
        // The menu's only area is a Text, which a plain window would skip; here Down highlights it
        // and Enter returns its id, 0.
        EXPECT_EQ(menu.run(), 0) << "a menu's labels take the highlight";
    }
    SaveWindow dialog(10, 10, 300, 200, paintNothing, drawPanel);
    dialog.addArea(okAt(20, 20));
    play("key Esc\n");
    EXPECT_THROW(dialog.run(), InputEnded);
}

TEST_F(RunLoopTest, WithoutNavigationEveryByteGoesToTheLastKey)
{
    Window window(0, 0, 400, 300, paintNothing, drawPanel);
    window.addArea(okAt(20, 20));
    disableKeyboardNavigation();
    play("key Up\n");
    dos::idle();
    EXPECT_EQ(window.poll(), -1);
    // DOS delivers Up as two bytes, 0 and then the scan code 0x48. With navigation off each is
    // stored in turn, so the second one remains.
    EXPECT_EQ(clearLastKey(), 0x48);
    // clearLastKey returns the stored key and also resets it, so a second read finds 0.
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(window.highlighted, nullptr);
    // The switch is global; left off, it would stop the highlight keys in later tests.
    enableKeyboardNavigation();
}

TEST_F(RunLoopTest, TypedCharactersReachTheFocusedFieldAndTheMaximumHoldsAfterTheRun)
{
    SaveWindow dialog(100, 100, 500, 300, paintNothing, drawPanel);
    int16_t value = 0;
    auto* field = new IntegerField(130, 160, "Scale", &value, 255, 10, 4);
    dialog.addArea(field);
    auto* ok = okAt(130, 250);
    dialog.addArea(ok);
    dialog.focusFirstField();
    // A click on the field gives it the focus without the highlight; then OK.
    play("text 77\nkey Tab Tab\nkey Enter\n");
    // The field starts highlighted and is the oldest area, so the first Tab wraps to OK, the
    // newest, and the second returns to the field.
    EXPECT_EQ(dialog.run(), field->id) << "Tab, Tab: OK, then the field again";
    // The first run ended the highlight. This restores only the typing focus, so the next Down
    // starts at the newest area, OK.
    focusField(field);
    play("text 99\nkey Down Enter\n");
    EXPECT_EQ(dialog.run(), ok->id);
    // The buffer reads 779, far above the maximum of 10, so the variable is cut to 10 while the
    // typed text stays as it was.
    EXPECT_EQ(value, 10) << "the variable is within the maximum when the run returns";
    EXPECT_STREQ(field->buffer, "779") << "4 cells: 3 characters and the cursor";
}

TEST_F(WindowTest, WindowsLeaveTheStackHoweverTheyAreDestroyed)
{
    auto* a = new Window(0, 0, 100, 100, paintNothing, drawPanel);
    auto* b = new Window(0, 0, 100, 100, paintNothing, drawPanel);
    auto* c = new SaveWindow(0, 0, 100, 100, paintNothing, drawPanel);
    // The SaveWindow starts a group of its own, so the two windows below it are not counted.
    EXPECT_EQ(windowStack.activeCount, 1);
    delete b; // out of order
    EXPECT_EQ(windowStack.windowAt(0), c);
    EXPECT_EQ(windowStack.windowAt(1), a);
    // b was in the inactive group beneath c, so removing it leaves the active count alone.
    EXPECT_EQ(windowStack.activeCount, 1);
    delete c;
    // The count is 1 again for another reason: a is now the whole active group, since b has
    // already gone.
    EXPECT_EQ(windowStack.activeCount, 1);
    EXPECT_EQ(windowStack.windowAt(0), a);
    delete a;
    EXPECT_EQ(windowStack.head, nullptr);
}

// The active group runs from the top of the stack down to the nearest dialog, pull-down or box,
// that one included, or to the bottom if there is none. In these cases focusIndex is activeCount -
// 1, or 0 for an empty stack. Example: W, S, W, E with E closed leaves W and S active, so 2 and 1.
struct StackCase {
    const char* name;
    // The last entry ends up on top of the stack, and pops remove from that end.
    std::vector<char> pushes; // W window, M menu, S save window, P pull-down, E error box
    int pops;
    int16_t activeCount;
    int16_t focusIndex;
};

TEST_F(WindowTest, TheStackDecidesWhichWindowsAreActive)
{
    const StackCase cases[] = {
        {"window over a dialog", {'S', 'W'}, 0, 2, 1},
        {"dialog over three windows", {'W', 'M', 'W', 'S'}, 0, 1, 0},
        {"the dialog closed again", {'W', 'M', 'W', 'S'}, 1, 3, 2},
        {"the last window closed", {'W'}, 1, 0, 0},
        {"a menu joins", {'M', 'W'}, 0, 2, 1},
        {"a pull-down is modal", {'W', 'M', 'P'}, 0, 1, 0},
        {"the pull-down closed", {'W', 'M', 'P'}, 1, 2, 1},
        {"a box bounds the group it leaves", {'W', 'S', 'W', 'E'}, 1, 2, 1},
    };
    play("key Enter\nkey Enter\n");
    for (const auto& c : cases) {
        std::vector<BasicWindow*> open;
        for (char kind : c.pushes) {
            switch (kind) {
            case 'W':
                open.push_back(new Window(0, 0, 50, 50, paintNothing, drawPanel));
                break;
            case 'M':
                open.push_back(new Menu(0, 0, 50, 50, drawPanel));
                break;
            case 'S':
                open.push_back(new SaveWindow(0, 0, 50, 50, paintNothing, drawPanel));
                break;
            case 'P':
                open.push_back(new SaveMenu(0, 0, 50, 50, drawPanel));
                break;
            case 'E':
                open.push_back(new ErrorBox(320, 240, "Oops", 255));
                break;
            }
        }
        for (int i = 0; i < c.pops; ++i) {
            delete open.back();
            open.pop_back();
        }
        EXPECT_EQ(windowStack.activeCount, c.activeCount) << c.name;
        EXPECT_EQ(windowStack.focusIndex, c.focusIndex) << c.name;
        // Closes the rest from the top down, so that the next case starts with an empty stack.
        while (!open.empty()) {
            delete open.back();
            open.pop_back();
        }
        EXPECT_EQ(windowStack.head, nullptr) << c.name;
    }
}

TEST_F(SavedAreaTest, ADialogPutsBackEveryPixelWithAndWithoutExpandedMemory)
{
    for (bool expanded : {true, false}) {
        // Must be set before the dialog is built, because the constructor chooses between expanded
        // memory and the heap.
        emsPresent = expanded;
        paintPattern();
        auto before = wholeScreen();
        int freeBefore = emm::manager()->unallocatedPages();
        {
            // Rows 90..159 cross the bank seam at row 102.
            SaveWindow dialog(100, 90, 500, 160, paintNothing, drawPanel);
            dialog.addArea(new Text(120, 100, "Hello", 255, doNothing));
            // Proves that the dialog really changed the screen; otherwise the comparison after it
            // closes would mean nothing.
            EXPECT_NE(screenDifference(wholeScreen(), before), "");
            // 400 pixels a row: 40 rows to a 16 KB page, 70 rows in 2 pages.
            EXPECT_EQ(freeBefore - emm::manager()->unallocatedPages(), expanded ? 2 : 0);
            EXPECT_EQ(dialog.pixels != nullptr, !expanded);
        }
        hideMouseCursor(); // window operations show the pointer
        EXPECT_EQ(screenDifference(wholeScreen(), before), "")
            << (expanded ? "expanded memory" : "heap");
        // A leaked page would not show in the pixels, so the page count is compared as well.
        EXPECT_EQ(emm::manager()->unallocatedPages(), freeBefore);
        // The clip rectangle must cover the whole screen again, or drawing after the dialog would
        // be cut off.
        EXPECT_EQ(clipLeft, 0);
        EXPECT_EQ(clipTop, 0);
        EXPECT_EQ(clipRight, screenWidth - 1);
        EXPECT_EQ(clipBottom, screenHeight - 1);
    }
}

TEST_F(SavedAreaTest, EveryAdapterFamilyGetsItsPixelsBack)
{
    struct Case {
        ChipType chip;
        int16_t mode;
    };
    const Case cases[] = {{CHIP_PARADISE, 0x5F}, {CHIP_ATI, 0x62},    {CHIP_TSENG4, 0x2E},
                          {CHIP_TRIDENT, 0x5D},  {CHIP_VIDEO7, 0x67}, {CHIP_CHIPS, 0x79},
                          {CHIP_OAK, 0x53},      {CHIP_VESA, 0x103}};
    for (const auto& c : cases) {
        // The window system is shut down before the card and mode change under it, and started
        // again only once the new mode is set.
        shutdownWindowSystem();
        pc::installVideoCard(c.chip);
        setGraphicsMode(c.chip, c.mode);
        initWindowSystem();
        for (bool expanded : {true, false}) {
            emsPresent = expanded;
            paintPattern();
            auto before = wholeScreen();
            {
                // Tall enough to cross several bank ends.
                SaveWindow dialog(37, 20, 601, 460, paintNothing, drawPanel);
                // The pointer is shown and moved while the dialog is open, so its own drawing must
                // not end up in the restored picture.
                showMouseCursor();
                host::mouseMotion(13, 7);
                tick();
            }
            hideMouseCursor();
            EXPECT_EQ(screenDifference(wholeScreen(), before), "")
                << "chip " << c.chip << (expanded ? ", expanded memory" : ", heap");
        }
    }
    // Returns to the VESA card and mode 0x101, so that later tests in this process do not inherit
    // the last card of the list.
    shutdownWindowSystem();
    pc::installVideoCard(CHIP_VESA);
    setGraphicsMode(CHIP_VESA, 0x101);
    initWindowSystem();
}

TEST_F(SavedAreaTest, TwoHundredRowsOfFourHundredPixelsTakeFivePages)
{
    int freeBefore = emm::manager()->unallocatedPages();
    SaveWindowBase saved(100, 100, 500, 300);
    // A 16384-byte page holds 40 whole rows of 400 bytes, with 384 bytes left over, and 200 / 40 =
    // 5.
    EXPECT_EQ(freeBefore - emm::manager()->unallocatedPages(), 5);
}

TEST_F(SavedAreaTest, TheStoreChosenAtConstructionIsTheOneRestoredFrom)
{
    paintPattern();
    auto before = wholeScreen();
    auto* saved = new SaveWindowBase(50, 50, 300, 200);
    // Overwrites the whole screen, so any matching pixel afterwards must come from the saved copy.
    fillRect(0, 0, 639, 479, 3);
    // The pixels are in expanded memory by now. A destructor that asked again would look for a
    // heap copy that was never made.
    emsPresent = 0; // the machine's answer changes meanwhile
    delete saved;
    emsPresent = 1;
    // Only the saved rectangle is compared, without its right and bottom edges; everything around
    // it still has colour 3.
    for (int y = 50; y < 200; ++y)
        for (int x = 50; x < 300; ++x)
            ASSERT_EQ(getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)),
                      before[static_cast<size_t>(y * 640 + x)])
                << x << "," << y;
}

TEST_F(SavedAreaTest, AWindowPartlyOffTheScreenSavesItsOnScreenPart)
{
    for (bool expanded : {true, false}) {
        emsPresent = expanded;
        paintPattern();
        auto before = wholeScreen();
        {
            // On a 640 by 480 screen 140 by 80 pixels of this window are visible, and 40 by 20 of
            // the next. Between them they cross all four screen edges.
            SaveWindow dialog(500, 400, 800, 600, paintNothing, drawPanel);
            SaveWindow corner(-50, -30, 40, 20, paintNothing, drawPanel);
        }
        hideMouseCursor(); // window operations show the pointer
        EXPECT_EQ(screenDifference(wholeScreen(), before), "")
            << (expanded ? "expanded memory" : "heap");
    }
}

TEST(SavedAreaDeath, RunningOutOfStoreOrMappingEndsTheProgramWithItsMessage)
{
    struct Case {
        const char* name;
        bool expanded;
        emm::EmsFunction refused;
        // GoogleTest matches this as a regular expression against the child's standard error,
        // hence the escaped full stops.
        const char* message;
    };
    const Case cases[] = {
        {"pages", true, emm::EmsFunction::Allocate,
         "ERROR: Out of Expanded memory while constructing SaveWindowBase\\. At least 1 page is "
         "needed\\.\n"},
        {"mapping", true, emm::EmsFunction::Map,
         "ERROR: Expanded memory page could not be mapped for a saved screen area"},
    };
    for (const auto& c : cases) {
        // The block runs in a child process, so its exit handler, memory set-up and video mode do
        // not reach other tests. If the constructor returned instead of ending the program, the
        // check would fail.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO); // the last line goes to standard output
                std::atexit(reportExitError);
                startEms(64);
                setGraphicsMode(CHIP_VESA, 0x101);
                emm::refuseNext(c.refused, 1);
                SaveWindowBase saved(0, 0, 100, 100);
            },
            ::testing::ExitedWithCode(255), c.message)
            << c.name;
    }
}

} // namespace
