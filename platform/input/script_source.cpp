/*
 * Reads an input script and plays it to the program as keys, text, mouse events, waits and
 * screenshots. Each line is split into words and checked into a ScriptStep, and the first error
 * stops the parse. ScriptInputSource then plays the steps from two sides: idle when the program
 * waits for input, and pump while a busy step has it counting looks. Both go through run and share
 * the position in next and nextKey. run relies on the parser's checks, so steps built elsewhere
 * must meet the same rules.
 */
#include "platform/input/script_source.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/host_settings.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"

namespace host {
namespace {

std::string lowered(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits a line into words; a word in double quotes may hold blanks, \" and \\.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A comment starts only where a word could start: a#b is one word, and a # inside quotes
        // is text.
        if (line[i] == '#')
            break;
        std::string word;
        // A quote is special only at the start of a word. Text right after the closing quote
        // begins a new word, so "a"b gives a and b.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it is, so \n gives the letter n and
                // not a line end.
                if (c == '\\' && i < line.size())
                    c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        // An empty pair of quotes still adds a word, so it counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

// Takes the whole word or nothing: 12x, +5 and numbers too big for int all fail. The value may
// already be changed when a number out of range is refused, so callers must drop it on false.
bool parseInt(const std::string& word, int low, int high, int& value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

bool parseButton(const std::string& word, int& button)
{
    std::string w = lowered(word);
    if (w == "left")
        button = 0;
    else if (w == "right")
        button = 1;
    else
        return false;
    return true;
}

// "Shift+Ctrl+Tab", "Alt+F", "Enter", "+".
bool parseKey(const std::string& word, ScriptStep::Key& key)
{
    std::string_view rest = word;
    // Takes modifiers off the front until one character or a word without a plus is left. Shift++
    // splits at the first plus and leaves +, which is the key. The character is used as written:
    // Shift+a queues a small a with Shift held.
    while (rest.size() > 1) {
        std::size_t plus = rest.find('+');
        // A leading plus ends the loop, and a longer word such as +a then fails as a key name.
        if (plus == std::string_view::npos || plus == 0)
            break;
        std::string modifier = lowered(rest.substr(0, plus));
        if (modifier == "shift")
            key.modifiers.shift = true;
        else if (modifier == "ctrl")
            key.modifiers.ctrl = true;
        else if (modifier == "alt")
            key.modifiers.alt = true;
        else
            return false;
        rest.remove_prefix(plus + 1);
    }
    auto named = keyByName(rest);
    if (!named)
        return false;
    key.key = *named;
    // Trying the translation now refuses combinations such as Alt+Tab at parse time, and lets run
    // use the result without a test.
    return translateKey(named->key, named->character, key.modifiers).has_value();
}

// Returns an empty string on success, otherwise a message to which the caller adds the line
// number. There must be at least one word.
std::string parseLine(const std::vector<std::string>& words, ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    std::string command = lowered(words[0]);
    std::size_t arguments = words.size() - 1;
    if (command == "key") {
        step.kind = Kind::Keys;
        if (arguments == 0)
            return "key needs at least one key name";
        for (std::size_t i = 1; i < words.size(); ++i) {
            ScriptStep::Key key;
            if (!parseKey(words[i], key))
                return "unknown key \"" + words[i] + "\"";
            step.keys.push_back(key);
        }
        return {};
    }
    if (command == "text") {
        step.kind = Kind::Text;
        if (arguments != 1)
            return "text needs one text (in double quotes when it holds blanks)";
        // This also keeps out the byte 0, which a reader would take for the start of an extended
        // key.
        for (char c : words[1])
            if (c < 32 || c > 126)
                return "text may hold only printable ASCII characters";
        step.text = words[1];
        return {};
    }
    if (command == "move") {
        step.kind = Kind::Move;
        if (arguments != 2 || !parseInt(words[1], -32768, 32767, step.a) ||
            !parseInt(words[2], -32768, 32767, step.b))
            return "move needs two whole numbers of host pixels, dx and dy";
        return {};
    }
    if (command == "press" || command == "release" || command == "click") {
        step.kind = command == "press" ? Kind::Press
                    : command == "release" ? Kind::Release
                                           : Kind::Click;
        // The left button stands unless a valid name replaces it.
        step.a = 0;
        if (arguments > 1 || (arguments == 1 && !parseButton(words[1], step.a)))
            return command + " takes the button left or right (default left)";
        return {};
    }
    if (command == "wait") {
        step.kind = Kind::Wait;
        if (arguments != 1 || !parseInt(words[1], 0, 1000000, step.a))
            return "wait needs a number of ticks from 0 to 1000000";
        return {};
    }
    if (command == "screenshot") {
        step.kind = Kind::Screenshot;
        // The name is later joined to the screenshot folder, so a slash would lead into another
        // one.
        if (arguments != 1 || words[1].empty() || words[1].find('/') != std::string::npos)
            return "screenshot needs one file name (without folders)";
        step.text = words[1];
        // A dot anywhere counts as an extension: shot becomes shot.png, while shot.1 stays.
        if (step.text.find('.') == std::string::npos)
            step.text += ".png";
        return {};
    }
    if (command == "busy") {
        step.kind = Kind::Busy;
        // At least 1, because pump counts down before it compares.
        if (arguments != 1 || !parseInt(words[1], 1, 100000000, step.a))
            return "busy needs a number of looks for input from 1 to 100000000";
        return {};
    }
    if (command == "mouse") {
        step.kind = Kind::MouseDriver;
        // A missing or surplus argument becomes the empty string and gets the same message as a
        // wrong word.
        std::string what = arguments == 1 ? lowered(words[1]) : "";
        if (what != "none" && what != "driver")
            return "mouse takes none or driver";
        step.a = what == "driver";
        return {};
    }
    return "unknown command \"" + words[0] + "\"";
}

} // namespace

// On an error the steps before the bad line are still in the result, so callers must look at the
// error first.
ParsedScript parseInputScript(std::string_view text)
{
    ParsedScript result;
    std::size_t start = 0;
    int line = 0;
    // An empty text, or the end after a last line break, counts as one more empty line and adds no
    // step.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(start, end - start);
        // Accepts files with CR LF line ends.
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        // Blank and comment lines count too, so messages give the line number of the file.
        ++line;
        std::vector<std::string> words;
        std::string error;
        if (!splitWords(content, words, error)) {
            result.error = "line " + std::to_string(line) + ": " + error;
            return result;
        }
        if (!words.empty()) {
            ScriptStep step;
            step.line = line;
            error = parseLine(words, step);
            if (!error.empty()) {
                result.error = "line " + std::to_string(line) + ": " + error;
                return result;
            }
            result.steps.push_back(std::move(step));
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return result;
}

// The parameter is empty after the move, so the body must use this->steps. Only mouse steps at the
// very start run here; later ones run in their turn.
ScriptInputSource::ScriptInputSource(std::string name, std::vector<ScriptStep> steps)
    : name(std::move(name)), steps(std::move(steps))
{
    // Which mouse the machine has is settled before the program starts.
    while (next < this->steps.size() && this->steps[next].kind == ScriptStep::Kind::MouseDriver)
        run(this->steps[next++]);
}

void ScriptInputSource::pump()
{
    // A negative count means no busy step is active. With busy 3 the first two looks return here
    // and the third plays a step.
    if (busyLooks < 0 || --busyLooks > 0)
        return;
    // The program is at work and looks for input without waiting: the next
    // input step comes now, and each one after it at the next look. A wait
    // (or the end of the script) is left for the next time the program waits.
    busyLooks = 1;
    while (next < steps.size()) {
        const ScriptStep& step = steps[next];
        // The wait is not stepped over, so idle finds it as its next step.
        if (step.kind == ScriptStep::Kind::Wait) {
            busyLooks = -1;
            return;
        }
        bool gaveInput = run(step);
        // A Keys step stays current until run has set nextKey back to 0 after its last key.
        if (step.kind != ScriptStep::Kind::Keys || nextKey == 0)
            ++next;
        // Stopping at a busy step lets its new count run from the next look. Screenshot and mouse
        // steps do neither, so the loop goes on past them.
        if (gaveInput || step.kind == ScriptStep::Kind::Busy)
            return;
    }
    // The script is used up, but the run ends only when the program next waits.
    busyLooks = -1;
}

void ScriptInputSource::idle()
{
    // Waiting again ends what busy steps began.
    busyLooks = -1;
    // The tick comes before any input, so the program's timers have moved on when it sees the next
    // step.
    virtualClock.advanceToNextTick();
    safePoint();
    // The modifiers of the last key are let go only now, when the program has come back to wait,
    // so it could read that key with them held.
    if (modifiersHeld) {
        setShiftState(0);
        modifiersHeld = false;
    }
    // With wait 3, run leaves 2 here; the next two calls use them up and the one after plays the
    // next step.
    if (waitTicks > 0) {
        --waitTicks;
        return;
    }
    // A busy step gives no input, so the step after it is still played at this wait, and the count
    // applies to what follows.
    while (next < steps.size()) {
        const ScriptStep& step = steps[next];
        bool gaveInput = run(step);
        if (step.kind != ScriptStep::Kind::Keys || nextKey == 0)
            ++next;
        if (gaveInput)
            return;
    }
    // No step is left that could give input, so waiting on would never end.
    endRunForInput("input script " + name + " is exhausted and the program waits for input");
}

// Plays a step without moving next; the callers do that, because a Keys step takes one call for
// each key.
bool ScriptInputSource::run(const ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::Keys: {
        // Each key comes when the program waits again, so that it is read
        // with its own shift state.
        const auto& key = step.keys[nextKey];
        // The result is used untested because parseKey accepted only keys that translate.
        auto bytes = translateKey(key.key.key, key.key.character, key.modifiers);
        setShiftState(shiftStateOf(key.modifiers));
        pushKey(bytes->ascii, bytes->scan);
        modifiersHeld = true;
        // Going back to 0 tells the callers that the step is done.
        nextKey = nextKey + 1 < step.keys.size() ? nextKey + 1 : 0;
        return true;
    }
    case Kind::Text:
        for (char c : step.text)
            pushKey(static_cast<uint8_t>(c), 0);
        return true;
    case Kind::Move:
        mouseMotion(step.a, step.b);
        return true;
    case Kind::Press:
    case Kind::Release:
        mouseButton(step.a, step.kind == Kind::Press);
        return true;
    // No call comes between the two, but the driver holds the release back, so the program's next
    // poll still sees the button down.
    case Kind::Click:
        mouseButton(step.a, true);
        mouseButton(step.a, false);
        return true;
    case Kind::Wait:
        if (step.a == 0)
            return false;
        // Waits are run only from idle, which has already moved the clock by one tick, so one less
        // remains.
        waitTicks = step.a - 1;
        return true;
    case Kind::Screenshot: {
        std::string path = screenshotDir() + "/" + step.text;
        std::string error;
        if (!takeScreenshot(path, error))
            endRunForInput("input script " + name + ", line " + std::to_string(step.line) +
                           ": cannot write the screenshot " + path + ": " + error);
        // Not input, so the script goes on to its next step at once.
        return false;
    }
    case Kind::MouseDriver:
        setMouseDriverInstalled(step.a != 0);
        return false;
    case Kind::Busy:
        busyLooks = step.a;
        return false;
    }
    return false;
}

namespace {

// The whole file at `path`; false with `error` set when it is not a file that
// can be read (a folder, no permission, a read that fails).
bool readScriptFile(const std::string& path, std::string& text, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A folder can be opened for reading and would fail only at the read, so it is caught here
    // with a message of its own.
    struct stat status = {};
    bool ok = ::fstat(fd, &status) == 0;
    if (ok && S_ISDIR(status.st_mode)) {
        error = "it is a folder";
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is tried again and is not an error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
        }
        // Zero is the end of the file. Errors leave the loop here too, so the descriptor is closed
        // on both ways out.
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    return ok;
}

} // namespace

std::unique_ptr<InputSource> loadScriptInputSource(const std::string& path)
{
    std::string text, error;
    if (!readScriptFile(path, text, error))
        endRunForInput("cannot read the input script " + path + ": " + error);
    ParsedScript parsed = parseInputScript(text);
    // The parse error already begins with its line number. The path then becomes the name that
    // later messages give for the script.
    if (!parsed.error.empty())
        endRunForInput("input script " + path + ", " + parsed.error);
    return std::make_unique<ScriptInputSource>(path, std::move(parsed.steps));
}

} // namespace host
