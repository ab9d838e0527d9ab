// End to end: leditor in a real terminal (tmux), driven by keys as a person
// types them; the screens are read back with capture-pane and kept in the
// build folder to look at.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "temp_folder.h"

namespace {

// A tmux server of its own, with one window running a command.
class TmuxSession {
public:
    explicit TmuxSession(std::string name) : socket_(std::move(name)) {}
    ~TmuxSession() { tmux("kill-server >/dev/null 2>&1"); }

    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    bool start(const std::string& directory, const std::string& command, int columns, int rows)
    {
        return tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
                    std::to_string(rows) + " -c '" + directory + "' 'env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
                    command + "'") == 0;
    }
    void send(const std::string& keys) { tmux("send-keys " + keys); }
    bool running() { return tmux("has-session 2>/dev/null") == 0; }

    std::string capture()
    {
        std::string out;
        FILE* pipe = ::popen(("tmux -L " + socket_ + " capture-pane -p 2>/dev/null").c_str(), "r");
        if (!pipe)
            return out;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        ::pclose(pipe);
        return out;
    }

    // A real program answers in its own time: look again until the screen
    // shows `text` (or ten seconds have gone by).
    bool waitFor(const std::string& text, std::string& screen)
    {
        for (int i = 0; i < 200; ++i) {
            screen = capture();
            if (screen.find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool waitForEnd()
    {
        for (int i = 0; i < 200 && running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !running();
    }

private:
    int tmux(const std::string& arguments) { return std::system(("tmux -L " + socket_ + " " + arguments).c_str()); }

    std::string socket_;
};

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
    ASSERT_TRUE(tmux.waitFor("WORLD.WLD", screen)) << screen;
    EXPECT_NE(screen.find("Lumo Editor"), std::string::npos) << screen;
    EXPECT_NE(screen.find("File   Edit   Search   Options   Window   Help"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2551SPHERE 1 2 3"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Line:   1  Column:  1"), std::string::npos) << screen;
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
