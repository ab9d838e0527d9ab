#pragma once
// LUMO's command line: "LUMO [driver] [mode]". Chooses the video driver and
// mode, or prints the usage text or the unsupported-mode lines.

#include <cstdint>
#include <string>
#include <vector>

constexpr int DRIVER_COUNT = 13;

extern const char* const driverNames[DRIVER_COUNT + 1];
extern const char* const driverDescriptions[DRIVER_COUNT + 1];
// Rows: the driver's 640, 800 and 1024 pixel wide mode; -1 where unsupported.
extern const int16_t driverModes[3][DRIVER_COUNT];

constexpr const char* defaultDriverName = "VESA";
constexpr const char* defaultModeName = "VESA640";

enum class CommandLineOutcome { Run, Usage, UnsupportedMode };

struct CommandLineChoice {
    CommandLineOutcome outcome;
    int16_t chipType; // driver index + 2, when the outcome is Run
    int16_t mode;     // BIOS or VESA mode number, when the outcome is Run
};

// Interprets the arguments (without the program name), upper-casing them in
// place, without printing or ending anything.
CommandLineChoice interpretArguments(std::vector<std::string>& arguments);

// The usage text and driver list, exactly as printed.
std::string usageText();

// Prints the banner, interprets argv and sets videoDriver and videoMode; ends
// the process with status 0 after the usage text or the unsupported-mode
// message.
void parseCommandLine(int argc, char** argv);

// Prints the usage text and ends the process with status 0.
[[noreturn]] void printUsage();
