// LUMO's File > New, then Edit, with the bundled editor in a real terminal
// (tmux): the new world's name opens an empty document in leditor, Save
// writes it, and LUMO compiles what was written.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "lumo_session.h"
#include "tests/support/tmux_session.h"

TEST(Edit, NewThenEditWritesTheNewWorldWithLeditor)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    LumoSession session("new_then_edit");
    ScriptBuilder script;
    script.setEditor(LEDITOR_PATH).newWorld("NEWW").fileMenu(3).park().shot("edited");
    script.compile().shot("compiled");
    script.quit();

    const std::string command = session.terminalRun(script);
    TmuxSession tmux("lumo_new_edit_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(session.path(""), command, 100, 30));

    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", screen, 20))
        << screen << session.read("lumo-err.txt");
    EXPECT_NE(screen.find("NEWW.WLD"), std::string::npos) << screen;
    tmux.send("'SPHERE 0, 0, 0, 1' Enter 'LIGHT 5, 5, -5, 1, 1, 1' Enter");
    ASSERT_TRUE(tmux.waitFor("Line:   3", screen)) << screen;
    tmux.send("M-f s");
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");

    ASSERT_TRUE(tmux.waitForEnd(30)) << tmux.capture();
    EXPECT_EQ(session.read("lumo-status.txt"), "0\n") << session.read("lumo-err.txt");
    EXPECT_EQ(session.read("NEWW.WLD"), "SPHERE 0, 0, 0, 1\r\nLIGHT 5, 5, -5, 1, 1, 1\r\n");
    // The compile read the new world: the status panel's counts changed.
    EXPECT_GT(session.shot("edited").differences(session.shot("compiled"), 0, 421, 639, 479), 0);
}
