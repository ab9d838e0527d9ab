// Message, question and error boxes, the momentary message, the watch, the
// slider box, the text window, the out-of-memory box and the file dialogs.

#include "kit_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using BoxesTest = KitTest;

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
    EXPECT_THROW(showGenericMessageBox(app, "Error", "No such file as\nC:/missing.wld", "   OK   ", nullptr,
                                       handleErrorBoxMessage),
                 InputExhausted);
    const std::string s = term.screenText();
    EXPECT_TRUE(term.screenContains(" Error ")) << s;
    EXPECT_TRUE(term.screenContains("No such file as")) << s;
    EXPECT_TRUE(term.screenContains("C:/missing.wld")) << s;
    EXPECT_TRUE(term.screenContains("   OK   ")) << s;
    EXPECT_EQ(term.beepCount, 1);
}

TEST_F(BoxesTest, MessageTextKeepsTildesAsWritten)
{
    makeApplication();
    keys({ENTER});
    EXPECT_TRUE(showGenericMessageBox(app, nullptr, "Delete world~~~.tmp?", "  Yes   ", "   No   ",
                                      handleYesNoBoxMessage));
    EXPECT_TRUE(term.screenContains("Delete world~~~.tmp?")) << term.screenText();
}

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
    term.pushKey(ESC);
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 60, 0), 0);
    EXPECT_EQ(sendWindowMessage(slider, PAINT, 70, 0), 0) << "stays cancelled";
    sendWindowMessage(slider, CLOSE_WINDOW, 0, 0);
}

TEST_F(BoxesTest, TextWindowScrollsAndCloses)
{
    makeApplication();
    std::string text;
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

int allocatingProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == COMMAND && p1 == ID_NEW) {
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
    keys({ALT_F, 'n', ENTER, ALT_F, ESC});
    EXPECT_EQ(runScript(), 1);
    EXPECT_EQ(applicationWindow, app);
    void* p = allocateMemory(16);
    p = reallocateMemory(p, 32);
    freeMemory(p);
}

class FileDialogTest : public KitTest {
protected:
    std::filesystem::path folder;
    std::filesystem::path before;

    void SetUp() override
    {
        KitTest::SetUp();
        before = std::filesystem::current_path();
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
        std::filesystem::current_path(before);
        std::filesystem::remove_all(folder);
        KitTest::TearDown();
    }
};

TEST_F(FileDialogTest, ListsFilesAndDirectoriesAndReturnsTheChosenName)
{
    keys({SHIFT_END});
    term.typeText("*.wld");
    keys({ENTER}); // the pattern narrows the list
    keys({TAB, DOWN_ARROW, ENTER}); // Files: A.WLD, b.wld -> b.wld
    std::string chosen;
    EXPECT_TRUE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "b.wld");
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(FileDialogTest, ChoosingADirectoryMovesThereAndStaysAfterOk)
{
    keys({TAB, TAB, DOWN_ARROW, ENTER}); // Directories: "..", "Scenes"
    keys({SHIFT_TAB, SHIFT_TAB, SHIFT_END});
    term.typeText("deep.wld\n");
    std::string chosen;
    EXPECT_TRUE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "deep.wld");
    EXPECT_EQ(std::filesystem::current_path(), folder / "Scenes");
}

TEST_F(FileDialogTest, CancelKeepsTheDirectory)
{
    keys({SHIFT_END});
    term.typeText("Scenes\n");
    keys({ESC});
    std::string chosen = "unchanged";
    EXPECT_FALSE(openFileDialog("*.*", chosen));
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile)
{
    keys({SHIFT_END});
    term.typeText("a.wld\n");
    keys({'n', ESC});
    std::string chosen;
    EXPECT_FALSE(saveAsFileDialog("*.*", nullptr, chosen));
    keys({SHIFT_END});
    term.typeText("a.wld\n");
    keys({'y'});
    EXPECT_TRUE(saveAsFileDialog("*.*", "old.wld", chosen));
    EXPECT_EQ(chosen, "A.WLD") << "the existing file's own name";
    keys({SHIFT_END});
    term.typeText("new.wld\n");
    EXPECT_TRUE(saveAsFileDialog("*.*", nullptr, chosen));
    EXPECT_EQ(chosen, "new.wld");
}

} // namespace
