// End to end: the kit demo runs in a real terminal (tmux) and a person's
// keys reach it; the screen is read back with capture-pane. The captures
// are kept in the build folder to look at.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/tmux_session.h"

namespace {

class DemoInTmux : public ::testing::Test {
protected:
    TmuxSession tmux{"textkit_e2e_" + std::to_string(::getpid())};

    void SetUp() override
    {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(tmux.start(LUMO_BINARY_DIR, TEXTKIT_DEMO_PATH, 100, 30));
    }

    void send(const std::string& keys) { tmux.send(keys); }
    bool waitFor(const std::string& text, std::string& screen)
    {
        return tmux.waitFor(text, screen);
    }
    bool waitUntilGone(const std::string& text, std::string& screen)
    {
        return tmux.waitUntilGone(text, screen);
    }

    void keep(const std::string& name, const std::string& screen)
    {
        std::ofstream(std::string(LUMO_BINARY_DIR) + "/tests/textkit/" + name) << screen;
    }
};

TEST_F(DemoInTmux, MenuBarDocumentDialogAndMessageBox)
{
    std::string screen;
    ASSERT_TRUE(waitFor("NOTES1.TXT", screen)) << screen;
    EXPECT_NE(screen.find("File   Edit   Search   Options   Window   Help"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\u2554[\u25a0]"), std::string::npos) << "a framed document: " << screen;

    send("'SPHERE 1 2 3' Enter 'BOX 0 0 0'");
    // Wait for the last text typed: the column alone is reached twice.
    ASSERT_TRUE(waitFor("\u2551BOX 0 0 0", screen)) << screen;
    EXPECT_NE(screen.find("\u2551SPHERE 1 2 3"), std::string::npos) << screen;
    ASSERT_TRUE(waitFor("Column: 10", screen)) << screen;
    keep("e2e_document.txt", screen);

    send("M-f");
    ASSERT_TRUE(waitFor("Exit   Alt+X", screen)) << screen;
    EXPECT_NE(screen.find("New documents, DOS shell, exit"), std::string::npos)
        << "the status bar: " << screen;
    keep("e2e_menu.txt", screen);
    send("Escape");
    ASSERT_TRUE(waitUntilGone("Exit   Alt+X", screen)) << screen;

    send("M-o s");
    ASSERT_TRUE(waitFor(" Settings ", screen)) << screen;
    EXPECT_NE(screen.find("Name:   Lumo"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Port:    Lpt1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ ] Beep"), std::string::npos) << screen;
    keep("e2e_dialog.txt", screen);
    send("M-b Escape");
    ASSERT_TRUE(waitUntilGone(" Settings ", screen)) << screen;

    send("M-h a");
    ASSERT_TRUE(waitFor("About the Kit Demo", screen)) << screen;
    EXPECT_NE(screen.find("Kit demo v1.0"), std::string::npos) << screen;
    keep("e2e_message_box.txt", screen);
    send("Enter");
    ASSERT_TRUE(waitUntilGone("About the Kit Demo", screen)) << screen;

    // The text is still there after the dialogs.
    EXPECT_NE(screen.find("\u2551BOX 0 0 0"), std::string::npos) << screen;
    send("M-x");
    ASSERT_TRUE(waitFor("Exit?", screen)) << screen;
    send("y");
    EXPECT_TRUE(tmux.waitForEnd()) << "the demo ended after Exit and Yes";
}

} // namespace
