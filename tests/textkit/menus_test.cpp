// Menus: the bar and pop-downs, hot keys, accelerators, toggles, cascades,
// inactive items and the preparation callbacks.

#include "kit_fixture.h"

namespace {

using MenusTest = KitTest;

TEST_F(MenusTest, PopDownShowsItemsAcceleratorsAndStatusText)
{
    makeApplication();
    makeDocument("Doc");
    keys({ALT_E});
    // An open menu keeps asking for input, so the exception from the empty script ends the run
    // with the pop-down still on the screen, ready to be inspected.
    EXPECT_THROW(runScript(), InputExhausted) << "the menu waits for more keys";
    const std::string s = term.screenText();
    EXPECT_TRUE(term.screenContains("Cut")) << s;
    EXPECT_TRUE(term.screenContains("Shift+Del")) << s;
    EXPECT_TRUE(term.screenContains("Ctrl+Ins")) << s;
    EXPECT_TRUE(term.screenContains("Alt+BS")) << s;
    // Rows count from 0, so 24 is the bottom one of the 25.
    EXPECT_NE(term.rowText(24).find("Clipboard and text"), std::string::npos) << s;
    EXPECT_TRUE(isWindowOfClass(focusedWindow, POPDOWNMENU));
}

TEST_F(MenusTest, HotKeysArrowsAndEnterChooseItems)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    // F10 already leaves File open with New selected, which is why a single Down reaches Open.
    keys({F10, DOWN_ARROW, ENTER});              // File, Open...
    keys({ALT_F, RIGHT_ARROW, LEFT_ARROW, 'n'}); // over to Edit and back, New
    runScript();
    EXPECT_EQ(commandsReceived(doc, ID_OPEN), 1);
    EXPECT_EQ(commandsReceived(doc, ID_NEW), 1);
    keys({ALT_F, ESC});
    runScript();
    EXPECT_EQ(focusedWindow, doc);
    EXPECT_TRUE(app->statusText.empty());
}

TEST_F(MenusTest, ToggleItemsFlipTheirCheckFromMenuAndAccelerator)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    EXPECT_FALSE(isMenuCommandChecked(&menu, ID_INSERT));
    // The key alone must flip the check and still send the command to the document.
    keys({INS});
    runScript();
    EXPECT_TRUE(isMenuCommandChecked(&menu, ID_INSERT));
    EXPECT_EQ(commandsReceived(doc, ID_INSERT), 1);
    keys({ALT_O, 'i'});
    runScript();
    EXPECT_FALSE(isMenuCommandChecked(&menu, ID_INSERT));
    keys({ALT_O, 'w'});
    runScript();
    EXPECT_TRUE(isMenuCommandChecked(&menu, ID_WRAP));
    // Unlike choosing the item, these calls set a fixed state and do not depend on the one before.
    checkMenuCommand(&menu, ID_INSERT);
    EXPECT_TRUE(isMenuCommandChecked(&menu, ID_INSERT));
    uncheckMenuCommand(&menu, ID_INSERT);
    EXPECT_FALSE(isMenuCommandChecked(&menu, ID_INSERT));
}

TEST_F(MenusTest, CascadedItemOpensItsPopDown)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    // The t opens the cascade on its first item, 2 tab stops, and Down moves on to 4.
    keys({ALT_O, 't', DOWN_ARROW, ENTER});
    runScript();
    EXPECT_EQ(commandsReceived(doc, ID_TAB4), 1);
    EXPECT_EQ(commandsReceived(doc, ID_TABS), 0) << "a cascaded item sends no command";
}

TEST_F(MenusTest, MenuTitleChangesInPlace)
{
    makeApplication();
    // The pointer leads to the title stored in the menu table itself, so writing through it shows
    // the next time the menu is drawn. Replacing the blank after the bracket turns "~Tabs ( )"
    // into "~Tabs (4)".
    std::string* title = getMenuCommandTitle(&menu, ID_TABS);
    ASSERT_NE(title, nullptr);
    (*title)[title->find('(') + 1] = '4';
    keys({ALT_O});
    EXPECT_THROW(runScript(), InputExhausted);
    EXPECT_TRUE(term.screenContains("Tabs (4)")) << term.screenText();
    EXPECT_EQ(getMenuCommandTitle(&menu, 999), nullptr);
}

TEST_F(MenusTest, InactiveAcceleratorLeavesTheKeyToTheWindow)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc", nullptr);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("abc"), 0);
    keys({DEL}); // no block: Delete is inactive, the box deletes a character
    runScript();
    // The Edit menu's callback runs for an accelerator too, before the kit decides whether Delete
    // is active.
    EXPECT_EQ(preparedWith, doc) << "the callback gets the focused window";
    EXPECT_EQ(doc->text, "bc");
    // Shift+Right marks the b and leaves the cursor behind it. Del on the block gives "c"; taken
    // as a plain character delete it would have removed the c and left "b".
    keys({SHIFT_RIGHT, DEL}); // a block: Delete is active and removes it
    runScript();
    EXPECT_EQ(doc->text, "c");
    // Still active although the block is gone: the callback ran before the deletion and has not
    // run since.
    EXPECT_TRUE(isMenuCommandActive(&menu, ID_DELETETEXT));
}

TEST_F(MenusTest, InactiveItemCannotBeChosen)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    // Esc is needed because the refused choice leaves the menu open, and the script would
    // otherwise run out inside it.
    keys({ALT_E, 't', ESC}); // Cut is inactive: a beep, the menu stays open
    runScript();
    EXPECT_EQ(commandsReceived(doc, ID_CUT), 0);
    EXPECT_GE(term.beepCount, 1);
}

TEST_F(MenusTest, MouseOpensMenuAndChoosesItem)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    // Nothing has been dispatched yet, so the screen must be painted before the title can be
    // looked up on it.
    kit::updateScreen();
    const auto [row, col] = term.find("File");
    ASSERT_EQ(row, 1);
    // The lookup gives row then column, while a click takes column then row.
    term.pushClick(col, row);
    // The pop-down opens under its title: its first item is two rows down.
    term.pushClick(col + 2, row + 2); // New
    runScript();
    EXPECT_EQ(commandsReceived(doc, ID_NEW), 1);
}

} // namespace
