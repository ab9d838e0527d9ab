// End to end: leditor in a real terminal (tmux), driven by keys as a person
// types them; the screens are read back with capture-pane and kept in the
// build folder to look at.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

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
    EXPECT_NE(screen.find("File   Edit   Search   Options   Window   Help"), std::string::npos) << screen;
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

} // namespace
