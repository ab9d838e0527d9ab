/*
 * Feeds argument lists to the command line interpreter and checks the outcome, the chip and the
 * mode, then the upper-casing and the usage text. A table holds one command line per row, and a
 * failed check prints that line as it would be typed.
 */
#include "modeller/command_line.h"

#include <gtest/gtest.h>

namespace {

// One command line and its expected result. The chip and mode count only when the outcome is Run;
// the other rows fill them with 0.
struct Case {
    std::vector<std::string> arguments;
    CommandLineOutcome outcome;
    int16_t chipType;
    int16_t mode;
};

std::string describe(const std::vector<std::string>& arguments)
{
    std::string text = "LUMO";
    for (const std::string& a : arguments)
        text += " " + a;
    return text;
}

} // namespace

TEST(CommandLine, ChoosesDriverAndMode)
{
    // With no arguments the result is chip 14 in mode 0x101. Driver and mode may come in either
    // order, and of two modes the later wins: 640 then 800 gives 0x103. A known driver without the
    // wanted mode is UnsupportedMode, while an unknown word is Usage, as is "vesa 640" given as a
    // single argument.
    const Case cases[] = {
        {{}, CommandLineOutcome::Run, 14, 0x101},
        {{"800"}, CommandLineOutcome::Run, 14, 0x103},
        {{"ati"}, CommandLineOutcome::Run, 3, 0x101},
        {{"TRIDENT", "1024"}, CommandLineOutcome::Run, 6, 0x62},
        {{"1024", "trident"}, CommandLineOutcome::Run, 6, 0x62},
        {{"640", "800"}, CommandLineOutcome::Run, 14, 0x103},
        {{"tseng4", "640"}, CommandLineOutcome::Run, 5, 0x2E},
        {{"VESA1024"}, CommandLineOutcome::Run, 14, 0x105},
        {{"EVEREX", "800"}, CommandLineOutcome::UnsupportedMode, 0, 0},
        {{"PARADISE", "1024"}, CommandLineOutcome::UnsupportedMode, 0, 0},
        {{"VESA320H"}, CommandLineOutcome::UnsupportedMode, 0, 0},
        {{"VESA", "VESA640H"}, CommandLineOutcome::UnsupportedMode, 0, 0},
        {{"-h"}, CommandLineOutcome::Usage, 0, 0},
        {{"/?"}, CommandLineOutcome::Usage, 0, 0},
        {{"-h", "VESA"}, CommandLineOutcome::Usage, 0, 0},
        {{"VESA", "640", "ATI"}, CommandLineOutcome::Usage, 0, 0},
        {{"CIRRUS"}, CommandLineOutcome::Usage, 0, 0},
        {{"vesa 640"}, CommandLineOutcome::Usage, 0, 0},
    };
    for (const Case& c : cases) {
        // Interpreting changes the strings it is given, so it gets a copy; the row itself is const
        // and keeps the spelling for the failure message.
        std::vector<std::string> arguments = c.arguments;
        CommandLineChoice choice = interpretArguments(arguments);
        EXPECT_EQ(choice.outcome, c.outcome) << describe(c.arguments);
        if (c.outcome == CommandLineOutcome::Run) {
            EXPECT_EQ(choice.chipType, c.chipType) << describe(c.arguments);
            EXPECT_EQ(choice.mode, c.mode) << describe(c.arguments);
        }
    }
}

TEST(CommandLine, UpperCasesArgumentsInPlace)
{
    std::vector<std::string> arguments = {"ati", "vesa800"};
    // The returned choice is dropped, since the changed vector is what counts here.
    interpretArguments(arguments);
    EXPECT_EQ(arguments[0], "ATI");
    EXPECT_EQ(arguments[1], "VESA800");
}

TEST(CommandLine, UsageTextIsExact)
{
    // The whole text is compared, so white space counts too: PARADISE is followed by one space,
    // the shorter driver names by a tab and a space.
    const std::string expected = "Usage:\n"
                                 "\tLUMO [driver] [mode]\n\n"
                                 "\tdriver - The Super VGA card driver to use.\n"
                                 "\tmode   - The mode to run in (640, 800 or 1024).\n"
                                 "\t         Prefix VESA to use VESA mode switch (eg VESA800).\n"
                                 "Supported drivers:\n"
                                 "\tPARADISE Paradise SVGA or SVGA using Cirrus Logic chipset\n"
                                 "\tATI\t ATI Technologies\n"
                                 "\tTSENG3\t Tseng Labs ET3000\n"
                                 "\tTSENG4\t Tseng Labs ET4000\n"
                                 "\tTRIDENT\t Trident 88/89/9000\n"
                                 "\tVIDEO7\t Video7 SVGA\n"
                                 "\tVDC600\t VDC600\n"
                                 "\tOAK\t OAK Technologies\n"
                                 "\tAHEADA\t Ahead type A\n"
                                 "\tAHEADB\t Ahead type B\n"
                                 "\tCHIPS\t Chips & Technologies\n"
                                 "\tEVEREX\t Everex\n"
                                 "\tVESA\t VESA standard v1.2 bios\n";
    EXPECT_EQ(usageText(), expected);
}
