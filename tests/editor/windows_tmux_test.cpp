// End to end in tmux: the Open dialog's list of 12 world files scrolls with
// its bar, and windows and dialogs come back whole when the terminal is made
// small and then large again. The screens are kept in the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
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

std::vector<std::string> rowsOf(const std::string& screen)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < screen.size()) {
        const size_t end = std::min(screen.find('\n', start), screen.size());
        rows.push_back(screen.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

// The row of the screen that holds `text`, or an empty string.
std::string rowWith(const std::string& screen, const std::string& text)
{
    for (const std::string& row : rowsOf(screen))
        if (row.find(text) != std::string::npos)
            return row;
    return "";
}

// Looks again until `done` holds for the screen, for up to ten seconds.
template <class Test> bool waitUntil(TmuxSession& tmux, std::string& screen, Test done)
{
    for (int i = 0; i < 200; ++i) {
        screen = tmux.capture();
        if (done(screen))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The editor has drawn itself on a terminal of 10 x 3: the title, cut.
bool drawnTiny(const std::string& screen)
{
    const std::vector<std::string> rows = rowsOf(screen);
    return rows.size() >= 3 && rows[0] == "Lumo Edito" && rows[1].find("File") != std::string::npos;
}

// Makes the pane 10 x 3, then 80 x 25 again; true when the editor then
// shows `before` again. `screen` is what it shows at the end.
bool shrinkAndGrowBack(TmuxSession& tmux, const std::string& before, std::string& screen)
{
    if (!tmux.command("resize-window -x 10 -y 3") || !waitUntil(tmux, screen, drawnTiny) ||
        !tmux.command("resize-window -x 80 -y 25"))
        return false;
    return waitUntil(tmux, screen, [&](const std::string& s) { return s == before; });
}

std::string name(int i)
{
    return "W" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".WLD";
}

TEST(WindowsInTmux, TheOpenDialogScrollsThroughTwelveFiles)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    for (int i = 1; i <= 12; ++i)
        folder.write(name(i), "SPHERE 0 0 " + std::to_string(i) + " 1\r\n");
    TmuxSession tmux("leditor_lists_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH, 80, 25));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor("Lumo Editor", screen)) << screen;

    tmux.send("M-f o");
    ASSERT_TRUE(tmux.waitFor("W08.WLD", screen)) << screen;
    keep("e2e_open_twelve.txt", screen);
    EXPECT_EQ(screen.find("W09.WLD"), std::string::npos) << screen;
    // The Files list's bar: the up arrow beside the first entry, the down
    // arrow beside the last one shown, the thumb at the top of the track.
    EXPECT_NE(rowWith(screen, "W01.WLD").find("\u2191"), std::string::npos) << screen;
    EXPECT_NE(rowWith(screen, "W02.WLD").find("\u2588"), std::string::npos) << screen;
    EXPECT_NE(rowWith(screen, "W08.WLD").find("\u2193"), std::string::npos) << screen;

    tmux.send("Tab End");
    ASSERT_TRUE(tmux.waitFor("W12.WLD", screen)) << screen;
    keep("e2e_open_twelve_end.txt", screen);
    EXPECT_EQ(screen.find("W04.WLD"), std::string::npos) << "scrolled by four\n" << screen;
    EXPECT_NE(rowWith(screen, "W11.WLD").find("\u2588"), std::string::npos) << screen;
    tmux.send("Enter");
    ASSERT_TRUE(tmux.waitFor("\u2551SPHERE 0 0 12 1", screen)) << screen;
    EXPECT_NE(screen.find(" W12.WLD "), std::string::npos) << screen;

    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();
}

// Shrunk to 10 x 3 and grown back to 80 x 25, the editor shows what it
// showed before: the document window at its place and size, and an open
// dialog where it was, never over the menu bar.
TEST(WindowsInTmux, ShrinkingToTenByThreeAndGrowingBackRestoresTheWindows)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    folder.write("WORLD.WLD", "SPHERE 1 2 3\r\nBOX 0 0 0\r\n");
    TmuxSession tmux("leditor_fit_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(folder.path().string(), LEDITOR_PATH " WORLD.WLD", 80, 25));
    std::string before, screen;
    ASSERT_TRUE(tmux.waitFor("Line:   1  Column:  1", before)) << before;
    keep("e2e_fit_before.txt", before);

    EXPECT_TRUE(shrinkAndGrowBack(tmux, before, screen)) << "before:\n"
                                                         << before << "after:\n"
                                                         << screen;
    keep("e2e_fit_after.txt", screen);

    tmux.send("M-f o");
    ASSERT_TRUE(tmux.waitFor("Open File", before)) << before;
    keep("e2e_fit_dialog_before.txt", before);
    // Narrower than the dialog: it moves into the desktop and is cut there.
    ASSERT_TRUE(tmux.command("resize-window -x 50 -y 14"));
    ASSERT_TRUE(waitUntil(tmux, screen, [](const std::string& s) {
        const std::vector<std::string> rows = rowsOf(s);
        // Drawn at the new width: the application's frame ends the row.
        return rows.size() == 14 && cellsIn(rows[2]) == 50 &&
               rows[2].rfind("\u2502") == rows[2].size() - 3;
    })) << screen;
    keep("e2e_fit_dialog_small.txt", screen);
    const std::vector<std::string> small = rowsOf(screen);
    EXPECT_NE(small[1].find("File"), std::string::npos) << "the menu bar shows\n" << screen;
    EXPECT_NE(small[2].find("Open File"), std::string::npos) << "just below it\n" << screen;
    EXPECT_TRUE(shrinkAndGrowBack(tmux, before, screen)) << "before:\n"
                                                         << before << "after:\n"
                                                         << screen;
    keep("e2e_fit_dialog_after.txt", screen);

    tmux.send("Escape");
    ASSERT_TRUE(tmux.waitUntilGone("Open File", screen)) << screen;
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();
}

} // namespace
