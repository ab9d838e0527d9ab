// Message, question and error boxes, the momentary message, the watch, the
// slider box, the text window, the out-of-memory box and the file dialogs.

#include "kit_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using BoxesTest = KitTest;

// The keys are queued before the box opens, because the call itself returns the answer. Each case
// must use up its own keys: a key left over would answer the box of the next case. Focus starts on
// Yes, so Tab and Enter press No and expect false, while Right and then Left come back to Yes and
// expect true.
TEST_F(BoxesTest, QuestionBoxAnswersWithButtonsAndLetters)
{
    makeApplication();
    struct Case {
        std::initializer_list<int> keys;
        bool yes;
    };
    const Case cases[] = {
        {{ENTER}, true},
        {{ESC}, false},
        {{'y'}, true},
        {{'N'}, false},
        {{TAB, ENTER}, false},
        {{RIGHT_ARROW, LEFT_ARROW, ENTER}, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        keys(c.keys);
        EXPECT_EQ(showGenericMessageBox(app, nullptr, "Exit?", "  Yes   ", "   No   ", handleYesNoBoxMessage),
                  c.yes)
            << "case " << i;
        EXPECT_TRUE(term.scriptEmpty()) << "case " << i;
        ++i;
    }
}

TEST_F(BoxesTest, ErrorBoxShowsTitleTextAndButton)
{
    makeApplication();
    // With no key queued the call ends in InputExhausted while the box is still open, so the
    // checks below can read it from the screen. The newline in the text splits it over two rows,
    // which are looked for separately.
    EXPECT_THROW(showGenericMessageBox(app, "Error", "No such file as\nC:/missing.wld", "   OK   ", nullptr,
                                       handleErrorBoxMessage),
                 InputExhausted);
    const std::string s = term.screenText();
    EXPECT_TRUE(term.screenContains(" Error ")) << s;
    EXPECT_TRUE(term.screenContains("No such file as")) << s;
    EXPECT_TRUE(term.screenContains("C:/missing.wld")) << s;
    EXPECT_TRUE(term.screenContains("   OK   ")) << s;
    // The count is exact, so a box that beeps again on a repaint fails just like a silent one.
    EXPECT_EQ(term.beepCount, 1);
}

// In menu and dialog labels a tilde marks the hot key letter and is not shown. Message text can
// hold file names, so here every tilde must reach the screen.
TEST_F(BoxesTest, MessageTextKeepsTildesAsWritten)
{
    makeApplication();
    keys({ENTER});
    EXPECT_TRUE(showGenericMessageBox(app, nullptr, "Delete world~~~.tmp?", "  Yes   ", "   No   ",
                                      handleYesNoBoxMessage));
    EXPECT_TRUE(term.screenContains("Delete world~~~.tmp?")) << term.screenText();
}

// Neither box waits for a key: each call returns its window at once, and the box stays up until
// the test sends CLOSE_WINDOW. Whoever shows one has to keep the pointer and close it.
TEST_F(BoxesTest, MomentaryMessageAndWatchShowUntilClosed)
{
    makeApplication();
    KitWindow* doc = makeDocument("Doc");
    KitWindow* m = showMomentaryMessage("Saving the file");
    EXPECT_TRUE(term.screenContains("Saving the file"));
    EXPECT_EQ(focusedWindow, doc) << "a momentary box takes no focus";
    sendWindowMessage(m, CLOSE_WINDOW, 0, 0);
    KitWindow* watch = showWatchIcon();
    EXPECT_FALSE(term.screenContains("Saving the file"));
    EXPECT_TRUE(term.screenContains("Working"));
    sendWindowMessage(watch, CLOSE_WINDOW, 0, 0);
    EXPECT_FALSE(screen().find("Working") != std::string::npos);
}

// PAINT carries the percentage in p1, and its result tells the running job whether to go on: 1 for
// yes, 0 once the user has cancelled. The 0 has to last, because no key is queued for the paint at
// 70 and it must still answer 0 after the Esc taken at 60.
TEST_F(BoxesTest, SliderPaintAnswersZeroOnceTheUserCancels)
{
    makeApplication();
    KitWindow* slider = showSliderBox(20, "NOTES.WLD", "Printing");
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 10, 0), 1);
    EXPECT_TRUE(term.screenContains("10%")) << term.screenText();
    EXPECT_TRUE(term.screenContains("Printing"));
    EXPECT_TRUE(term.screenContains(" NOTES.WLD "));
    term.pushKey('x'); // other keys are ignored
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 50, 0), 1);
    // Esc is only queued here. The next PAINT picks it up, so a job notices a cancel only when it
    // paints again.
    term.pushKey(ESC);
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 60, 0), 0);
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 70, 0), 0) << "stays cancelled";
    sendWindowMessage(slider, CLOSE_WINDOW, 0, 0);
}

// The window is opened twice. The first script goes to the end of the text, tabs to the button and
// presses it, which shows that the window closes. The second stops after one PgDn, so that
// InputExhausted leaves the scrolled page on the screen.
TEST_F(BoxesTest, TextWindowScrollsAndCloses)
{
    makeApplication();
    std::string text;
    // Sixty lines are enough that one page down shows neither the first line nor the last.
    for (int i = 0; i < 60; ++i)
        text += "help line " + std::to_string(i) + "\n";
    keys({CTRL_END, TAB, ENTER});
    showTextWindow(app, "Help", text.c_str());
    EXPECT_TRUE(term.scriptEmpty());
    keys({PGDN});
    EXPECT_THROW(showTextWindow(app, "Help", text.c_str()), InputExhausted);
    EXPECT_TRUE(term.screenContains("help line 20")) << term.screenText();
    EXPECT_FALSE(term.screenContains("help line 0 "));
    EXPECT_FALSE(term.screenContains("help line 59"));
}

// Serves as the application's window procedure and turns File, New into a request that cannot be
// met. Control must not come back from allocateMemory, so the lines after it record a failure if
// they are reached. Everything else goes to the base class, which keeps the menus working.
int allocatingProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == COMMAND && p1 == ID_NEW) {
        // One byte over the kit's own limit makes the request fail whatever memory the machine
        // has.
        void* p = allocateMemory(MAX_ALLOCATION_BYTES + 1);
        freeMemory(p);
        ADD_FAILURE() << "allocation should have failed";
        return 1;
    }
    return baseClassProcedure(w, m, p1, p2);
}

TEST_F(BoxesTest, OutOfMemoryShowsTheBoxAndReturnsToTheLoop)
{
    makeApplication(allocatingProcedure);
    // Alt+F and n choose New, and Enter closes the out-of-memory box. The second Alt+F and Esc
    // open and close the menu again, which shows that the message loop still runs after the
    // failure.
    keys({ALT_F, 'n', ENTER, ALT_F, ESC});
    EXPECT_EQ(runScript(), 1);
    EXPECT_EQ(applicationWindow, app);
    // Small requests must still succeed after the refused one. p takes the result of
    // reallocateMemory, so the old pointer is not used again.
    void* p = allocateMemory(16);
    p = reallocateMemory(p, 32);
    freeMemory(p);
}

// Gives each test a folder of its own with two .wld files in different letter case, a text file
// and a subfolder with one more file. The dialogs work on the current directory, which belongs to
// the whole process, so SetUp moves into the folder and TearDown has to move back.
class FileDialogTest : public KitTest {
protected:
    std::filesystem::path folder;
    std::filesystem::path before;

    void SetUp() override
    {
        KitTest::SetUp();
        before = std::filesystem::current_path();
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Anything left there under the same id is removed before the files are made.
        folder = std::filesystem::temp_directory_path() / ("textkit_files_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Scenes");
        for (const char* name : {"b.wld", "A.WLD", "notes.txt"})
            std::ofstream(folder / name) << "x";
        std::ofstream(folder / "Scenes" / "deep.wld") << "x";
        std::filesystem::current_path(folder);
        makeApplication();
    }

    void TearDown() override
    {
        // Leave the folder before it is removed, or the process would be left with a current
        // directory that no longer exists.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(folder);
        KitTest::TearDown();
    }
};

// The dialogs open with "*.*" selected in the name field: what the user
// types replaces it.
TEST_F(FileDialogTest, ATypedNameReplacesThePatternAndEnterChoosesIt)
{
    // The newline is typed as Enter, which closes the dialog with the name.
    term.typeText("b.wld\n");
    std::string chosen;
    EXPECT_TRUE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "b.wld");
    // No file has this name, so Save As returns it without asking about a replacement.
    term.typeText("new.wld\n");
    EXPECT_TRUE(saveAsFileDialog("*.*", nullptr, chosen));
    EXPECT_EQ(chosen, "new.wld");
    EXPECT_TRUE(term.scriptEmpty());
}

TEST_F(FileDialogTest, ListsFilesAndDirectoriesAndReturnsTheChosenName)
{
    term.typeText("*.wld");
    keys({ENTER}); // the pattern narrows the list
    keys({TAB, DOWN_ARROW, ENTER}); // Files: A.WLD, b.wld -> b.wld
    std::string chosen;
    EXPECT_TRUE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "b.wld");
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

// A name with wildcards must list its matches and leave the dialog open, so every case needs an
// Esc to end it and expects false. Both dialogs run the same cases.
TEST_F(FileDialogTest, AWildcardNameListsTheMatchesInOpenAndSaveAs)
{
    struct Case {
        const char* typed;
        std::vector<const char*> shown, hidden;
    };
    // "*.WLD" has to find b.wld too, so letter case does not count. The second pattern matches
    // none of the files. The third lists another directory, whose path and file must then be on
    // the screen in place of the first folder's files.
    const Case cases[] = {
        {"*.WLD", {"A.WLD", "b.wld"}, {"notes.txt"}},
        {"WORLD.WLD*.*", {}, {"A.WLD", "b.wld", "notes.txt"}},
        {"Scenes/*.wld", {"deep.wld", "/Scenes"}, {"A.WLD", "b.wld"}},
    };
    for (const bool saving : {false, true}) {
        for (const Case& c : cases) {
            // Without this, back() could return a screen of an earlier case.
            term.screensSeen.clear();
            term.typeText(std::string(c.typed) + "\n");
            keys({ESC});
            std::string chosen = "unchanged";
            EXPECT_FALSE(saving ? saveAsFileDialog("*.*", nullptr, chosen)
                                : openFileDialog("*.*", chosen));
            EXPECT_EQ(chosen, "unchanged");
            // The screen the dialog showed after the name, waiting for Esc.
            ASSERT_FALSE(term.screensSeen.empty());
            const std::string& listed = term.screensSeen.back();
            for (const char* name : c.shown)
                EXPECT_NE(listed.find(name), std::string::npos)
                    << c.typed << " saving " << saving << "\n"
                    << listed;
            for (const char* name : c.hidden)
                EXPECT_EQ(listed.find(name), std::string::npos)
                    << c.typed << " saving " << saving << "\n"
                    << listed;
            // The third case was showing Scenes when Esc came. The next round types relative
            // patterns again and needs the first folder back.
            EXPECT_EQ(std::filesystem::current_path(), folder) << "cancel goes back";
        }
    }
}

TEST_F(FileDialogTest, ANameThatCannotBeSavedIsReportedAndTheDialogStays)
{
    // A named pipe exists in the folder but is not a regular file, which is what the second case
    // needs.
    ASSERT_EQ(::mkfifo((folder / "pipe.wld").c_str(), 0600), 0);
    struct Case {
        std::string name;
        const char* first;
        const char* second;
    };
    // The first name has 304 characters, more than the 255 that common file systems allow. The
    // last one names a directory that does not exist, and the message must quote just that part,
    // "nowhere/".
    const Case cases[] = {
        {std::string(300, 'n') + ".wld", "Cannot save", "File name too long"},
        {"pipe.wld", "Cannot save", "It is not a regular file"},
        {"nowhere/new.wld", "No such directory as", "nowhere/"},
    };
    for (const Case& c : cases) {
        term.screensSeen.clear();
        term.typeText(c.name + "\n");
        keys({ENTER});             // closes the error box
        term.typeText("ok.wld\n"); // the dialog is still there
        std::string chosen;
        EXPECT_TRUE(saveAsFileDialog("*.*", nullptr, chosen)) << c.name;
        EXPECT_EQ(chosen, "ok.wld") << c.name;
        // The error box is closed by the time the dialog returns, so its text is looked for among
        // the screens seen since the start of the case.
        EXPECT_TRUE(term.sawOnScreen(c.first)) << c.name;
        EXPECT_TRUE(term.sawOnScreen(c.second)) << c.name;
        EXPECT_TRUE(term.scriptEmpty()) << c.name;
    }
    // The dialog only returns a name. If it created ok.wld, the next case would be asked about
    // replacing it.
    EXPECT_FALSE(std::filesystem::exists(folder / "ok.wld")) << "the dialog writes nothing";
}

TEST_F(FileDialogTest, ChoosingADirectoryMovesThereAndStaysAfterOk)
{
    keys({TAB, TAB, DOWN_ARROW, ENTER}); // Directories: "..", "Scenes"
    // The focus is still in the directory list after the move, two fields past the name.
    keys({SHIFT_TAB, SHIFT_TAB});
    term.typeText("deep.wld\n");
    std::string chosen;
    EXPECT_TRUE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "deep.wld");
    // The returned name has no path, so it is right only together with the directory the dialog
    // moved to. That is why OK must keep the move.
    EXPECT_EQ(std::filesystem::current_path(), folder / "Scenes");
}

// Typing the name of a directory enters it and keeps the dialog open. Esc must then undo the move
// and leave the caller's string as it was.
TEST_F(FileDialogTest, CancelKeepsTheDirectory)
{
    term.typeText("Scenes\n");
    keys({ESC});
    std::string chosen = "unchanged";
    EXPECT_FALSE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile)
{
    term.typeText("a.wld\n");
    // The answer n goes back to the dialog instead of closing it, so an Esc is needed to end the
    // call with false.
    keys({'n', ESC});
    std::string chosen;
    EXPECT_FALSE(saveAsFileDialog("*.*", nullptr, chosen));
    term.typeText("a.wld\n");
    keys({'y'});
    EXPECT_TRUE(saveAsFileDialog("*.*", "old.wld", chosen));
    // The typed "a.wld" is matched to A.WLD without regard to case. Returning the name on disk
    // makes the caller write over that file, not create a second one beside it. The typed name
    // also wins over the "old.wld" passed in.
    EXPECT_EQ(chosen, "A.WLD") << "the existing file's own name";
    term.typeText("new.wld\n");
    EXPECT_TRUE(saveAsFileDialog("*.*", nullptr, chosen));
    EXPECT_EQ(chosen, "new.wld");
}

} // namespace
