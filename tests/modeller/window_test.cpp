// LUMO in its SDL2 window, driven by real key and mouse events: the window
// runs on the X server of xvfb-run and xdotool types and clicks
// (window_session.sh). Skipped where those tools are missing.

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

TEST(Window, ThePersonAtTheWindowOpensTheFileMenuCompilesRendersAndQuits)
{
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "import", "timeout"})
        if (!onPath(tool))
            GTEST_SKIP() << tool << " is not installed";

    LumoSession session("window");
    session.write("WORLD.WLD", SPHERE_WORLD);
    const std::string driver = std::string(LUMO_SOURCE_DIR) + "/tests/modeller/window_session.sh";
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
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << session.read("errors.txt");
    EXPECT_EQ(session.read("status.txt"), "0\n") << session.read("errors.txt");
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

} // namespace
