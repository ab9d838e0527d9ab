#pragma once
// LUMO's command line: "LUMO [driver] [mode]". Chooses the video driver and
// mode, or prints the usage text or the unsupported-mode lines.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/video_drivers.h"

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
