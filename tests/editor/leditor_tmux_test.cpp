// End to end: leditor in a real terminal (tmux), driven by keys as a person
// types them; the screens are read back with capture-pane and kept in the
// build folder to look at.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/editor/editor_in_tmux.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

void keep(const std::string& name, const std::string& screen)
{
    std::ofstream(std::string(LUMO_BINARY_DIR) + "/tests/editor/" + name) << screen;
}

TEST(LeditorInTmux, EditsAWorldFileAndSavesItOnExit)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    folder.write("WORLD.WLD", "SPHERE 1 2 3\r\nBOX 0 0 0\r\n");
    TmuxSession tmux("leditor_e2e_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " WORLD.WLD", 100, 30));

    std::string screen;
    // The status line is painted last, once the document has the focus.
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
    EXPECT_NE(screen.find("WORLD.WLD"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Lumo Editor"), std::string::npos) << screen;
    EXPECT_NE(screen.find("File   Edit   Search   Options   Window   Help"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\u2551SPHERE 1 2 3"), std::string::npos) << screen;
    keep("e2e_opened.txt", screen);

    tmux.send("'LIGHT 5 5 5' Enter");
    ASSERT_TRUE(tmux.waitFor("Line:   2  Column:  1", screen)) << screen;
    EXPECT_NE(screen.find("\u2551LIGHT 5 5 5"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2551SPHERE 1 2 3"), std::string::npos) << screen;
    keep("e2e_typed.txt", screen);

    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    EXPECT_NE(screen.find("Yes"), std::string::npos) << screen;
    keep("e2e_exit.txt", screen);

    tmux.send("y");
    ASSERT_TRUE(tmux.waitFor("Text changed. Save it?", screen)) << screen;
    keep("e2e_save.txt", screen);

    tmux.send("y");
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();
    EXPECT_EQ(folder.read("WORLD.WLD"), "LIGHT 5 5 5\r\nSPHERE 1 2 3\r\nBOX 0 0 0\r\n");
}

// Leaving the editor gives the shell its screen back, at the size the pane
// was resized to while the editor ran: what the shell printed before, then
// what it printed after, and nothing of the editor, in the pane or in its
// scroll-back.
TEST(LeditorInTmux, GivesTheShellItsScreenBackAfterResizes)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    struct Step {
        const char* command;
        int columns; // of the editor's pane afterwards
    };
    struct Case {
        const char* name;
        std::vector<Step> before; // before the editor starts
        std::vector<Step> resizes;
    };
    const Case cases[] = {
        {"window", {}, {{"resize-window -x 60 -y 14", 60}, {"resize-window -x 100 -y 30", 100}}},
        {"pane",
         {{"split-window -d -h -l 40 'exec sleep 600'", 39}},
         {{"resize-pane -t 0 -x 30", 30}, {"resize-pane -t 0 -x 70", 70}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TmuxSession tmux("leditor_resize_" + std::string(c.name) + "_" +
                         std::to_string(::getpid()));
        // The editor starts at Enter, once the pane has its size.
        ASSERT_TRUE(tmux.start(folder.path().string(),
                               "sh -c \"seq 1 40; echo BEFORE; read go; " LEDITOR_PATH
                               "; echo AFTER; exec sleep 600\"",
                               80, 25));
        std::string screen;
        ASSERT_TRUE(tmux.waitFor("BEFORE", screen)) << screen;
        for (const Step& s : c.before)
            ASSERT_TRUE(tmux.command(s.command)) << s.command;
        tmux.send("Enter");
        ASSERT_TRUE(tmux.waitFor("Lumo Editor", screen)) << screen;
        for (const Step& s : c.resizes) {
            ASSERT_TRUE(tmux.command(s.command)) << s.command;
            ASSERT_TRUE(waitForLayout(tmux, s.columns, screen))
                << c.name << " " << s.command << "\n"
                << screen;
        }
        keep(std::string("e2e_resized_") + c.name + ".txt", screen);
        tmux.send("M-x");
        ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
        tmux.send("y");
        ASSERT_TRUE(tmux.waitFor("AFTER", screen)) << screen;
        keep(std::string("e2e_after_resize_") + c.name + ".txt", screen);
        EXPECT_FALSE(holdsEditorCharacters(screen)) << c.name << "\n" << screen;
        // The empty line is the Enter that started the editor.
        EXPECT_NE(screen.find("\nBEFORE\n\nAFTER\n"), std::string::npos)
            << c.name << ": AFTER follows BEFORE\n"
            << screen;
        const std::string all = tmux.capture(true);
        EXPECT_FALSE(holdsEditorCharacters(all)) << c.name << " scroll-back\n" << all;
        EXPECT_EQ(all.find("1\n2\n3\n"), 0u) << "the earlier output is kept\n" << all;
    }
}

// Asked to stop by a signal, the editor gives the shell its screen back as on
// a normal exit, says why it ended and ends with status 1.
TEST(LeditorInTmux, EndsCleanlyOnSigtermAndSighup)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    for (const char* signal : {"TERM", "HUP"}) {
        TempFolder folder;
        folder.write("WORLD.WLD", "SPHERE 1 2 3\r\n");
        // The inner shell becomes the editor and leaves its pid behind.
        folder.write("run.sh", "echo BEFORE\n"
                               "sh -c 'echo $$ >leditor.pid; exec " LEDITOR_PATH " WORLD.WLD'\n"
                               "echo AFTER:$?\n"
                               "exec sleep 600\n");
        TmuxSession tmux("leditor_signal_" + std::string(signal) + "_" +
                         std::to_string(::getpid()));
        ASSERT_TRUE(tmux.start(folder.path().string(), "sh run.sh", 80, 25));
        std::string screen;
        ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen)) << screen;
        EXPECT_TRUE(holdsEditorCharacters(screen)) << screen;
        const pid_t editor = std::stoi(folder.read("leditor.pid"));
        ASSERT_EQ(::kill(editor, std::string(signal) == "TERM" ? SIGTERM : SIGHUP), 0);
        ASSERT_TRUE(tmux.waitFor("AFTER:", screen)) << screen;
        keep(std::string("e2e_ended_by_SIG") + signal + ".txt", screen);
        EXPECT_FALSE(holdsEditorCharacters(screen)) << signal << "\n" << screen;
        EXPECT_EQ(
            screen.find("BEFORE\nleditor: ended by SIG" + std::string(signal) + "\nAFTER:1\n"), 0u)
            << screen;
        const std::string all = tmux.capture(true);
        EXPECT_FALSE(holdsEditorCharacters(all)) << signal << " scroll-back\n" << all;
        EXPECT_EQ(folder.read("WORLD.WLD"), "SPHERE 1 2 3\r\n");
    }
}

// Open and Save as in a real terminal: the name field starts with "*.*"
// selected, so a typed name replaces it; a wildcard lists what matches.
TEST(LeditorInTmux, OpenAndSaveAsTakeTypedNames)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    folder.write("WORLD.WLD", "SPHERE 1 2 3\r\n");
    folder.write("BOX.WLD", "BOX 0 0 0\r\n");
    folder.write("notes.txt", "notes\r\n");
    TmuxSession tmux("leditor_fields_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH, 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Lumo Editor", screen)) << screen;

    tmux.send("M-f o");
    ASSERT_TRUE(tmux.waitFor("notes.txt", screen)) << screen;
    EXPECT_NE(screen.find("Open File"), std::string::npos) << screen;
    tmux.send("WORLD.WLD Enter");
    ASSERT_TRUE(tmux.waitFor("\u2551SPHERE 1 2 3", screen)) << screen;
    EXPECT_NE(screen.find("WORLD.WLD"), std::string::npos) << screen;
    keep("e2e_open_typed.txt", screen);

    tmux.send("M-f a");
    ASSERT_TRUE(tmux.waitFor("Save As", screen)) << screen;
    ASSERT_TRUE(tmux.waitFor("notes.txt", screen)) << screen;
    tmux.send("'*.WLD' Enter");
    ASSERT_TRUE(tmux.waitUntilGone("notes.txt", screen)) << screen;
    EXPECT_NE(screen.find("BOX.WLD"), std::string::npos) << screen;
    keep("e2e_saveas_listed.txt", screen);
    tmux.send("NEW.WLD Enter");
    ASSERT_TRUE(tmux.waitUntilGone("Save As", screen)) << screen;
    ASSERT_TRUE(tmux.waitFor("NEW.WLD", screen)) << screen;
    // The title changes before the file is written; the editor takes the
    // next key only when the save is done.
    tmux.send("M-f");
    ASSERT_TRUE(tmux.waitFor("Printer setup", screen)) << screen;
    tmux.send("Escape");
    ASSERT_TRUE(tmux.waitUntilGone("Printer setup", screen)) << screen;
    EXPECT_EQ(folder.read("NEW.WLD"), "SPHERE 1 2 3\r\n");
    EXPECT_EQ(folder.read("WORLD.WLD"), "SPHERE 1 2 3\r\n");

    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();
}

} // namespace
