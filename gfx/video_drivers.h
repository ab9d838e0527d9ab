#pragma once
// The Super VGA drivers and mode words that LUMO and OKULA accept on their
// command lines. A driver's index + 2 is its ChipType; the mode words name a
// driver's 640, 800 or 1024 pixel wide mode (-5, -4, -3) or a VESA mode.

#include <cstdint>
#include <string>

constexpr int DRIVER_COUNT = 13;

extern const char* const driverNames[DRIVER_COUNT + 1];
extern const char* const driverDescriptions[DRIVER_COUNT + 1];
// Rows: the driver's 640, 800 and 1024 pixel wide mode; -1 where unsupported.
extern const int16_t driverModes[3][DRIVER_COUNT];

constexpr const char* defaultDriverName = "VESA";
constexpr const char* defaultModeName = "VESA640";

// The index of `word` in driverNames (exact comparison), or -1.
int findDriver(const std::string& word);

// The value of a mode word; false when `word` is none.
bool findModeWord(const std::string& word, int16_t& value);

// "-?", "/?", "-H" or "/H" (already upper-cased).
bool isHelpSwitch(const std::string& word);

// The mode of a mode value for a driver: -5, -4 and -3 look the driver's own
// mode up in driverModes; other values are the mode itself. -1 when the
// driver lacks it.
int16_t resolveMode(int16_t mode, int driver);

// The "Supported drivers:" list of the usage texts, one "\tNAME\t DESC\n"
// line a driver (a second tab after names shorter than 8 characters).
std::string driverListText();
