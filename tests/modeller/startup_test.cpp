// Start-up, the main screen and the ways the program ends.

#include "lumo_session.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/host_settings.h"
#include "tests/support/child_process.h"

namespace {

TEST(Startup, TheMainScreenShowsTheMenuBarAnEmptyPreviewAndTheStatusPanel)
{
    LumoSession session("startup");
    LumoRun run = session.run(ScriptBuilder().park().shot("main").quit());
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "\nLumo v0.9 Ray Tracing Software.\n");
    // Nothing was compiled, so nothing was written.
    EXPECT_EQ(session.files(), std::vector<std::string>{"session.script"});

    Screenshot s = session.shot("main");
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 480);
    // The three frames: the red bevel 2 pixels inside each window.
    EXPECT_EQ(s.at(2, 2), RED);   // menu bar
    EXPECT_EQ(s.at(2, 26), RED);  // preview window
    EXPECT_EQ(s.at(2, 428), RED); // status window
    EXPECT_EQ(s.at(320, 2), RED);
    // The five menu bar labels in white, left to right from x = 8.
    int labels = s.count(WHITE, 5, 5, 300, 18);
    EXPECT_GT(labels, 100);
    EXPECT_EQ(s.count(WHITE, 240, 5, 630, 18), 0) << "nothing right of Render";
    // An empty preview.
    EXPECT_EQ(s.count(WHITE, area::PREVIEW_LEFT, area::PREVIEW_TOP, area::PREVIEW_RIGHT,
                      area::PREVIEW_BOTTOM),
              0);
    // The status panel: three white labels and three yellow values (the
    // world file name and the two counts of 0).
    EXPECT_GT(s.count(WHITE, 5, 434, 120, 462), 150);
    EXPECT_GT(s.count(YELLOW, 124, 434, 182, 441), 20) << "WORLD.WLD";
    EXPECT_GT(s.count(YELLOW, 190, 444, 210, 451), 5) << "the object count";
    EXPECT_GT(s.count(YELLOW, 190, 454, 210, 461), 5) << "the light count";
}

TEST(Startup, TheCountsOfTheLastCompileAreShown)
{
    LumoSession session("startup_counts");
    session.write("WORLD.WLD", SPHERE_WORLD);
    LumoRun run = session.run(ScriptBuilder().park().shot("before").compile().shot("after").quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot before = session.shot("before");
    Screenshot after = session.shot("after");
    // The object count 0 becomes 1 and the light count 0 becomes 1; the
    // world file name stays.
    EXPECT_EQ(before.differences(after, 124, 434, 182, 441), 0);
    EXPECT_GT(before.differences(after, 190, 444, 210, 451), 0);
    EXPECT_GT(before.differences(after, 190, 454, 210, 461), 0);
}

TEST(Startup, TheUsageTextAndUnsupportedModesEndWithStatusZeroBeforeTheScreen)
{
    LumoSession session("startup_usage");
    struct Case {
        std::vector<std::string> arguments;
        std::string lastLine;
    } cases[] = {
        {{"-h"}, "\tVESA\t VESA standard v1.2 bios"},
        {{"vesa", "800", "x"}, "\tVESA\t VESA standard v1.2 bios"},
        {{"EVEREX", "800"}, "Try using VESA mode switch."},
        {{"VESA640H"}, "Try using VESA mode switch."},
        {{"vesa320h"}, "Try using VESA mode switch."},
    };
    for (const Case& c : cases) {
        LumoRun run = session.run(ScriptBuilder(), c.arguments);
        ASSERT_TRUE(run.exited) << c.arguments[0];
        EXPECT_EQ(run.status, 0) << c.arguments[0];
        EXPECT_EQ(run.lastLine(), c.lastLine) << c.arguments[0];
        EXPECT_FALSE(session.exists("shots/main.png"));
    }
}

TEST(Startup, ADriverAndModeFromTheCommandLineSetTheScreen)
{
    LumoSession session("startup_mode");
    LumoRun run = session.run(ScriptBuilder().shot("main").quit(), {"trident", "800"});
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot s = session.shot("main");
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.at(2, 600 - 52), RED) << "the status window along the bottom";
}

TEST(Startup, AFatalErrorEndsWithItsErrorLineInTextMode)
{
    LumoSession session("startup_fatal");
    session.write("WORLD.WLD", SPHERE_WORLD);
    // Without expanded memory the noise lattice of a render cannot be made.
    LumoRun run =
        session.run(ScriptBuilder().shot("main").menuBar(4), {}, {{"LUMO_EMS_PAGES", "0"}});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.lastLine(), "ERROR: Not enough Expanded memory to allocate noise array. At least "
                              "4 pages are needed.");
    EXPECT_EQ(run.output.rfind("ERROR: "), run.output.find("ERROR: ")) << "printed once";
    session.shot("main");
    EXPECT_EQ(session.files(), std::vector<std::string>({"WORLD.WLD", "session.script"}));
}

// The name of a display that no local X server serves: neither its socket
// nor its lock file is there.
std::string unservedDisplay()
{
    for (int n = 59; n < 999; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
    return ":59";
}

// A display that no X server serves, and a clean slate of the variables
// that choose one.
std::vector<std::string> unreachableDisplay(const std::string& display, const std::string& script)
{
    return {"-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u", "SDL_VIDEODRIVER",
            "DISPLAY=" + display,
            // SDL's own libraries keep memory until exit; that is not ours.
            "ASAN_OPTIONS=" + host::environment("ASAN_OPTIONS").value_or("") + ":detect_leaks=0",
            "LUMO_DISPLAY=window", "LUMO_SCRIPT=" + script, "sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
}

TEST(Startup, AWindowThatCannotOpenNamesTheDisplayAndTheWayToRunHeadless)
{
    LumoSession session("startup_no_display");
    const std::string display = unservedDisplay();
    // A TraceImage of one black pixel for OKULA.
    session.write("PICTURE.BIN", std::string("\1\0\1\0\0\0\0\0\0\0", 10));
    for (const char* program : {LUMO_PATH, OKULA_PATH}) {
        std::vector<std::string> args = unreachableDisplay(display, "");
        args.push_back(program);
        if (program == std::string(OKULA_PATH))
            args.push_back("PICTURE.BIN");
        ProgramOptions options;
        options.workingDir = session.dir;
        options.emptyInput = true;
        ChildResult result = runProgram("/usr/bin/env", args, options);
        const std::string name = program == std::string(LUMO_PATH) ? "lumo" : "okula";
        EXPECT_EQ(result.exitCode, 3) << result.output;
        EXPECT_NE(result.output.find(name + ": the display " + display + " could not be opened: "),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(name + ": to run without a display, set "
                                            "LUMO_DISPLAY=headless and an input script in "
                                            "LUMO_SCRIPT"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("XDG_RUNTIME_DIR"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("no input script is set"), std::string::npos) << result.output;
    }

    // With an input script the run plays it headless and says so.
    session.write("quit.script", ScriptBuilder().quit().text());
    std::vector<std::string> args = unreachableDisplay(display, session.path("quit.script"));
    args.push_back(LUMO_PATH);
    ProgramOptions options;
    options.workingDir = session.dir;
    options.emptyInput = true;
    ChildResult result = runProgram("/usr/bin/env", args, options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("lumo: the display " + display + " could not be opened: "),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("; running headless on the input script"), std::string::npos)
        << result.output;
}

TEST(Startup, TooFewExpandedMemoryPagesForThePreviewSayHowManyAreNeeded)
{
    LumoSession session("startup_few_pages");
    session.write("WORLD.WLD", SPHERE_WORLD);
    const std::string prefix = "ERROR: Not enough Extended memory. At least ";
    const std::string suffix = " pages are needed.";
    auto compileWith = [&](int pages) {
        return session.run(ScriptBuilder().park().compile().quit(), {},
                           {{"LUMO_EMS_PAGES", std::to_string(pages)}});
    };
    auto neededIn = [&](const LumoRun& run) {
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.status, 255);
        const std::string last = run.lastLine();
        if (!last.starts_with(prefix) || !last.ends_with(suffix)) {
            ADD_FAILURE() << last;
            return 0;
        }
        return std::stoi(last.substr(prefix.size(), last.size() - prefix.size() - suffix.size()));
    };
    // No manager at all: at least the preview's chunk of four pages.
    EXPECT_GE(neededIn(compileWith(0)), 4);
    // A manager too small for the compile's progress box and the chunk: the
    // count is the least that lets the preview have its pages, so one page
    // fewer fails the same way and that many get past it.
    const int needed = neededIn(compileWith(4));
    EXPECT_GT(needed, 4);
    EXPECT_EQ(neededIn(compileWith(needed - 1)), needed);
    EXPECT_EQ(compileWith(needed).output.find("Extended memory"), std::string::npos) << needed;
}

TEST(Startup, ARunWhoseScriptEndsIsEndedAtOnce)
{
    LumoSession session("startup_exhausted");
    LumoRun run = session.run(ScriptBuilder().wait(2));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.errors.find("exhausted"), std::string::npos);
}

} // namespace
