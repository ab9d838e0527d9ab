// The window host with real programs: LUMO and OKULA in their SDL2 windows
// on an X server of their own, driven by xdotool (window_host.sh). Quick
// clicks all act, and a display that goes away, or a SIGTERM, ends the
// program at once with status 1 and a message. Skipped where the tools are
// missing. Also, without a window: a script that cannot be read is refused
// at start.

#include "platform/core/host_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool onPath(const std::string& program)
{
    std::stringstream dirs(host::environment("PATH").value_or("/usr/bin:/bin"));
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string missingTool()
{
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "timeout"})
        if (!onPath(tool))
            return tool;
    return "";
}

// The lines window_host.sh prints, run in `folder` with `args`.
std::vector<std::string> runDriver(const TempFolder& folder, const std::vector<std::string>& args)
{
    std::vector<std::string> words{
        "600", "bash", std::string(LUMO_SOURCE_DIR) + "/tests/platform_input/window_host.sh"};
    words.insert(words.end(), args.begin(), args.end());
    ProgramOptions options;
    options.workingDir = folder.path().string();
    options.emptyInput = true;
    ChildResult result = runProgram("/usr/bin/timeout", words, options);
    std::vector<std::string> lines;
    std::stringstream text(result.output);
    std::string line;
    while (std::getline(text, line))
        lines.push_back(line);
    return lines;
}

// A TraceImage of 160 x 120 pixels: a ramp of each channel.
std::string picture()
{
    const int width = 160, height = 120;
    std::string bytes = {char(width & 0xFF), char(width >> 8), char(height & 0xFF),
                         char(height >> 8)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int value : {x * 25, y * 34, (x + y) * 14})
                bytes += {char(value & 0xFF), char(value >> 8)};
    return bytes;
}

std::string sampleWorld()
{
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/samples/WORLD.WLD", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WindowHost, QuickClicksOnMenuTitlesAndOkButtonsAllAct)
{
    if (std::string tool = missingTool(); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    TempFolder folder("window_clicks");
    folder.write("WORLD.WLD",
                 "SPHERE 0, 0, 0, 0.25\r\nSPHERE 0.6, 0, 1, 0.2\r\nLIGHT 3, 3, -6, 1, 1, 1\r\n");
    std::vector<std::string> lines = runDriver(folder, {"clicks", LUMO_PATH});
    ASSERT_EQ(lines.size(), 21u) << folder.read("errors.txt");
    for (const std::string& line : lines)
        EXPECT_TRUE(line.ends_with(" acted")) << line;
}

TEST(WindowHost, ALostDisplayOrASigtermEndsTheProgramAtOnceWithStatusOne)
{
    if (std::string tool = missingTool(); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    TempFolder folder("window_lost");
    folder.write("WORLD.WLD", sampleWorld());
    folder.write("PICTURE.BIN", picture());
    std::vector<std::string> lines =
        runDriver(folder, {"lost-display", LUMO_PATH, OKULA_PATH, "20"});
    ASSERT_EQ(lines.size(), 20u);
    for (const std::string& line : lines) {
        // "run N STATE term|noterm status S ms T left L writing W temporary K
        // picture P message TEXT"
        std::stringstream words(line);
        std::string run, number, state, term, key, message;
        int status = -1, ms = -1, left = -1, writing = -1, temporaries = -1, pictureFile = -1;
        words >> run >> number >> state >> term >> key >> status >> key >> ms >> key >> left >>
            key >> writing >> key >> temporaries >> key >> pictureFile >> key;
        std::getline(words, message);
        EXPECT_EQ(status, 1) << line;
        EXPECT_LE(ms, 2000) << line;
        EXPECT_EQ(left, 0) << line;
        // A render ended halfway leaves neither its temporary file nor a
        // picture file behind.
        if (state == "rendering") {
            EXPECT_EQ(writing, 1) << "the render was under way: " << line;
        }
        EXPECT_EQ(temporaries, 0) << line;
        EXPECT_EQ(pictureFile, 0) << line;
        const char* program = state == "picture" ? "okula: " : "lumo: ";
        bool lost = message.find(std::string(program) + "lost the display :") != std::string::npos;
        bool ended = message.find(std::string(program) + "ended by SIGTERM") != std::string::npos;
        EXPECT_TRUE(lost || (term == "term" && ended)) << line;
    }
}

TEST(ProgramStart, AScriptThatIsAFolderIsRefusedAtStart)
{
    TempFolder folder("script_folder");
    std::filesystem::create_directory(folder.path() / "folder.script");
    for (const char* program : {LUMO_PATH, OKULA_PATH}) {
        ProgramOptions options;
        options.workingDir = folder.path().string();
        options.emptyInput = true;
        std::string script = folder.file("folder.script");
        ChildResult result =
            runProgram("/usr/bin/env",
                       {"-u", "DISPLAY", "LUMO_DISPLAY=headless", "LUMO_SCRIPT=" + script, "sh",
                        "-c", std::string("exec \"$0\" 2>&1"), program},
                       options);
        EXPECT_EQ(result.exitCode, 3) << program << ": " << result.output;
        EXPECT_NE(result.output.find("cannot read the input script " + script + ": it is a folder"),
                  std::string::npos)
            << program << ": " << result.output;
        EXPECT_EQ(result.output.find("exhausted"), std::string::npos) << result.output;
    }
}

} // namespace
