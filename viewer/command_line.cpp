/*
 * Turns the argument words into a ViewerOptions whose action tells the caller what to do next.
 * Each word after the file name is tried as a driver, then as a mode, then as a display method; a
 * word that fits none ends in the usage text. Defaults fill the gaps only after the loop, and the
 * mode is resolved last because it depends on the driver.
 */
#include "viewer/command_line.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "viewer/display.h"

namespace viewer {

namespace {

struct MethodWord {
    const char* word;
    int16_t method;
};

constexpr MethodWord methodWords[] = {
    {"DITHER", DISPLAY_DITHER},
    {"8BIT", DISPLAY_8BIT},
    {"8BIT2", DISPLAY_8BIT2},
};

// The fresh ViewerOptions has action Usage by default and drops whatever was parsed so far.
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
    out << driverListText();
}

ViewerOptions parseViewerArguments(int argc, const char* const* argv, std::ostream& out)
{
    out << "\n";
    out << "OKULA v1.0  - 24bit binary file viewer.\n";

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // The cast keeps toupper defined for characters above 127 where char is signed.
        for (char& c : word)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        args.push_back(word);
    }
    if (args.empty() || args.size() > 4 || (args.size() == 1 && isHelpSwitch(args[0])))
        return usage(out);

    ViewerOptions options;
    options.fileName = args[0];
    // A repeated kind of word is accepted, and the later one wins.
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

    // -2 still marks an option that no word has set.
    if (options.videoDriver == -2)
        options.videoDriver = int16_t(findDriver(defaultDriverName));
    if (options.videoMode == -2)
        findModeWord(defaultModeName, options.videoMode);
    options.videoMode = resolveMode(options.videoMode, options.videoDriver);
    if (options.videoMode == -1) {
        out << "\nThat mode is currently not supported.";
        out << "\nTry using VESA mode switch.\n";
        options.action = ViewerAction::UnsupportedMode;
        return options;
    }
    // Shifted only now, since resolveMode takes the unshifted findDriver index: index 0 is stored
    // as 2.
    options.videoDriver = int16_t(options.videoDriver + 2);
    options.action = ViewerAction::Show;
    return options;
}

} // namespace viewer
