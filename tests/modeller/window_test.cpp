// LUMO in its SDL2 window, driven by real key and mouse events: the window
// runs on the X server of xvfb-run and xdotool types and clicks
// (window_session.sh, window_edit_session.sh). Skipped where those tools
// are missing.

#include "lumo_session.h"
#include "platform/core/host_settings.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool onPath(const std::string& program)
{
    const std::string dirs = host::environment("PATH").value_or("/usr/bin:/bin");
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Each test runs a driver script of this folder on the X server of xvfb-run.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "import", "timeout", "script"})
            if (!onPath(tool))
                GTEST_SKIP() << tool << " is not installed";
    }
};

// Runs `script` in `session`'s folder; its exit status, or -1 when it did
// not end by itself.
int runDriver(const LumoSession& session, const std::string& script)
{
    const std::string driver = std::string(LUMO_SOURCE_DIR) + "/tests/modeller/" + script;
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(session.dir.c_str()) != 0)
            ::_exit(98);
        ::unsetenv("LUMO_SCRIPT");
        ::unsetenv("LUMO_DISPLAY");
        ::execlp("timeout", "timeout", "120", "xvfb-run", "-a", "-s", "-screen 0 800x600x24",
                 "bash", driver.c_str(), LUMO_PATH, static_cast<char*>(nullptr));
        ::_exit(97);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `script` on the sphere world in `session`: success when the driver
// and lumo both ended with status 0.
::testing::AssertionResult drive(const LumoSession& session, const std::string& script)
{
    session.write("WORLD.WLD", SPHERE_WORLD);
    int status = runDriver(session, script);
    if (status != 0)
        return ::testing::AssertionFailure() << script << " ended with " << status << "\n"
                                             << session.read("errors.txt");
    if (session.read("status.txt") != "0\n")
        return ::testing::AssertionFailure()
               << "lumo ended with " << session.read("status.txt") << session.read("errors.txt");
    return ::testing::AssertionSuccess();
}

TEST_F(Window, ThePersonAtTheWindowOpensTheFileMenuCompilesRendersAndQuits)
{
    LumoSession session("window");
    ASSERT_TRUE(drive(session, "window_session.sh"));
    EXPECT_EQ(session.read("output.txt"), "\nLumo v0.9 Ray Tracing Software.\n");

    // The File menu, opened with the mouse, under the menu bar.
    Screenshot menu;
    ASSERT_TRUE(menu.load(session.path("file_menu.png")));
    ASSERT_EQ(menu.width, 640);
    EXPECT_GT(menu.count(WHITE, 5, 28, 38, 78), 100);
    // The compiled wire frame.
    Screenshot compiled;
    ASSERT_TRUE(compiled.load(session.path("compiled.png")));
    EXPECT_EQ(menu.count(WHITE, 100, 60, 600, 400), 0);
    EXPECT_GT(compiled.count(WHITE, 100, 60, 600, 400), 500);
    // The render's preview in its window: the picture's 2 x 2 cells of the
    // red, green and blue ramps.
    Screenshot rendered;
    ASSERT_TRUE(rendered.load(session.path("rendered.png")));
    int cells = 0;
    for (int y = 180; y < 270; ++y)
        for (int x = 260; x < 380; ++x) {
            uint32_t c = rendered.at(x, y);
            int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
            cells += (r > 0) + (g > 0) + (b > 0) == 1;
        }
    EXPECT_GT(cells, 4000);

    PictureFile picture;
    ASSERT_TRUE(picture.load(session.path("xwin.bin")));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 48);
    EXPECT_EQ(picture.rows, 48);
    EXPECT_GT(picture.sample(32, 24, 0), 1000);
}

// While the editor has LUMO's terminal, the window shows one line that says
// so, lets the host pointer go and ignores keys; afterwards the main screen
// is back.
TEST_F(Window, WhileTheEditorRunsTheWindowSaysSoAndLetsThePointerGo)
{
    LumoSession session("window_edit");
    ASSERT_TRUE(drive(session, "window_edit_session.sh"));
    EXPECT_EQ(session.read("edited.txt"), "[./editor.sh]\n[WORLD.WLD]\n");

    Screenshot editing;
    ASSERT_TRUE(editing.load(session.path("editing.png")));
    ASSERT_EQ(editing.width, 640);
    // Nothing but the line, white on black, in the middle of the screen.
    int lit = 640 * 480 - editing.count(0x000000, 0, 0, 639, 479);
    EXPECT_EQ(editing.count(WHITE, 0, 0, 639, 479), lit) << "only white on black";
    int left, top, right, bottom;
    ASSERT_TRUE(editing.bounds(WHITE, 0, 0, 639, 479, left, top, right, bottom));
    EXPECT_LT(bottom - top, 16) << "one line";
    EXPECT_NEAR((top + bottom) / 2, 240, 8);
    EXPECT_NEAR((left + right) / 2, 320, 8);
    EXPECT_TRUE(editing.showsText("The editor runs in the terminal. LUMO goes on when it ends.", 0,
                                  0, 639, 479));

    // The pointer reached the corner of the screen, outside the window.
    EXPECT_NE(session.read("pointer.txt").find("X=5\nY=5\n"), std::string::npos)
        << session.read("pointer.txt");

    Screenshot after;
    ASSERT_TRUE(after.load(session.path("after.png")));
    EXPECT_EQ(after.at(2, 2), RED) << "the main screen is back";
    EXPECT_GT(after.count(WHITE, 5, 5, 300, 20), 50) << "with its menu bar";
    EXPECT_EQ(after.count(WHITE, 5, 28, 38, 78), 0)
        << "what was typed on the window while the editor ran was dropped: no File menu";
}

} // namespace
