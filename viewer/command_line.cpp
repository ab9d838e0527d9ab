#include "viewer/command_line.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "viewer/display.h"

namespace viewer {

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

const int16_t driverModes[3][DRIVER_COUNT] = {
    {0x5F, 0x62, 0x2E, 0x2E, 0x5D, 0x67, 0x5F, 0x53, 0x61, 0x61, 0x79, 0x30, 0x101},
    {0x60, 0x63, 0x30, 0x30, 0x5E, 0x69, 0x60, 0x54, 0x62, 0x62, 0x7A, -1, 0x103},
    {-1, -1, -1, -1, 0x62, 0x6A, -1, -1, -1, -1, -1, -1, 0x105},
};

const char* const defaultDriverName = "VESA";
const char* const defaultModeName = "VESA640";

namespace {

struct ModeWord {
    const char* word;
    int16_t mode; // -5, -4, -3: the driver's 640, 800 or 1024 pixel wide mode
};

constexpr ModeWord modeWords[] = {
    {"640", -5},        {"800", -4},         {"1024", -3},        {"VESA640", 0x101},
    {"VESA800", 0x103}, {"VESA1024", 0x105}, {"VESA320H", 0x10F}, {"VESA640H", 0x112},
};

struct MethodWord {
    const char* word;
    int16_t method;
};

constexpr MethodWord methodWords[] = {
    {"DITHER", DISPLAY_DITHER},
    {"8BIT", DISPLAY_8BIT},
    {"8BIT2", DISPLAY_8BIT2},
};

int findDriver(const std::string& word)
{
    for (int i = 0; driverNames[i]; ++i) {
        if (word == driverNames[i])
            return i;
    }
    return -1;
}

bool findModeWord(const std::string& word, int16_t& mode)
{
    for (const ModeWord& entry : modeWords) {
        if (word == entry.word) {
            mode = entry.mode;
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

ViewerOptions usage(std::ostream& out)
{
    printViewerUsage(out);
    return ViewerOptions{};
}

} // namespace

void printViewerUsage(std::ostream& out)
{
    out << "Usage:\n";
    out << "\tOKULA filename [driver] [mode] [DITHER|8BIT|8BIT2]\n\n";
    out << "\tdriver - The super vga card driver to use.\n";
    out << "\tmode   - The mode to run in (640, 800, 1024, and 320H or 640H 24bit modes).\n";
    out << "\t         Prefix 'VESA' to use VESA mode switch (eg. VESA800, VESA640H).\n";
    out << "Supported drivers:\n";
    for (int i = 0; driverNames[i]; ++i) {
        out << "\t" << driverNames[i];
        if (std::strlen(driverNames[i]) < 8)
            out << "\t";
        out << " " << driverDescriptions[i] << "\n";
    }
}

ViewerOptions parseViewerArguments(int argc, const char* const* argv, std::ostream& out)
{
    out << "\n";
    out << "OKULA v1.0  - 24bit binary file viewer.\n";

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        for (char& c : word)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        args.push_back(word);
    }
    if (args.empty() || args.size() > 4 || (args.size() == 1 && isHelpSwitch(args[0])))
        return usage(out);

    ViewerOptions options;
    options.fileName = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (int driver = findDriver(word); driver >= 0) {
            options.videoDriver = int16_t(driver);
            continue;
        }
        if (findModeWord(word, options.videoMode))
            continue;
        bool isMethod = false;
        for (const MethodWord& entry : methodWords) {
            if (word == entry.word) {
                options.displayMethod = entry.method;
                isMethod = true;
            }
        }
        if (!isMethod)
            return usage(out);
    }

    if (options.videoDriver == -2)
        options.videoDriver = int16_t(findDriver(defaultDriverName));
    if (options.videoMode == -2)
        findModeWord(defaultModeName, options.videoMode);
    if (options.videoMode < -2)
        options.videoMode = driverModes[options.videoMode + 5][options.videoDriver];
    if (options.videoMode == -1) {
        out << "\nThat mode is currently not supported.";
        out << "\nTry using VESA mode switch.\n";
        options.action = ViewerAction::UnsupportedMode;
        return options;
    }
    options.videoDriver = int16_t(options.videoDriver + 2);
    options.action = ViewerAction::Show;
    return options;
}

} // namespace viewer
