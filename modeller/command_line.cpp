#include "modeller/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modeller/settings.h"

const char* const driverNames[DRIVER_COUNT + 1] = {
    "PARADISE", "ATI", "TSENG3", "TSENG4", "TRIDENT", "VIDEO7", "VDC600",
    "OAK", "AHEADA", "AHEADB", "CHIPS", "EVEREX", "VESA", nullptr,
};

const char* const driverDescriptions[DRIVER_COUNT + 1] = {
    "Paradise SVGA or SVGA using Cirrus Logic chipset",
    "ATI Technologies",
    "Tseng Labs ET3000",
    "Tseng Labs ET4000",
    "Trident 88/89/9000",
    "Video7 SVGA",
    "VDC600",
    "OAK Technologies",
    "Ahead type A",
    "Ahead type B",
    "Chips & Technologies",
    "Everex",
    "VESA standard v1.2 bios",
    nullptr,
};

const int16_t driverModes[3][DRIVER_COUNT] = {
    {0x5F, 0x62, 0x2E, 0x2E, 0x5D, 0x67, 0x5F, 0x53, 0x61, 0x61, 0x79, 0x30, 0x101},
    {0x60, 0x63, 0x30, 0x30, 0x5E, 0x69, 0x60, 0x54, 0x62, 0x62, 0x7A, -1, 0x103},
    {-1, -1, -1, -1, 0x62, 0x6A, -1, -1, -1, -1, -1, -1, 0x105},
};

namespace {

constexpr int16_t NOT_GIVEN = -2;
constexpr int16_t UNSUPPORTED = -1;

struct ModeWord {
    const char* word;
    int16_t value;
};

// -5, -4 and -3 stand for the driver's 640, 800 and 1024 pixel wide mode.
constexpr ModeWord modeWords[] = {
    {"640", -5},         {"800", -4},         {"1024", -3},        {"VESA640", 0x101},
    {"VESA800", 0x103},  {"VESA1024", 0x105}, {"VESA320H", 0x10F}, {"VESA640H", 0x112},
};

int findDriver(const std::string& word)
{
    for (int i = 0; driverNames[i]; ++i) {
        if (word == driverNames[i])
            return i;
    }
    return -1;
}

bool findModeWord(const std::string& word, int16_t& value)
{
    for (const ModeWord& m : modeWords) {
        if (word == m.word) {
            value = m.value;
            return true;
        }
    }
    return false;
}

bool isHelpSwitch(const std::string& word)
{
    return word.size() == 2 && (word[0] == '-' || word[0] == '/') &&
           (word[1] == '?' || word[1] == 'H');
}

} // namespace

CommandLineChoice interpretArguments(std::vector<std::string>& arguments)
{
    for (std::string& argument : arguments) {
        for (char& c : argument)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    CommandLineChoice usage{CommandLineOutcome::Usage, 0, 0};
    if ((arguments.size() == 1 && isHelpSwitch(arguments[0])) || arguments.size() > 2)
        return usage;

    int driver = NOT_GIVEN;
    int16_t mode = NOT_GIVEN;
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
    if (mode < NOT_GIVEN)
        mode = driverModes[mode + 5][driver];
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
                       "\t         Prefix VESA to use VESA mode switch (eg VESA800).\n"
                       "Supported drivers:\n";
    for (int i = 0; driverNames[i]; ++i) {
        text += "\t";
        text += driverNames[i];
        if (std::strlen(driverNames[i]) < 8)
            text += "\t";
        text += " ";
        text += driverDescriptions[i];
        text += "\n";
    }
    return text;
}

void printUsage()
{
    std::fputs(usageText().c_str(), stdout);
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
