// End to end: leditor edits the bundled sample world in a real terminal
// (tmux), with word wrap on and off. Most of its lines are wider than the
// document window; the saved file must differ from the original by exactly
// the typed edits, and LUMO must still compile it to the same scene.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/config_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

// The sample world as DOS text, which is what the editor writes.
std::vector<std::string> sampleLines()
{
    std::ifstream in(LUMO_SOURCE_DIR "/samples/WORLD.WLD", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string dosText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// One edit: find `found` (the first match after the cursor is on line
// `line`, counted from 1), then type `typed` just after it, or split the
// line there with Enter when `typed` is empty.
struct Edit {
    int line;
    const char* found;
    const char* typed;
};

// Five lines wider than the window typed into (inside comments, some on
// the rows a folded line continues on), one line split before its
// attribute block.
const Edit EDITS[] = {
    {2, "parameters", "!"}, {4, "farthest", "X"},     {16, "solid texture", "#"},
    {25, "bounding", "Q"},  {38, "expression", "="}, {69, "0.4, 0.1 ", ""},
};

std::string statusFor(int line, size_t column)
{
    char text[64];
    std::snprintf(text, sizeof text, "Line:%4d  Column: %2zu", line, column);
    return text;
}

void keep(const std::string& name, const std::string& screen)
{
    std::ofstream(std::string(LUMO_BINARY_DIR) + "/tests/editor/" + name) << screen;
}

// LUMO headless in `folder`: compile its WORLD.WLD, take a screenshot of
// the result, quit. Answers the exit status; the screenshot's bytes go to
// `picture`.
int compileWithLumo(const TempFolder& folder, std::string& picture)
{
    folder.write("compile.script", "wait 2\n"
                                   "move 310 230\n"
                                   "key Right Right\n"
                                   "key Enter\n"
                                   "wait 1\n"
                                   "key Enter\n"
                                   "wait 1\n"
                                   "screenshot compiled\n"
                                   "key Right\n"
                                   "key Enter\n"
                                   "wait 1\n"
                                   "key Up\n"
                                   "key Enter\n");
    std::filesystem::create_directories(folder.path() / "shots");
    ProgramOptions options;
    options.workingDir = folder.path().string();
    options.emptyInput = true;
    const ChildResult run = runProgram("/bin/sh",
                                       {"-c", "LUMO_DISPLAY=headless LUMO_SCRIPT=compile.script "
                                              "LUMO_SCREENSHOT_DIR=shots " LUMO_PATH
                                              " 2>lumo-errors.txt"},
                                       options);
    picture = folder.read("shots/compiled.png");
    return run.exited ? run.exitCode : -1;
}

class WordWrapInTmux : public ::testing::TestWithParam<bool> {};

TEST_P(WordWrapInTmux, SavedWorldDiffersOnlyByTheEditsAndCompiles)
{
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed";
    const bool wrap = GetParam();
    const std::string mode = wrap ? "wrap_on" : "wrap_off";
    const std::vector<std::string> original = sampleLines();
    ASSERT_GT(original.size(), 80u);

    // The editor runs from a folder of its own, with its options file there.
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "program");
    const std::string editor = folder.file("program/leditor");
    std::filesystem::copy_file(LEDITOR_PATH, editor);
    EditorConfiguration options = builtInConfiguration();
    options.wordWrap = wrap ? 1 : 0;
    const auto bytes = encodeConfiguration(options);
    folder.write("program/LEditor.cfg", std::string(bytes.begin(), bytes.end()));
    folder.write("WORLD.WLD", dosText(original));

    // The edits, applied to the lines as the file should come out.
    std::vector<std::string> expected = original;
    int added = 0;
    for (const Edit& e : EDITS) {
        const std::string& line = original[static_cast<size_t>(e.line - 1)];
        ASSERT_GT(line.size(), 58u) << "line " << e.line << " is wider than the window";
        const size_t at = line.find(e.found);
        ASSERT_NE(at, std::string::npos) << e.found;
        const size_t after = at + std::string(e.found).size();
        std::string& target = expected[static_cast<size_t>(e.line - 1 + added)];
        if (*e.typed) {
            target.insert(after, e.typed);
        } else {
            const std::string rest = target.substr(after);
            target.erase(after);
            expected.insert(expected.begin() + e.line + added, rest);
            ++added;
        }
    }

    TmuxSession tmux("leditor_wrap_" + mode + "_" + std::to_string(::getpid()));
    ASSERT_TRUE(tmux.start(folder.path().string(), editor + " WORLD.WLD", 100, 30));
    std::string screen;
    ASSERT_TRUE(tmux.waitFor(statusFor(1, 1), screen)) << screen;

    for (const Edit& e : EDITS) {
        const std::string& line = original[static_cast<size_t>(e.line - 1)];
        const size_t after = line.find(e.found) + std::string(e.found).size();
        tmux.send("M-s");
        ASSERT_TRUE(tmux.waitFor("Replace...", screen)) << screen;
        tmux.send("s");
        ASSERT_TRUE(tmux.waitFor("Search Text", screen)) << screen;
        // The field keeps the last search: empty it first.
        tmux.send("End");
        for (int i = 0; i < 20; ++i)
            tmux.send("BSpace");
        tmux.send("-l '" + std::string(e.found) + "'");
        tmux.send("Enter");
        // The status line counts in the text's lines, folded or not.
        ASSERT_TRUE(tmux.waitFor(statusFor(e.line, after + 1), screen)) << e.found << "\n" << screen;
        // Left and Right end the block the search marked, so that typing
        // does not replace it.
        tmux.send("Left Right");
        if (*e.typed) {
            tmux.send("-l '" + std::string(e.typed) + "'");
            ASSERT_TRUE(tmux.waitFor(statusFor(e.line, after + 2), screen)) << e.typed << "\n" << screen;
        } else {
            tmux.send("Enter");
            ASSERT_TRUE(tmux.waitFor(statusFor(e.line + 1, 1), screen)) << screen;
        }
        if (e.line == 2) {
            // "parameters" starts the second row of the folded line; without
            // word wrap the window has scrolled sideways instead.
            const bool folded = screen.find("\u2551parameters! whose") != std::string::npos;
            EXPECT_EQ(folded, wrap) << screen;
            if (!wrap) {
                EXPECT_NE(screen.find("definition with parameters! "), std::string::npos)
                    << screen;
            }
            keep("wrap_" + mode + "_edited.txt", screen);
        }
    }

    tmux.send("M-f");
    ASSERT_TRUE(tmux.waitFor("Printer setup", screen)) << screen;
    tmux.send("s");
    ASSERT_TRUE(tmux.waitUntilGone("Printer setup", screen)) << screen;
    tmux.send("M-x");
    ASSERT_TRUE(tmux.waitFor("Exit?", screen)) << screen;
    tmux.send("y");
    // Saved: no question about changed text.
    ASSERT_TRUE(tmux.waitForEnd()) << tmux.capture();

    const std::string saved = folder.read("WORLD.WLD");
    EXPECT_EQ(saved, dosText(expected));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'),
              static_cast<long>(original.size()) + 1);

    // LUMO compiles the edited world to the same scene as the original.
    std::string edited, reference;
    EXPECT_EQ(compileWithLumo(folder, edited), 0) << folder.read("lumo-errors.txt");
    TempFolder control;
    control.write("WORLD.WLD", dosText(original));
    ASSERT_EQ(compileWithLumo(control, reference), 0) << control.read("lumo-errors.txt");
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(edited == reference) << "the compiled scene differs from the original's";
}

INSTANTIATE_TEST_SUITE_P(, WordWrapInTmux, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WrapOn") : std::string("WrapOff");
                         });

} // namespace
