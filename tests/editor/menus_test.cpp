// The menu bar: how the pop-downs are prepared, the Tabs title, the Insert
// and Word wrap toggles, Edit commands that check what they work on, the
// about box, Save options and help.

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "editor/help_window.h"
#include "editor_fixture.h"
#include "help_encoder.h"
#include "platform/terminal/keys.h"

namespace {

using MenuTest = EditorTest;

// Asks the menu bar itself, so the result shows what the prepare callbacks left behind. The
// fourteen commands here must be the same as those switched on in the test below: one missing here
// would not be compared at all.
std::set<int> activeCommands()
{
    std::set<int> active;
    for (int c : {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT,
                  ID_UNDO, ID_CUT, ID_COPY, ID_PASTE, ID_CLEAR, ID_DELETETEXT, ID_PARAGRAPH})
        if (isMenuCommandActive(&editorMainMenu, c))
            active.insert(c);
    return active;
}

// Frees the old text before copying, so text must be a real string and must not point into the
// clipboard itself. The copy comes from malloc because clipboardText is released with free. For
// "BOX" it takes 4 bytes, while clipboardLength is 3, without the closing null.
void setClipboard(const char* text)
{
    std::free(clipboardText);
    clipboardText = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(clipboardText, text);
    clipboardLength = static_cast<unsigned>(std::strlen(text));
}

// Calls the three prepare functions directly with each kind of window, null included, and compares
// the whole set of active commands. A command that is wrongly on fails the test just as one that
// is wrongly off.
TEST_F(MenuTest, PopDownsArePreparedForTheWindowThatHadTheFocus)
{
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("SPHERE 1 2 3"), 0);
    // Without MULTILINE this is a one-line field. It is an EDITBOX like the document, so the
    // callbacks must look further than the window class to tell them apart.
    KitWindow* field = createWindow(EDITBOX, nullptr, 1, 1, 1, 20, nullptr, app, nullptr, 0);
    KitWindow* reader = createWindow(EDITBOX, "Read only", 1, 1, 5, 20, nullptr, app, nullptr,
                                     MULTILINE | READONLY | HASBORDER);
    sendWindowMessage(reader, SETTEXT, reinterpret_cast<long>("read me"), 0);

    const std::set<int> file = {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT};
    // The first set is taken by value, so file and plain stay unchanged and can be the base of
    // several cases.
    const auto with = [](std::set<int> a, std::initializer_list<int> more) {
        a.insert(more);
        return a;
    };
    // A document with nothing marked, nothing to paste and nothing to undo.
    const std::set<int> plain = with(file, {ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT, ID_PARAGRAPH});
    struct Case {
        const char* what;
        KitWindow* focused;
        std::function<void()> setup;
        std::set<int> active;
    };
    const Case cases[] = {
        {"no window", nullptr, [] {}, {}},
        {"the application window", app, [] {}, {}},
        {"a one-line field", field, [] {}, {}},
        {"a document", doc, [] {}, plain},
        {"a document with a marked block", doc,
         [&] {
             // The end is exclusive: 0 to 6 marks "SPHERE" in "SPHERE 1 2 3".
             doc->markAnchor = 0;
             doc->markEnd = 6;
         },
         with(plain, {ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT})},
        {"a document and text on the clipboard", doc, [] { setClipboard("BOX"); },
         with(plain, {ID_PASTE})},
        {"a document with something to undo", doc,
         [&] {
             // The record is not applied here. It just makes the list non-empty, which is what
             // Undo depends on.
             doc->undoRecords.push_back({true, 0, "x", 1});
         },
         with(plain, {ID_UNDO})},
        {"a read-only box and text on the clipboard", reader, [] { setClipboard("BOX"); }, plain},
    };
    for (const Case& c : cases) {
        // Marks, undo records and the clipboard outlive a case, so each case starts from none of
        // them. The pointer is set to null after the free because setClipboard frees it again.
        clearTextBlock(doc);
        doc->undoRecords.clear();
        std::free(clipboardText);
        clipboardText = nullptr;
        clipboardLength = 0;
        c.setup();
        // Everything on first, so that each callback must switch off what does not apply.
        for (int cmd :
             {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT,
              ID_UNDO, ID_CUT, ID_COPY, ID_PASTE, ID_CLEAR, ID_DELETETEXT, ID_PARAGRAPH})
            activateMenuCommand(&editorMainMenu, cmd);
        // All three run for each case, because the expected set spans the File, Search and Edit
        // menus.
        prepareFileMenu(c.focused);
        prepareSearchMenu(c.focused);
        prepareEditMenu(c.focused);
        EXPECT_EQ(activeCommands(), c.active) << c.what;
    }
}

// The first run opens File with no document, so its 's' must not reach Save. After newDocument,
// opening and closing the same menu is enough to make Save active.
TEST_F(MenuTest, InactiveItemsStayInactiveOnTheScreenUntilADocumentHasTheFocus)
{
    ASSERT_TRUE(start());
    keys({ALT_F, 's', ESC});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Read/write/print files. Go to DOS"));
    EXPECT_TRUE(documents().empty()) << "Save with no document does nothing";
    EXPECT_FALSE(isMenuCommandActive(&editorMainMenu, ID_SAVE));
    newDocument(app);
    keys({ALT_F, ESC});
    ASSERT_TRUE(run());
    EXPECT_TRUE(isMenuCommandActive(&editorMainMenu, ID_SAVE));
}

TEST_F(MenuTest, TabsTitleShowsTheWidthChosenInItsCascade)
{
    // Must be set before start(), which builds the Tabs title from the configuration.
    editorConfiguration.tabWidth = 8;
    ASSERT_TRUE(start());
    EXPECT_EQ(*getMenuCommandTitle(&editorMainMenu, ID_TABS), "~Tabs (8)");
    KitWindow* doc = newDocument(app);
    struct Case {
        int key;
        int width;
    };
    // The widths go up and down and end at 4, the width that the screen check after the loop looks
    // for.
    for (const Case c : {Case{'4', 4}, Case{'2', 2}, Case{'6', 6}, Case{'8', 8}, Case{'4', 4}}) {
        keys({ALT_O, 't', c.key});
        ASSERT_TRUE(run());
        EXPECT_EQ(*getMenuCommandTitle(&editorMainMenu, ID_TABS),
                  "~Tabs (" + std::to_string(c.width) + ")");
        // The chosen width is held in the configuration and in kitTabWidth as well as in the
        // title. All of them must change together, and the focus must come back to the document
        // when the menu closes.
        EXPECT_EQ(editorConfiguration.tabWidth, c.width);
        EXPECT_EQ(kitTabWidth, c.width);
        EXPECT_EQ(focusedWindow, doc);
    }
    keys({ALT_O, ESC});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Tabs (4)"));
}

// Covers both directions: a toggle reaches the document that has the focus at once, and a window
// that gets the focus later picks up the current modes.
TEST_F(MenuTest, InsertAndWordWrapFollowTheirToggles)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(isMenuCommandChecked(&editorMainMenu, ID_INSERT));
    EXPECT_TRUE(isMenuCommandChecked(&editorMainMenu, ID_WRAP));
    KitWindow* doc = newDocument(app);
    EXPECT_TRUE(doc->insertMode);
    EXPECT_TRUE(doc->wordWrap);

    term.typeText("abc");
    // Home puts the cursor on the 'a' and Ins switches to overwriting, so the X replaces it: "abc"
    // becomes "Xbc". With insert mode still on it would be "Xabc".
    keys({HOME, INS});
    term.typeText("X");
    ASSERT_TRUE(run());
    EXPECT_EQ(editorConfiguration.insertMode, 0);
    EXPECT_FALSE(doc->insertMode);
    EXPECT_EQ(doc->text, "Xbc") << "overwrite";
    EXPECT_TRUE(term.cursor().block);

    keys({ALT_O, 'w'});
    ASSERT_TRUE(run());
    EXPECT_EQ(editorConfiguration.wordWrap, 0);
    EXPECT_FALSE(doc->wordWrap);

    // A window that takes the focus again takes the menu's modes.
    KitWindow* other = newDocument(app);
    EXPECT_FALSE(other->insertMode);
    EXPECT_FALSE(other->wordWrap);
    // Ins is pressed while the other window has the focus. The first document was left in
    // overwrite mode and must learn of the change from SETFOCUS.
    keys({INS});
    ASSERT_TRUE(run());
    sendWindowMessage(doc, SETFOCUS, 1);
    EXPECT_TRUE(doc->insertMode);
}

// Uses values that differ from what a plain start gives for Insert and Word wrap, so a file that
// was not read would show up in the check marks.
TEST_F(MenuTest, OptionsFromTheFileSetTheMenuAtStart)
{
    EditorConfiguration stored = builtInConfiguration();
    stored.insertMode = 0;
    stored.wordWrap = 0;
    stored.tabWidth = 6;
    const auto bytes = encodeConfiguration(stored);
    // Written before start(), which reads the file. Building the string from a range keeps any
    // zero bytes of the record.
    folder.write("program/LEditor.cfg", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(start());
    EXPECT_FALSE(isMenuCommandChecked(&editorMainMenu, ID_INSERT));
    EXPECT_FALSE(isMenuCommandChecked(&editorMainMenu, ID_WRAP));
    EXPECT_EQ(*getMenuCommandTitle(&editorMainMenu, ID_TABS), "~Tabs (6)");
    EXPECT_EQ(kitTabWidth, 6);
    EXPECT_FALSE(newDocument(app)->insertMode);
}

TEST_F(MenuTest, ScreenLinesComeFromTheTerminalOnlyWithoutAFile)
{
    // A height other than 25 tells the two sources apart: 43 can come from the terminal, 25
    // cannot.
    EditorTerminal tall{80, 43};
    useTerminal(&tall);
    ASSERT_TRUE(start());
    EXPECT_EQ(editorConfiguration.screenLines, 43);
    stopEditor();

    // The explicit length 11 keeps the null after "Version 18". With 220 more bytes the file has
    // 231, the size of a stored record, yet it is not accepted: the lines stay at 25 and the file
    // is gone after start().
    folder.write("program/LEditor.cfg", std::string("Version 18\0", 11) + std::string(220, 'x'));
    // Drops the 43 lines of the first run, so that the value checked next comes from the second
    // start.
    resetConfiguration();
    useTerminal(&tall);
    ASSERT_TRUE(start());
    EXPECT_EQ(editorConfiguration.screenLines, 25) << "a file was found";
    EXPECT_FALSE(folder.exists("program/LEditor.cfg"));
    stopEditor();
    // The terminal named tall is a local variable, so the fixture's own must be put back before
    // this function returns.
    useTerminal(&term);
}

TEST_F(MenuTest, EditCommandsDoNothingWithoutWhatTheyWorkOn)
{
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("SPHERE"), 0);
    // The commands go straight to the document, past the menu. An inactive item therefore gives no
    // protection, and each command must check for itself that there is a block, a clipboard text
    // or an undo record.
    for (int c : {ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT, ID_PASTE, ID_UNDO}) {
        sendWindowMessage(doc, COMMAND, c, 0);
        EXPECT_EQ(doc->text, "SPHERE") << c;
        EXPECT_EQ(clipboardText, nullptr) << c;
    }

    // With a block: Cut takes it away, Copy keeps it, Paste puts it back.
    doc->markAnchor = 0;
    // Marks characters 0 to 2, so Copy takes "SPH" and removes the mark. The next block, 3 to 6,
    // is "ERE"; Cut replaces the clipboard with it and leaves "SPH".
    doc->markEnd = 3;
    sendWindowMessage(doc, COMMAND, ID_COPY, 0);
    EXPECT_STREQ(clipboardText, "SPH");
    EXPECT_FALSE(isTextMarked(doc));
    EXPECT_EQ(doc->text, "SPHERE");
    doc->markAnchor = 3;
    doc->markEnd = 6;
    sendWindowMessage(doc, COMMAND, ID_CUT, 0);
    EXPECT_STREQ(clipboardText, "ERE");
    EXPECT_EQ(doc->text, "SPH");
    // Paste inserts at the cursor, so it is moved to the start first: "ERE" before "SPH" gives
    // "ERESPH".
    setEditCursor(doc, 0, 0);
    sendWindowMessage(doc, COMMAND, ID_PASTE, 0);
    EXPECT_EQ(doc->text, "ERESPH");
    EXPECT_TRUE(doc->textChanged);
}

TEST_F(MenuTest, AboutBoxShowsTheBannerAndVersion)
{
    ASSERT_TRUE(start());
    // Enter closes the box before run() returns, so the checks below search the screens recorded
    // while it was open.
    keys({ALT_H, 'a', ENTER});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("About Lumo Editor"));
    EXPECT_TRUE(term.sawOnScreen("Lumo Editor v1.0"));
    EXPECT_TRUE(term.sawOnScreen("\u2588\u2588\u2588\u2588\u2588  \u2588\u2588\u2588"))
        << "block letters";
    EXPECT_TRUE(term.sawOnScreen("\u2554\u2550\u2550")) << "the banner's frame";
    EXPECT_TRUE(term.sawOnScreen("------"));
}

TEST_F(MenuTest, SaveOptionsWritesTheRecordOrSaysWhyNot)
{
    ASSERT_TRUE(start());
    // Chooses a tab width of 2 first, so that the stored record holds a value this test has set
    // and byte 16 can be checked for it.
    keys({ALT_O, 't', '2', ALT_O, 's'});
    ASSERT_TRUE(run());
    const std::string stored = folder.read("program/LEditor.cfg");
    ASSERT_EQ(stored.size(), 231u);
    EXPECT_EQ(stored[16], 2);

    // No file can be created below a regular file, even by root, so the save fails here whatever
    // rights the test runs with. Enter closes the message.
    setEditorFileFolder(folder.file("program/LEditor.cfg")); // a folder that is a file
    keys({ALT_O, 's', ENTER});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Cannot save the options"));
}

TEST_F(MenuTest, HelpShowsTopicsAndFollowsTheirLinks)
{
    // The last two numbers of a topic are the positions of the previous and the next topic, or -1
    // for none. "EDITORDOC" at 1 leads on to 2, and "ID_OPEN" at 2 leads back to 1.
    const EncodedHelp help = HelpEncoder::encode({
        {"LEditor", "Lumo Editor", "The editor for world files.\n", -1, -1},
        {"EDITORDOC", "Documents", "Type the scene here.\n", -1, 2},
        {"ID_OPEN", "Opening files", "Open a world file.\n", 1, -1},
    });
    folder.write("program/LEditor.hlp", help.bytes);
    ASSERT_TRUE(start());
    newDocument(app);
    // F1 in a document opens "EDITORDOC", Alt+N goes on to "ID_OPEN", Alt+P comes back and Escape
    // closes the window.
    keys({F1, ALT_N, ALT_P, ESC});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Type the scene here."));
    EXPECT_TRUE(term.sawOnScreen("Documents"));
    EXPECT_TRUE(term.sawOnScreen("Open a world file."));
    EXPECT_TRUE(term.sawOnScreen("Opening files"));

    // F1 on a menu item asks for its command's topic.
    term.screensSeen.clear();
    // Down moves to the Open item, whose topic is "ID_OPEN". The recorded screens were cleared
    // first, because the same text was already shown in the first half. One Escape closes the
    // help, the other the menu.
    keys({ALT_F, DOWN_ARROW, F1, ESC, ESC});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Open a world file."));
}

TEST_F(MenuTest, ADamagedHelpFileMeansNoHelp)
{
    EncodedHelp help = HelpEncoder::encode({{"EDITORDOC", "", "Type.\n"}});
    // Overwrites the last four bytes of an otherwise good file with 1073741824, a number far
    // larger than the file itself.
    HelpEncoder::set32(help.bytes, help.bytes.size() - 4, 1u << 30);
    folder.write("program/LEditor.hlp", help.bytes);
    ASSERT_TRUE(start());
    newDocument(app);
    // The direct call must report failure with 0 and show no topic. F1 then takes the same failure
    // to the user as a message, which Enter closes.
    EXPECT_EQ(displayHelpTopic(focusedWindow, "EDITORDOC"), 0);
    keys({F1, ENTER});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("No help is available"));
}

} // namespace
