#pragma once
// Runs the real lumo program headless under an input script, in a work folder
// of its own, and reads back what it left: its output, its exit status, the
// files it wrote and the screenshots the script asked for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// What one run of lumo gave.
struct LumoRun {
    bool exited = false;
    int status = -1;
    std::string output; // standard output
    std::string errors; // standard error

    std::string lastLine() const;
};

// A screenshot, decoded by libpng into 8-bit RGB.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool load(const std::string& path);
    // The colour at (x, y) as 0xRRGGBB.
    uint32_t at(int x, int y) const;
    // Pixels of `colour` inside the rectangle, edges included.
    int count(uint32_t colour, int x1, int y1, int x2, int y2) const;
    // Mean position of the pixels of `colour` in the rectangle; false when
    // there are none.
    bool centroid(uint32_t colour, int x1, int y1, int x2, int y2, double& x, double& y) const;
    // The smallest rectangle holding every pixel of `colour` in the area.
    bool bounds(uint32_t colour, int x1, int y1, int x2, int y2, int& left, int& top, int& right,
                int& bottom) const;
    // Pixels that differ from `other` inside the rectangle.
    int differences(const Screenshot& other, int x1, int y1, int x2, int y2) const;
    // Whether the pixels of `colour` in the rectangle are exactly those of
    // `text` drawn with the stroke font at `fontSize` (and nothing else),
    // wherever it stands.
    ::testing::AssertionResult showsText(const std::string& text, int x1, int y1, int x2, int y2,
                                         int fontSize = 2, uint32_t colour = 0xFFFFFF) const;
};

constexpr uint32_t WHITE = 0xFFFFFF;  // palette entry 255: wire frame, labels
constexpr uint32_t YELLOW = 0xFFFF00; // entry 192: values of the status panel
constexpr uint32_t RED = 0xFF0000;    // entry 63 of the red ramp: the frames

// The screen areas of the 640 x 480 main screen.
namespace area {
// Inside the preview window's frame.
constexpr int PREVIEW_LEFT = 5, PREVIEW_TOP = 29, PREVIEW_RIGHT = 634, PREVIEW_BOTTOM = 420;
} // namespace area

// Builds an input script step by step, knowing where the pointer is (it
// starts at the centre of the screen, and moves are clamped to the screen).
class ScriptBuilder {
public:
    ScriptBuilder& line(const std::string& step);
    ScriptBuilder& wait(int ticks = 1);
    ScriptBuilder& shot(const std::string& name);
    ScriptBuilder& keys(const std::string& names);
    ScriptBuilder& type(const std::string& text);
    ScriptBuilder& pointTo(int x, int y);
    ScriptBuilder& clickAt(int x, int y);
    // The pointer out of the preview, bottom right.
    ScriptBuilder& park();

    // Menu bar item 0 (File) to 4 (Render), from the keyboard.
    ScriptBuilder& menuBar(int item);
    // A line of the File menu: 1 New, 2 Open, 3 Edit; Quit is the last.
    ScriptBuilder& fileMenu(int line);
    ScriptBuilder& quit();
    // The Compile command, its message box closed with Enter.
    ScriptBuilder& compile();
    // The Editor option: the old path erased, `path` typed, OK chosen.
    ScriptBuilder& setEditor(const std::string& path);
    // The Coarseness option with `typed` (nothing typed when empty), OK chosen.
    ScriptBuilder& setCoarseness(const std::string& typed);
    // The Render dialog filled in (empty texts are not typed), the renderer
    // changed first when `renderer` is 0 to 3, and OK (or CANCEL) chosen.
    // The render's status window is not answered.
    struct RenderChoice {
        std::string width, height, name, scale;
        int renderer = -1;
        bool cancel = false;

        RenderChoice& named(const std::string& n) { return name = n, *this; }
        RenderChoice& sized(const std::string& w, const std::string& h)
        {
            return width = w, height = h, *this;
        }
        RenderChoice& scaled(const std::string& s) { return scale = s, *this; }
        RenderChoice& with(int r) { return renderer = r, *this; }
        RenderChoice& cancelled() { return cancel = true, *this; }
    };
    ScriptBuilder& renderDialog(const RenderChoice& choice);
    // The OK of the render's status window, from the keyboard.
    ScriptBuilder& closeRender();
    // Open or New with a typed name, OK chosen.
    ScriptBuilder& openWorld(const std::string& name);
    ScriptBuilder& newWorld(const std::string& name);

    std::string text() const { return steps.str(); }
    int pointerX() const { return x; }
    int pointerY() const { return y; }

private:
    std::ostringstream steps;
    int x = 320;
    int y = 240;
};

// A folder under the build tree for one test, emptied first.
class LumoSession {
public:
    explicit LumoSession(const std::string& name);

    std::string path(const std::string& file) const { return dir + "/" + file; }
    void write(const std::string& file, const std::string& text) const;
    // Writes the stand-in editor as editor.sh, executable.
    void writeStandInEditor() const;
    bool exists(const std::string& file) const;
    std::string read(const std::string& file) const;
    std::vector<std::string> files() const;

    // Runs lumo with `script` and the command-line arguments; `environment`
    // adds or overrides variables for this run.
    LumoRun run(const ScriptBuilder& script, const std::vector<std::string>& arguments = {},
                const std::map<std::string, std::string>& environment = {}) const;
    // Writes `script` as session.script and gives the shell command that runs
    // lumo on it headless in the terminal it is started in (tmux), with its
    // standard error in lumo-err.txt and its exit status in lumo-status.txt.
    std::string terminalRun(const ScriptBuilder& script) const;
    // The screenshot `name` of the last run, decoded (a failure if missing).
    Screenshot shot(const std::string& name) const;

    std::string dir;
};

// The TraceImage header and how many whole rows follow it.
struct PictureFile {
    int width = 0;
    int height = 0;
    int64_t rows = 0;
    int64_t extraBytes = 0; // bytes after the last whole row
    std::vector<uint16_t> samples;

    bool load(const std::string& path);
    // Red, green and blue samples of pixel (x, y).
    uint16_t sample(int x, int y, int channel) const;
};

// A small lit scene: a white sphere in the middle, a smaller one to the right
// and behind it (its position sets the scale: 1), and a light in front.
inline const char* const SPHERE_WORLD =
    "SPHERE 0, 0, 0, 0.25\r\nSPHERE 0.6, 0, 1, 0.2\r\nLIGHT 3, 3, -6, 1, 1, 1\r\n";

// The stand-in editor: records its arguments, one a line in brackets, in
// editor-args.txt of the folder it runs in.
inline const char* const STAND_IN_EDITOR =
    "#!/bin/sh\n: > editor-args.txt\nfor a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\" >> "
    "editor-args.txt; done\n";
