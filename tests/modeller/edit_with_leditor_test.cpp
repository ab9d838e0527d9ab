// LUMO's Edit command with the bundled editor: LUMO runs headless under its
// script inside a real terminal (tmux), hands the terminal to leditor, which
// is driven with keys, and takes the screen back when it ends.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "lumo_session.h"
#include "tests/editor/editor_in_tmux.h"
#include "tests/support/tmux_session.h"

TEST(Edit, LeditorEditsTheWorldFileAndLumoCarriesOn)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    LumoSession session("edit_with_leditor");
    session.write("WORLD.WLD", "SPHERE 0, 0, 0, 1\r\n");
    ScriptBuilder script;
    script.setEditor(LEDITOR_PATH).park().compile().shot("compiled").fileMenu(3).park();
    script.compile().shot("recompiled");
    script.quit();

    // The terminal is LUMO's, and so the editor's while it runs.
    const std::string command = session.terminalRun(script);
    TmuxSession tmux("lumo_leditor_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(session.path(""), command, 100, 30));

    std::string screen;
    ASSERT_TRUE(tmux.waitFor("WORLD.WLD", screen, 20)) << screen << session.read("lumo-err.txt");
    ASSERT_TRUE(tmux.waitFor("SPHERE 0, 0, 0, 1", screen)) << screen;
    tmux.send("'LIGHT 5, 5, -5, 1, 1, 1' Enter");
    ASSERT_TRUE(tmux.waitFor("Line:   2", screen)) << screen;
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    ASSERT_TRUE(tmux.waitFor("Text changed. Save it?", screen)) << screen;
    tmux.send("y");

    ASSERT_TRUE(tmux.waitForEnd(30)) << tmux.capture();
    EXPECT_EQ(session.read("lumo-status.txt"), "0\n") << session.read("lumo-err.txt");
    EXPECT_EQ(session.read("WORLD.WLD"), "LIGHT 5, 5, -5, 1, 1, 1\r\nSPHERE 0, 0, 0, 1\r\n");
    // The second compile read the edited file: in the status panel only the
    // light count (0, then 1) differs.
    Screenshot compiled = session.shot("compiled");
    Screenshot recompiled = session.shot("recompiled");
    EXPECT_GT(compiled.differences(recompiled, 0, 421, 639, 479), 0);
    EXPECT_EQ(compiled.differences(recompiled, 0, 0, 639, 28), 0);
}

// The terminal resized twice while the editor runs: when the editor ends and
// LUMO carries on to its end, the shell's screen holds nothing of the editor.
TEST(Edit, LeditorResizedWhileItRunsLeavesNothingOnTheScreen)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    LumoSession session("edit_with_leditor_resized");
    session.write("WORLD.WLD", "SPHERE 0, 0, 0, 1\r\n");
    ScriptBuilder script;
    script.setEditor(LEDITOR_PATH).park().fileMenu(3).park();
    script.quit();
    session.write("session.script", script.text());

    const std::string command =
        "sh -c \"seq 1 40; echo BEFORE; LUMO_DISPLAY=headless LUMO_SCRIPT=session.script "
        "LUMO_SCREENSHOT_DIR=shots " LUMO_PATH " 2>lumo-err.txt; echo AFTER:\\$?; "
        "exec sleep 600\"";
    TmuxSession tmux("lumo_leditor_resized_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(session.path(""), command, 80, 25));

    std::string screen;
    ASSERT_TRUE(tmux.waitFor("SPHERE 0, 0, 0, 1", screen, 20))
        << screen << session.read("lumo-err.txt");
    const struct {
        int columns, rows;
    } sizes[] = {{60, 14}, {100, 30}};
    for (const auto& size : sizes) {
        ASSERT_TRUE(tmux.command("resize-window -x " + std::to_string(size.columns) + " -y " +
                                 std::to_string(size.rows)));
        ASSERT_TRUE(waitForLayout(tmux, size.columns, screen))
            << size.columns << "x" << size.rows << "\n"
            << screen;
    }
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    ASSERT_TRUE(tmux.waitFor("AFTER:", screen, 30)) << screen << session.read("lumo-err.txt");
    // What LUMO itself printed stays between the two.
    const size_t before = screen.find("\nBEFORE\n");
    ASSERT_NE(before, std::string::npos) << screen;
    EXPECT_NE(screen.find("\nAFTER:0\n", before), std::string::npos) << screen;
    EXPECT_FALSE(holdsEditorCharacters(screen)) << screen;
    const std::string all = tmux.capture(true);
    EXPECT_FALSE(holdsEditorCharacters(all)) << "scroll-back\n" << all;
    EXPECT_EQ(all.find("1\n2\n3\n"), 0u) << "the earlier output is kept\n" << all;
}
