#pragma once
// Input scripts: the keys, text, mouse motion and button presses of a
// headless run, its waits and its screenshots, read from a file and played on
// a virtual clock. The format is described in README.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_source.h"
#include "platform/input/keymap.h"

namespace host {

struct ScriptStep {
    enum class Kind {
        Keys,
        Text,
        Move,
        Press,
        Release,
        Click,
        Wait,
        Screenshot,
        MouseDriver,
        Busy
    };
    struct Key {
        NamedKey key;
        KeyModifiers modifiers;
    };
    Kind kind = Kind::Keys;
    int line = 0;
    std::vector<Key> keys; // Keys
    std::string text;      // Text; file name of a Screenshot
    int a = 0;             // Move dx; button of Press, Release, Click; ticks of Wait;
                           // 1 or 0 for MouseDriver; looks for input of Busy
    int b = 0;             // Move dy
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error; // "line N: ..." when the script is not valid
};

ParsedScript parseInputScript(std::string_view text);

// Plays `steps`. Each time the program waits for input (idle), the virtual
// clock moves on to the next tick, that tick is delivered, and the script
// runs on up to and including its next step that gives input; so the program
// sees each input step after it has handled the one before. `name` names
// the script in messages.
class ScriptInputSource final : public InputSource {
public:
    ScriptInputSource(std::string name, std::vector<ScriptStep> steps);
    // While busy steps play: counts the program's looks for input and gives
    // it the next input step when their number is reached.
    void pump() override;
    void idle() override;
    Clock& clock() override { return virtualClock; }
    bool finished() const { return next >= steps.size(); }

private:
    // Runs one step; true when it gave the program input (or began a wait).
    bool run(const ScriptStep& step);

    std::string name;
    std::vector<ScriptStep> steps;
    std::size_t next = 0;
    std::size_t nextKey = 0; // within a Keys step: one key per wait for input
    int waitTicks = 0;
    bool modifiersHeld = false;
    // Looks for input without waiting still to come before the next busy
    // input step; -1 while the script plays at waits only.
    int busyLooks = -1;
    VirtualClock virtualClock;
};

// Reads and parses the script at `path`; a script that cannot be read or is
// not valid ends the run with its message (endRunForInput).
std::unique_ptr<InputSource> loadScriptInputSource(const std::string& path);

} // namespace host
