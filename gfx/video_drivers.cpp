/*
 * Turns words into a driver index and a mode number by searching fixed tables. The index from
 * findDriver selects the matching entry in driverDescriptions and the column in driverModes, so
 * the three tables must keep the same order. findModeWord gives a final mode number or a code from
 * -5 to -3, which resolveMode then looks up for that driver.
 */
#include "gfx/video_drivers.h"

#include <cstring>

const char* const driverNames[DRIVER_COUNT + 1] = {
    "PARADISE", "ATI",    "TSENG3", "TSENG4", "TRIDENT", "VIDEO7", "VDC600",
    "OAK",      "AHEADA", "AHEADB", "CHIPS",  "EVEREX",  "VESA",   nullptr,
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

// The rows belong to the codes -5, -4 and -3 (640, 800 and 1024); -1 marks a size without a mode
// number for that driver.
const int16_t driverModes[3][DRIVER_COUNT] = {
    {0x5F, 0x62, 0x2E, 0x2E, 0x5D, 0x67, 0x5F, 0x53, 0x61, 0x61, 0x79, 0x30, 0x101},
    {0x60, 0x63, 0x30, 0x30, 0x5E, 0x69, 0x60, 0x54, 0x62, 0x62, 0x7A, -1, 0x103},
    {-1, -1, -1, -1, 0x62, 0x6A, -1, -1, -1, -1, -1, -1, 0x105},
};

namespace {

struct ModeWord {
    const char* word;
    int16_t value;
};

constexpr ModeWord modeWords[] = {
    {"640", -5},        {"800", -4},         {"1024", -3},        {"VESA640", 0x101},
    {"VESA800", 0x103}, {"VESA1024", 0x105}, {"VESA320H", 0x10F}, {"VESA640H", 0x112},
};

} // namespace

int findDriver(const std::string& word)
{
    for (int i = 0; driverNames[i]; ++i) {
        if (word == driverNames[i])
            return i;
    }
    return -1;
}

// value is left untouched when no word matches.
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

int16_t resolveMode(int16_t mode, int driver)
{
    // Code -4 with driver 4 (TRIDENT) reads driverModes[1][4], 5Eh. driver must be a valid index
    // here, not the -1 of findDriver, and the result can itself be -1.
    if (mode >= -5 && mode <= -3)
        return driverModes[mode + 5][driver];
    return mode;
}

std::string driverListText()
{
    std::string text = "Supported drivers:\n";
    for (int i = 0; driverNames[i]; ++i) {
        text += "\t";
        text += driverNames[i];
        // At tab stops of 8 a shorter name needs another tab to reach column 16, where the 8
        // letters of PARADISE already end.
        if (std::strlen(driverNames[i]) < 8)
            text += "\t";
        text += " ";
        text += driverDescriptions[i];
        text += "\n";
    }
    return text;
}
