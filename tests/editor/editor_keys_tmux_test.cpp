// End to end in a real terminal (tmux): a file keeps its LF line ends, Up
// and Down keep the column, a new name on the command line is a document
// that Save writes, and Ctrl+F6 goes to the next document window.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/editor/editor_in_tmux.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

void keep(const std::string& name, const std::string& screen)
{
    std::ofstream(std::string(LUMO_BINARY_DIR) + "/tests/editor/" + name) << screen;
}

std::string sessionName(const char* what)
{
    return std::string("leditor_") + what + "_" + std::to_string(::getpid());
}

// The editor reads the next key only when a save is done: the File menu
// opening shows that everything before it has been handled.
void waitUntilKeysAreHandled(TmuxSession& tmux)
{
    std::string screen;
    tmux.send("M-f");
    ASSERT_TRUE(tmux.waitFor("Printer setup", screen)) << screen;
    tmux.send("Escape");
    ASSERT_TRUE(tmux.waitUntilGone("Printer setup", screen)) << screen;
}

// Exit, answering No to saving each changed document (the keys wait in the
// terminal until each question reads its own).
void exitWithoutSaving(TmuxSession& tmux, int changed)
{
    std::string screen;
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    std::string answers = "y";
    for (int i = 0; i < changed; ++i)
        answers += " n";
    tmux.send(answers);
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();
}

TEST(LeditorKeysInTmux, AnLfFileEditedAndSavedKeepsItsLineEnds)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    const std::string original = "SPHERE 1 2 3\nBOX 0 0 0\nLIGHT 5 5 5\n";
    folder.write("LF.WLD", original);
    TmuxSession tmux(sessionName("lf"));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " LF.WLD", 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
    tmux.send("Down End");
    ASSERT_TRUE(tmux.waitFor("Line:   2  Column: 10", screen)) << screen;
    tmux.send("X");
    ASSERT_TRUE(tmux.waitFor("\u2551BOX 0 0 0X", screen)) << screen;
    tmux.send("M-f s");
    waitUntilKeysAreHandled(tmux);
    EXPECT_EQ(folder.read("LF.WLD"), "SPHERE 1 2 3\nBOX 0 0 0X\nLIGHT 5 5 5\n")
        << "the original and the typed X, byte for byte";
    keep("e2e_lf_saved.txt", tmux.capture());
    exitWithoutSaving(tmux, 0);
}

TEST(LeditorKeysInTmux, EndDownDownKeepsTheColumnAcrossAShortLine)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    folder.write("COLUMN.WLD", "line one is here\r\nshort\r\nline three is also long\r\n");
    TmuxSession tmux(sessionName("column"));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " COLUMN.WLD", 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
    tmux.send("End");
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column: 17", screen)) << screen;
    tmux.send("Down");
    ASSERT_TRUE(tmux.waitFor("Line:   2  Column:  6", screen)) << screen;
    tmux.send("Down");
    ASSERT_TRUE(tmux.waitFor("Line:   3  Column: 17", screen)) << screen;
    keep("e2e_column_kept.txt", screen);
    // Any other key forgets it.
    tmux.send("Up Left Down");
    ASSERT_TRUE(tmux.waitFor("Line:   3  Column:  5", screen)) << screen;
    exitWithoutSaving(tmux, 0);
}

TEST(LeditorKeysInTmux, ANewNameOnTheCommandLineIsADocumentThatSaveWrites)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TmuxSession tmux(sessionName("new"));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " NEW.WLD", 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
    EXPECT_NE(screen.find("NEW.WLD"), std::string::npos) << screen;
    EXPECT_FALSE(folder.exists("NEW.WLD"));
    tmux.send("'SPHERE 0 0 0 1' Enter 'LIGHT 2 2 2'");
    ASSERT_TRUE(tmux.waitFor("Line:   2  Column: 12", screen)) << screen;
    tmux.send("M-f s");
    waitUntilKeysAreHandled(tmux);
    screen = tmux.capture();
    EXPECT_EQ(screen.find("Save As"), std::string::npos) << "Save asks no name\n" << screen;
    keep("e2e_new_saved.txt", screen);
    EXPECT_EQ(folder.read("NEW.WLD"), "SPHERE 0 0 0 1\r\nLIGHT 2 2 2");
    exitWithoutSaving(tmux, 0);
}

TEST(LeditorKeysInTmux, CtrlF6MovesToTheNextDocumentWindow)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    folder.write("A.WLD", "ALPHA\r\n");
    folder.write("B.WLD", "BETA\r\n");
    folder.write("C.WLD", "GAMMA\r\n");
    TmuxSession tmux(sessionName("ctrlf6"));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " A.WLD B.WLD C.WLD", 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
    ASSERT_TRUE(tmux.waitFor("\u2551GAMMA", screen)) << screen;
    // C, opened last, has the keys; each Ctrl+F6 hands them on, round all.
    tmux.send("1");
    ASSERT_TRUE(tmux.waitFor("\u25511GAMMA", screen)) << screen;
    tmux.send("C-F6 2");
    ASSERT_TRUE(tmux.waitFor("\u25512ALPHA", screen)) << screen;
    tmux.send("C-F6 3");
    ASSERT_TRUE(tmux.waitFor("\u25513BETA", screen)) << screen;
    tmux.send("C-F6 4");
    ASSERT_TRUE(tmux.waitFor("\u255114GAMMA", screen)) << screen;
    keep("e2e_ctrl_f6.txt", screen);
    EXPECT_NE(screen.find("2ALPHA"), std::string::npos) << screen;
    EXPECT_NE(screen.find("3BETA"), std::string::npos) << screen;
    exitWithoutSaving(tmux, 3);
    EXPECT_EQ(folder.read("A.WLD"), "ALPHA\r\n");
}

} // namespace
