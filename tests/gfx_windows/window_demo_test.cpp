// The window library test program, run headless by input scripts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "tests/support/child_process.h"

namespace {

const std::string shotDir = std::string(LUMO_BINARY_DIR) + "/tests/gfx_windows/shots";

// The settings reach the program through this process's environment and are removed after the run,
// so that a later test does not start with them. The result of mkdir is not looked at, because the
// directory may be there from an earlier run.
ChildResult runDemo(const std::string& script)
{
    ::mkdir(shotDir.c_str(), 0755);
    ::setenv("LUMO_SCRIPT", script.c_str(), 1);
    ::setenv("LUMO_DISPLAY", "headless", 1);
    ::setenv("LUMO_SCREENSHOT_DIR", shotDir.c_str(), 1);
    ChildResult result = runProgram(WINDOW_DEMO_PATH, {});
    ::unsetenv("LUMO_SCRIPT");
    ::unsetenv("LUMO_DISPLAY");
    ::unsetenv("LUMO_SCREENSHOT_DIR");
    return result;
}

bool isPng(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string head(8, '\0');
    // A missing file or one shorter than 8 bytes sets the stream's fail state, so the test of the
    // stream below turns it down before the signature counts.
    file.read(head.data(), 8);
    return file && head == "\x89PNG\r\n\x1a\n";
}

TEST(WindowDemo, AScriptedSessionDeliversTheTypedValuesAndItsScreenshots)
{
    ChildResult result =
        runDemo(std::string(LUMO_SOURCE_DIR) + "/tests/gfx_windows/window_demo.script");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The width field showed 4096; its maximum of 2048 is what arrives.
    EXPECT_EQ(result.output, "ok name=picture width=2048 dither=1\nquit\n");
    for (const char* shot : {"01_main_screen", "02_file_menu", "03_dialog_filled",
                             "04_pointer_on_ok", "05_dialog_closed", "06_error_box",
                             "07_error_closed", "08_file_menu_by_keyboard", "09_quit_highlighted"})
        EXPECT_TRUE(isPng(shotDir + "/" + shot + ".png")) << shot;
}

TEST(WindowDemo, AScriptThatRunsOutEndsTheRunAtOnce)
{
    // The script lies in the screenshot directory, which must exist before the file is written;
    // the mkdir in runDemo would come too late.
    std::string script = shotDir + "/short.script";
    ::mkdir(shotDir.c_str(), 0755);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // program starts. From the middle of the screen, 320,240, the move ends at 15,12 on the File
    // label. The script then runs out with the menu open, before anything is printed.
    std::ofstream(script) << "wait 1\nmove -305 -228\nwait 1\nclick\n";
    ChildResult result = runDemo(script);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "");
}

} // namespace
