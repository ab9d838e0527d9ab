/*
 * Runs the viewer's argument parser over a table of command lines and compares both of its
 * results, the options it returns and the text it prints. Each row goes through parse, which
 * supplies the program name and captures the output, while describe turns the same words into the
 * trace shown on a failure. The expected texts stand here in full apart from OKULA_BANNER, so a
 * change to the printed wording must be made here too.
 */
#include "viewer/command_line.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "okula_texts.h"
#include "viewer/display.h"

using namespace viewer;

namespace {

// Compared byte for byte, tabs included: every driver line but PARADISE has a tab and then a blank
// after the name.
const std::string usageText =
    "Usage:\n"
    "\tOKULA filename [driver] [mode] [DITHER|8BIT|8BIT2]\n\n"
    "\tdriver - The super vga card driver to use.\n"
    "\tmode   - The mode to run in (640, 800, 1024, and 320H or 640H 24bit modes).\n"
    "\t         Prefix 'VESA' to use VESA mode switch (eg. VESA800, VESA640H).\n"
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

const std::string unsupportedText =
    "\nThat mode is currently not supported.\nTry using VESA mode switch.\n";

// Takes the words by value, so the program name can go in front without changing the table row. An
// empty list reaches the parser as an argument count of 1, which must print the usage.
ViewerOptions parse(std::vector<const char*> args, std::string& output)
{
    args.insert(args.begin(), "okula");
    std::ostringstream out;
    ViewerOptions options = parseViewerArguments(int(args.size()), args.data(), out);
    output = out.str();
    return options;
}

std::string describe(const std::vector<const char*>& args)
{
    std::string text = "okula";
    for (const char* a : args)
        text += std::string(" ") + a;
    return text;
}

} // namespace

// A later word replaces an earlier one of its kind: 640 then 800 ends at 0x103. The mode number
// depends on the driver but not on the order, since 1024 and trident give 0x62 either way. A
// VESA-prefixed mode keeps its number under another driver, as vesa320h with everex shows. A fifth
// word gives the usage, even when every word is accepted elsewhere.
TEST(ViewerCommandLine, TableOfArguments)
{
    struct Case {
        std::vector<const char*> args;
        ViewerAction action;
        const char* file;
        // Like file, compared only in Show rows; the zeros in the other rows are not looked at.
        int16_t chip, mode, method;
    } cases[] = {
        {{"pic.bin"}, ViewerAction::Show, "PIC.BIN", 14, 0x101, DISPLAY_PLAIN},
        {{"pic.bin", "640", "8bit"}, ViewerAction::Show, "PIC.BIN", 14, 0x101, DISPLAY_8BIT},
        {{"pic", "800"}, ViewerAction::Show, "PIC", 14, 0x103, DISPLAY_PLAIN},
        {{"pic", "1024", "dither"}, ViewerAction::Show, "PIC", 14, 0x105, DISPLAY_DITHER},
        {{"pic", "ati"}, ViewerAction::Show, "PIC", 3, 0x101, DISPLAY_PLAIN},
        {{"pic", "Trident", "1024"}, ViewerAction::Show, "PIC", 6, 0x62, DISPLAY_PLAIN},
        {{"pic", "1024", "trident"}, ViewerAction::Show, "PIC", 6, 0x62, DISPLAY_PLAIN},
        {{"pic", "paradise", "640"}, ViewerAction::Show, "PIC", 2, 0x5F, DISPLAY_PLAIN},
        {{"pic", "video7", "800", "8bit2"}, ViewerAction::Show, "PIC", 7, 0x69, DISPLAY_8BIT2},
        {{"pic", "vesa640h"}, ViewerAction::Show, "PIC", 14, 0x112, DISPLAY_PLAIN},
        {{"pic", "vesa320h", "everex"}, ViewerAction::Show, "PIC", 13, 0x10F, DISPLAY_PLAIN},
        {{"pic", "640", "800"}, ViewerAction::Show, "PIC", 14, 0x103, DISPLAY_PLAIN},
        {{"pic", "8bit", "dither"}, ViewerAction::Show, "PIC", 14, 0x101, DISPLAY_DITHER},
        {{"pic", "ati", "vesa"}, ViewerAction::Show, "PIC", 14, 0x101, DISPLAY_PLAIN},
        {{"-x"}, ViewerAction::Show, "-X", 14, 0x101, DISPLAY_PLAIN},
        {{"pic", "everex", "800"}, ViewerAction::UnsupportedMode, "", 0, 0, 0},
        {{"pic", "paradise", "1024"}, ViewerAction::UnsupportedMode, "", 0, 0, 0},
        {{}, ViewerAction::Usage, "", 0, 0, 0},
        {{"-h"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"/?"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"-H"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"/h"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"pic", "-h"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"pic", "bogus"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"pic", "vesa", "640", "8bit", "ati"}, ViewerAction::Usage, "", 0, 0, 0},
        {{"pic", "vesa", "640", "8bit", "ati", "800"}, ViewerAction::Usage, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.args));
        std::string output;
        ViewerOptions options = parse(c.args, output);
        // Ends the whole test on a wrong action, since the checks below are chosen by the expected
        // one.
        ASSERT_EQ(options.action, c.action);
        switch (c.action) {
        case ViewerAction::Show:
            EXPECT_EQ(output, OKULA_BANNER);
            EXPECT_EQ(options.fileName, c.file);
            EXPECT_EQ(options.videoDriver, c.chip);
            EXPECT_EQ(options.videoMode, c.mode);
            EXPECT_EQ(options.displayMethod, c.method);
            break;
        case ViewerAction::Usage:
            EXPECT_EQ(output, OKULA_BANNER + usageText);
            break;
        case ViewerAction::UnsupportedMode:
            EXPECT_EQ(output, OKULA_BANNER + unsupportedText);
            break;
        }
    }
}

// Called directly, the usage comes without the banner that precedes it in the table above.
TEST(ViewerCommandLine, UsageTextIsExact)
{
    std::ostringstream out;
    printViewerUsage(out);
    EXPECT_EQ(out.str(), usageText);
}
