/*
 * Follows an input script from its text to its end: host::parseInputScript turns the lines into
 * steps or one error with its line number, the script source plays steps when the program waits,
 * and a wait with nothing left ends the run. In the ScriptTest cases the fixture's failure handler
 * throws InputEnded, so a test can catch the end and look at the state. The ScriptRun and NoInput
 * cases go without that handler and check the exit code and message of a child process instead.
 */
#include "input_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/input/script_source.h"

namespace {

class ScriptTest : public InputTest {
protected:
    // Installs the script as the input source.
    host::ScriptInputSource& play(const char* text)
    {
        auto parsed = host::parseInputScript(text);
        EXPECT_EQ(parsed.error, "") << text;
        auto owned = std::make_unique<host::ScriptInputSource>("test.script", parsed.steps);
        // Taken before ownership moves to the host, and good for as long as the script stays
        // installed. The fixture's source pointer belongs to the ManualSource replaced here, so
        // the script tests do not use it.
        auto& script = *owned;
        host::setInputSource(std::move(owned));
        host::resetInterrupts();
        return script;
    }

    std::string drainKeys()
    {
        std::string keys;
        // Asks for the count first because readKey on an empty queue would wait, and a wait plays
        // the next step of the script.
        while (host::queuedKeyBytes())
            keys += static_cast<char>(dos::readKey());
        return keys;
    }
};

TEST(ScriptParse, BadLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3", "line 1: unknown command \"jump\""},
        {"# fine\n\nkey Hyper", "line 3: unknown key \"Hyper\""},
        {"key", "line 1: key needs at least one key name"},
        {"key Ctrl+-", "line 1: unknown key \"Ctrl+-\""},
        {"key Meta+a", "line 1: unknown key \"Meta+a\""},
        {"text \"open", "line 1: a quoted text is not closed"},
        {"text a b", "line 1: text needs one text (in double quotes when it holds blanks)"},
        {"move 1", "line 1: move needs two whole numbers of host pixels, dx and dy"},
        {"move 1 x", "line 1: move needs two whole numbers of host pixels, dx and dy"},
        {"press middle", "line 1: press takes the button left or right (default left)"},
        {"wait -1", "line 1: wait needs a number of ticks from 0 to 1000000"},
        {"wait 2x", "line 1: wait needs a number of ticks from 0 to 1000000"},
        {"screenshot ../x.png", "line 1: screenshot needs one file name (without folders)"},
        {"mouse maybe", "line 1: mouse takes none or driver"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::parseInputScript(c.text).error, c.error) << c.text;
}

TEST(ScriptParse, AValidScriptGivesItsSteps)
{
    auto parsed = host::parseInputScript("key Shift+Tab Enter # two keys\r\n"
                                         "text \"a \\\"b\\\" c\"\n"
                                         "move -3 4\nclick right\nwait 5\nscreenshot shot\n");
    ASSERT_EQ(parsed.error, "");
    // One step for each line: the two keys of the first line share a step, and neither the comment
    // nor the carriage return adds anything.
    ASSERT_EQ(parsed.steps.size(), 6u);
    EXPECT_EQ(parsed.steps[0].keys.size(), 2u);
    EXPECT_TRUE(parsed.steps[0].keys[0].modifiers.shift);
    EXPECT_EQ(parsed.steps[1].text, "a \"b\" c");
    EXPECT_EQ(parsed.steps[2].a, -3);
    EXPECT_EQ(parsed.steps[2].b, 4);
    // The button is held as its number, 1 for right, the same numbering host::mouseButton uses.
    EXPECT_EQ(parsed.steps[3].a, 1);
    EXPECT_EQ(parsed.steps[4].a, 5);
    EXPECT_EQ(parsed.steps[5].text, "shot.png");
    EXPECT_EQ(parsed.steps[5].line, 6);
}

TEST_F(ScriptTest, EachWaitForInputGetsTheNextInputStep)
{
    play("text hi\nkey Down\nkey Shift+Tab\nkey Ctrl+C\n");
    dos::idle();
    EXPECT_EQ(drainKeys(), "hi");
    dos::idle();
    // The length is given because the string starts with a zero byte; without it the string would
    // be empty.
    EXPECT_EQ(drainKeys(), std::string("\0\x50", 2));
    dos::idle();
    EXPECT_EQ(dos::readKey(), 9) << "Shift+Tab is Tab";
    EXPECT_NE(dos::biosShiftState() & (host::SHIFT_LEFT | host::SHIFT_RIGHT), 0)
        << "with Shift down";
    // The Tab was the only byte queued, so this read waits and thereby plays the Ctrl+C step. That
    // key has its own modifiers, which is why Shift is up afterwards.
    EXPECT_EQ(dos::readKey(), 3);
    EXPECT_EQ(dos::biosShiftState() & host::SHIFT_LEFT, 0) << "Shift is up again";
}

TEST_F(ScriptTest, KeysOfOneStepComeOneAtATimeWithTheirOwnModifiers)
{
    play("key Tab Shift+Tab Tab\n");
    for (bool shifted : {false, true, false}) {
        // The three keys stand in one step but need three waits. The shift state is read apart
        // from the key, so with all three queued at once the program would see one state for all
        // of them.
        dos::idle();
        EXPECT_EQ(host::queuedKeyBytes(), 1u);
        EXPECT_EQ(dos::readKey(), 9);
        EXPECT_EQ((dos::biosShiftState() & host::SHIFT_LEFT) != 0, shifted);
    }
    EXPECT_THROW(dos::idle(), InputEnded);
}

TEST_F(ScriptTest, MouseStepsReachTheDriverAndTicksMoveTheClock)
{
    play("move 10 -2\npress\nrelease\nclick right\n");
    dos::MouseRegisters r{0x00};
    // Function 00h runs before any step is played, so the counters read below hold the script's
    // motion alone.
    dos::int33(r);
    long before = host::deliveredTicks();
    dos::idle();
    r = {0x0B};
    dos::int33(r);
    // The move of 10, -2 host pixels arrives doubled into mickeys, as 20 and -4.
    EXPECT_EQ(static_cast<int16_t>(r.cx), 20);
    EXPECT_EQ(static_cast<int16_t>(r.dx), -4);
    dos::idle();
    r = {0x03};
    dos::int33(r);
    EXPECT_EQ(r.bx, 1);
    dos::idle();
    r = {0x03};
    dos::int33(r);
    EXPECT_EQ(r.bx, 0);
    dos::idle();
    r = {0x05, 1};
    dos::int33(r);
    // The click pressed and released within one wait; the press count of button 1 still shows it.
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(host::deliveredTicks() - before, 4) << "one tick per wait for input";
}

TEST_F(ScriptTest, WaitLetsTicksPassWithoutInput)
{
    auto& script = play("wait 3\nkey a\n");
    long before = host::deliveredTicks();
    // "wait 3" uses up three waits without typing, and the key comes with the fourth, which makes
    // the 4 ticks counted below.
    for (int i = 0; i < 3; ++i) {
        dos::idle();
        EXPECT_EQ(host::queuedKeyBytes(), 0u) << "idle " << i;
    }
    dos::idle();
    EXPECT_EQ(dos::readKey(), 'a');
    EXPECT_EQ(host::deliveredTicks() - before, 4);
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptTest, ScreenshotsAreTakenWhenTheProgramWaitsAndDoNotCountAsInput)
{
    std::vector<std::string> shots;
    host::setScreenshotHook([&](const std::string& path) {
        shots.push_back(path);
        return true;
    });
    play("screenshot first\nkey x\nscreenshot second.png\n");
    dos::idle();
    // One wait took the screenshot and went on to type x, since a screenshot does not use up the
    // wait. The name "first" gained both a folder and the .png ending.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(shots[0].find("/first.png"), std::string::npos);
    EXPECT_EQ(dos::readKey(), 'x');
    EXPECT_THROW(dos::idle(), InputEnded) << "the last screenshot, then nothing is left";
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(ScriptTest, AFailedScreenshotEndsTheRun)
{
    play("screenshot nowhere\n");
    try {
        // SetUp left no screenshot hook, so the step fails, and the handler turns the failure into
        // an exception that names the script line.
        dos::idle();
        FAIL() << "the run went on";
    } catch (const InputEnded& e) {
        EXPECT_NE(std::string(e.what()).find("line 1: cannot write the screenshot"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ScriptTest, AnExhaustedScriptEndsAWaitingReadAtOnce)
{
    play("key a\n");
    EXPECT_EQ(dos::readKey(), 'a');
    try {
        dos::readKey();
        FAIL() << "readKey returned without a key";
    } catch (const InputEnded& e) {
        EXPECT_EQ(std::string(e.what()),
                  "input script test.script is exhausted and the program waits for input");
    }
}

TEST_F(ScriptTest, MouseNoneOnTheFirstLineRemovesTheDriverBeforeTheProgramStarts)
{
    play("mouse none\nkey a\n");
    // No wait comes before this call, so the driver must already be gone once the script is
    // installed.
    dos::MouseRegisters r{0x00};
    dos::int33(r);
    EXPECT_EQ(r.ax, 0);
    // The driver switch is global, so it is put back for tests that run later in the same process.
    host::setMouseDriverInstalled(true);
}

TEST(ScriptRun, AnExhaustedScriptEndsTheProcessWithAClearMessage)
{
    std::string path = std::string(LUMO_BINARY_DIR) + "/tests/platform_input/exhausted.script";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the child process reads it.
    std::ofstream(path) << "key a\n";
    // The first read takes the a and the second finds the script at its end. All of it happens in
    // a child process, so the installed source does not stay behind in this one.
    EXPECT_EXIT(
        {
            host::setInputSource(host::loadScriptInputSource(path));
            dos::readKey();
            dos::readKey();
        },
        ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED),
        "is exhausted and the program waits for input");
}

TEST(ScriptRun, AnInvalidScriptEndsTheRunBeforeItStarts)
{
    std::string path = std::string(LUMO_BINARY_DIR) + "/tests/platform_input/bad.script";
    std::ofstream(path) << "key a\nfly\n";
    // The loader parses the whole file and ends the process itself, so the valid first line is not
    // played.
    EXPECT_EXIT(host::loadScriptInputSource(path),
                ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED), "line 2: unknown command");
    EXPECT_EXIT(host::loadScriptInputSource(path + ".missing"),
                ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED), "cannot read the input script");
}

TEST(ScriptRun, AScriptThatCannotBeReadIsRefusedWithItsNameAndTheReason)
{
    std::string folder = std::string(LUMO_BINARY_DIR) + "/tests/platform_input/script-folder";
    ::mkdir(folder.c_str(), 0755);
    // The folder may be there from an earlier run; the result of mkdir is ignored for that reason.
    EXPECT_EXIT(host::loadScriptInputSource(folder),
                ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED),
                "cannot read the input script .*script-folder: it is a folder");

    // Permissions do not hold for root.
    if (::geteuid() == 0)
        return;
    // The mode is put back at the end, as a file left with mode 0 could not be written again by
    // the next run.
    std::string locked = std::string(LUMO_BINARY_DIR) + "/tests/platform_input/locked.script";
    std::ofstream(locked) << "key a\n";
    ::chmod(locked.c_str(), 0);
    EXPECT_EXIT(host::loadScriptInputSource(locked),
                ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED),
                "cannot read the input script .*locked.script: Permission denied");
    ::chmod(locked.c_str(), 0644);
}

TEST(NoInput, AHeadlessRunWithoutAScriptEndsAtItsFirstWait)
{
    EXPECT_EXIT(
        {
            host::setInputSource(host::makeNoInputSource());
            dos::readKey();
        },
        ::testing::ExitedWithCode(host::EXIT_INPUT_FAILED), "no input script is set");
}

} // namespace
