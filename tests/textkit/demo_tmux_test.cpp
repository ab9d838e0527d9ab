// End to end: the kit demo runs in a real terminal (tmux) and a person's
// keys reach it; the screen is read back with capture-pane. The captures
// are kept in the build folder to look at.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

class DemoInTmux : public ::testing::Test {
protected:
    std::string socket = "textkit_e2e_" + std::to_string(::getpid());

    void SetUp() override
    {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        const std::string start = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -L " + socket +
                                  " -f /dev/null new-session -d -x 100 -y 30 '" TEXTKIT_DEMO_PATH "'";
        ASSERT_EQ(std::system(start.c_str()), 0);
    }

    void TearDown() override { std::system(("tmux -L " + socket + " kill-server >/dev/null 2>&1").c_str()); }

    std::string capture() { return run("tmux -L " + socket + " capture-pane -p 2>/dev/null"); }

    void send(const std::string& keys) { std::system(("tmux -L " + socket + " send-keys " + keys).c_str()); }

    // Waits (a real program in a real terminal) until the screen shows
    // `text`, or until it no longer does.
    bool waitUntil(const std::string& text, bool shown, std::string& screen)
    {
        for (int i = 0; i < 200; ++i) {
            screen = capture();
            if ((screen.find(text) != std::string::npos) == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool waitFor(const std::string& text, std::string& screen) { return waitUntil(text, true, screen); }
    bool waitUntilGone(const std::string& text, std::string& screen) { return waitUntil(text, false, screen); }

    void keep(const std::string& name, const std::string& screen)
    {
        std::ofstream(std::string(LUMO_BINARY_DIR) + "/tests/textkit/" + name) << screen;
    }
};

TEST_F(DemoInTmux, MenuBarDocumentDialogAndMessageBox)
{
    std::string screen;
    ASSERT_TRUE(waitFor("NOTES1.TXT", screen)) << screen;
    EXPECT_NE(screen.find("File   Edit   Search   Options   Window   Help"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2554[\u25a0]"), std::string::npos) << "a framed document: " << screen;

    send("'SPHERE 1 2 3' Enter 'BOX 0 0 0'");
    // Wait for the last text typed: the column alone is reached twice.
    ASSERT_TRUE(waitFor("\u2551BOX 0 0 0", screen)) << screen;
    EXPECT_NE(screen.find("\u2551SPHERE 1 2 3"), std::string::npos) << screen;
    ASSERT_TRUE(waitFor("Column: 10", screen)) << screen;
    keep("e2e_document.txt", screen);

    send("M-f");
    ASSERT_TRUE(waitFor("Exit   Alt+X", screen)) << screen;
    EXPECT_NE(screen.find("New documents, DOS shell, exit"), std::string::npos) << "the status bar: " << screen;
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
    for (int i = 0; i < 200 && std::system(("tmux -L " + socket + " has-session 2>/dev/null").c_str()) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(std::system(("tmux -L " + socket + " has-session 2>/dev/null").c_str()), 0)
        << "the demo ended after Exit and Yes";
}

} // namespace
