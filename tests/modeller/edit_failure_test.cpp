// LUMO's Edit when the editor cannot run: each reason is shown in an error
// box over the rebuilt main screen, and LUMO goes on. These runs have no
// terminal (standard output is a pipe), as when LUMO is started from a
// desktop.

#include "lumo_session.h"

#include <filesystem>

namespace {

using area::PREVIEW_BOTTOM;
using area::PREVIEW_LEFT;
using area::PREVIEW_RIGHT;
using area::PREVIEW_TOP;

// The text of the error box in the middle of the screen: every white pixel
// between the top of its frame and its button.
::testing::AssertionResult boxSays(const Screenshot& s, const std::string& message)
{
    int left, top, right, bottom;
    if (!s.bounds(RED, 10, 150, 629, 330, left, top, right, bottom))
        return ::testing::AssertionFailure() << "no box";
    return s.showsText(message, left + 5, top + 5, right - 5, bottom - 45);
}

TEST(EditFailure, EachReasonIsShownInABoxAndLumoGoesOn)
{
    struct Case {
        const char* what;
        std::string editor;
        const char* message;
    };
    const Case cases[] = {
        {"leditor, which needs a terminal", LEDITOR_PATH, "No terminal to run editor in."},
        {"a script that fails", "./fails.sh", "No terminal to run editor in."},
        {"a missing program", "./nothing.exe", "Editor file not found."},
        {"a file that may not be run", "./plain.txt", "No permission to run editor."},
        {"a folder", "./folder", "No permission to run editor."},
        {"a file that is no program", "./garbage.exe", "Editor file is not a program."},
        {"a script whose interpreter is missing", "./orphan.sh", "Editor file is not a program."},
    };
    for (const Case& c : cases) {
        LumoSession session("edit_failure");
        namespace fs = std::filesystem;
        session.write("WORLD.WLD", SPHERE_WORLD);
        session.write("fails.sh", "#!/bin/sh\necho 'needs a terminal' >&2\nexit 1\n");
        session.write("plain.txt", "#!/bin/sh\n");
        session.write("garbage.exe", std::string("\x7f\x01\x02garbage\n", 11));
        session.write("orphan.sh", "#!/no/such/shell\n");
        for (const char* file : {"fails.sh", "garbage.exe", "orphan.sh"})
            fs::permissions(session.path(file), fs::perms::owner_all);
        fs::create_directory(session.path("folder"));
        LumoRun run = session.run(ScriptBuilder()
                                      .setEditor(c.editor)
                                      .park()
                                      .fileMenu(3)
                                      .shot("box")
                                      .keys("Enter")
                                      .park()
                                      .shot("after")
                                      .compile()
                                      .shot("compiled")
                                      .quit());
        EXPECT_EQ(run.status, 0) << c.what << "\n" << run.errors;
        EXPECT_TRUE(boxSays(session.shot("box"), c.message)) << c.what;
        // The box is gone, the preview stays empty until the compile.
        Screenshot after = session.shot("after");
        EXPECT_EQ(after.count(RED, 10, 150, 629, 330), 0) << c.what;
        EXPECT_EQ(after.count(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM), 0)
            << c.what;
        EXPECT_GT(session.shot("compiled")
                      .count(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM),
                  500)
            << c.what;
    }
}

// An editor that ends well without a terminal (one that opens a window of
// its own, say) is the user's business: no box.
TEST(EditFailure, AnEditorThatEndsWellWithoutATerminalGivesNoBox)
{
    LumoSession session("edit_no_terminal_ok");
    session.writeStandInEditor();
    session.write("WORLD.WLD", SPHERE_WORLD);
    LumoRun run = session.run(
        ScriptBuilder().setEditor("./editor.sh").fileMenu(3).park().shot("after").quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(session.read("editor-args.txt"), "[./editor.sh]\n[WORLD.WLD]\n");
    EXPECT_EQ(session.shot("after").count(RED, 10, 150, 629, 330), 0);
}

} // namespace
