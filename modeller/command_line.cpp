/*
 * Turns the program's arguments into a video driver and a mode number. parseCommandLine passes
 * them to interpretArguments, which only decides on an outcome and leaves printing and exiting to
 * its caller. On Run the result lands in videoDriver and videoMode, which main reads to install
 * the card and set the graphics mode, so parsing has to come first.
 */
#include "modeller/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "process/settings.h"

namespace {

constexpr int16_t NOT_GIVEN = -2;
constexpr int16_t UNSUPPORTED = -1;

} // namespace

CommandLineChoice interpretArguments(std::vector<std::string>& arguments)
{
    for (std::string& argument : arguments) {
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        for (char& c : argument)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    CommandLineChoice usage{CommandLineOutcome::Usage, 0, 0};
    if ((arguments.size() == 1 && isHelpSwitch(arguments[0])) || arguments.size() > 2)
        return usage;

    int driver = NOT_GIVEN;
    int16_t mode = NOT_GIVEN;
    // Order is free, since each word is tried as a driver and then as a mode. Of two words of one
    // kind the later wins: "640 800" keeps 800.
    for (const std::string& argument : arguments) {
        int index = findDriver(argument);
        int16_t value;
        if (index >= 0)
            driver = index;
        else if (findModeWord(argument, value))
            mode = value;
        else
            return usage;
    }
    if (driver == NOT_GIVEN)
        driver = findDriver(defaultDriverName);
    if (mode == NOT_GIVEN)
        findModeWord(defaultModeName, mode);
    // Resolving needs the driver, so both defaults are filled in before this.
    mode = resolveMode(mode, driver);
    // The modeller's interface draws palette indices, so the direct-colour
    // modes are refused like a mode the driver lacks.
    if (mode == UNSUPPORTED || mode == 0x10F || mode == 0x112)
        return {CommandLineOutcome::UnsupportedMode, 0, 0};
    return {CommandLineOutcome::Run, static_cast<int16_t>(driver + 2), mode};
}

std::string usageText()
{
    std::string text = "Usage:\n"
                       "\tLUMO [driver] [mode]\n\n"
                       "\tdriver - The Super VGA card driver to use.\n"
                       "\tmode   - The mode to run in (640, 800 or 1024).\n"
                       "\t         Prefix VESA to use VESA mode switch (eg VESA800).\n";
    text += driverListText();
    return text;
}

void printUsage()
{
    std::fputs(usageText().c_str(), stdout);
    // exit runs its registered handlers before it flushes streams; flushing here puts the text
    // ahead of their output.
    std::fflush(stdout);
    std::exit(0);
}

void parseCommandLine(int argc, char** argv)
{
    std::fputs("\nLumo v0.9 Ray Tracing Software.\n", stdout);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLineChoice choice = interpretArguments(arguments);
    for (int i = 1; i < argc; ++i)
        std::strcpy(argv[i], arguments[i - 1].c_str()); // upper-cased in place, same length
    switch (choice.outcome) {
    case CommandLineOutcome::Usage:
        // Does not return, so control cannot fall into the next case.
        printUsage();
    case CommandLineOutcome::UnsupportedMode:
        std::fputs("\nThat mode is currently not supported.", stdout);
        std::fputs("\nTry using VESA mode switch.\n", stdout);
        std::fflush(stdout);
        std::exit(0);
    case CommandLineOutcome::Run:
        videoDriver = choice.chipType;
        videoMode = choice.mode;
        break;
    }
}
