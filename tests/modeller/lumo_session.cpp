/*
 * A test builds up script lines with ScriptBuilder, and LumoSession writes them to its folder,
 * starts lumo on them in a child process and collects the output, exit status and PNG files.
 * Screenshot then answers questions about pixels, and PictureFile does the same for rendered
 * 16-bit images. The builder's methods all end in line(), so a script is plain text with one step
 * per line. Screenshots have to be fetched after run() returns, and constructing a session wipes
 * its folder.
 */
#include "lumo_session.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/svga.h"
#include "platform/video/video_services.h"

namespace fs = std::filesystem;

// Trailing newlines go first, so "a\nb\n\n" gives "b". Text without an inner newline comes back
// whole, and empty output gives an empty string.
std::string LumoRun::lastLine() const
{
    std::string text = output;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    size_t cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

bool Screenshot::load(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on the format, so the format has to be set before this. The row
    // stride of 0 passed below means rows packed without padding, which is what the index in at()
    // relies on.
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The size is set only after a full decode. A fresh Screenshot whose load failed therefore
    // stays 0 by 0, and at() treats every position as outside.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

uint32_t Screenshot::at(int x, int y) const
{
    // The value for outside has its top byte set, so it can't equal any 0xRRGGBB colour. Areas
    // that reach past the image are harmless: count() and the other scans just find no match
    // there.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFFu;
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

int Screenshot::count(uint32_t colour, int x1, int y1, int x2, int y2) const
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += at(x, y) == colour;
    return n;
}

// When nothing matches, cx and cy are left untouched, so the caller's starting values survive.
bool Screenshot::centroid(uint32_t colour, int x1, int y1, int x2, int y2, double& cx,
                          double& cy) const
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n == 0)
        return false;
    cx = sx / n;
    cy = sy / n;
    return true;
}

bool Screenshot::bounds(uint32_t colour, int x1, int y1, int x2, int y2, int& left, int& top,
                        int& right, int& bottom) const
{
    // The box starts inside out, so the first match sets all four edges. With no match, right
    // stays below left and the result is false; the edges then hold these starting values and mean
    // nothing.
    left = x2 + 1, top = y2 + 1, right = x1 - 1, bottom = y1 - 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right >= left;
}

// A position outside both images counts as equal, while one outside just one of them counts as a
// difference.
int Screenshot::differences(const Screenshot& other, int x1, int y1, int x2, int y2) const
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += at(x, y) != other.at(x, y);
    return n;
}

namespace {

using Offsets = std::vector<std::pair<int, int>>;

// Positions of `points` from the top-left corner of their bounds.
Offsets fromCorner(const Offsets& points)
{
    // Moving the corner to (0, 0) removes the position: (12, 9) and (10, 11) become (2, 0) and (0,
    // 2). Sorting then lets two sets be compared with a plain ==.
    int left = INT32_MAX, top = INT32_MAX;
    for (const auto& [x, y] : points)
        left = std::min(left, x), top = std::min(top, y);
    Offsets offsets;
    for (const auto& [x, y] : points)
        offsets.emplace_back(x - left, y - top);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// The pixels `text` covers, drawn by the system's own stroke font on a
// virtual screen of this process.
Offsets textPixels(const std::string& text, int fontSize)
{
    ::setenv("LUMO_DISPLAY", "headless", 1);
    pc::installVideoCard(CHIP_VESA);
    setGraphicsMode(CHIP_VESA, 0x101);
    setClipRect(0, 0, screenWidth, screenHeight);
    setFontSize(static_cast<int16_t>(fontSize));
    // The place (8, 8) doesn't matter, since fromCorner() takes it out again. Colour index 255 is
    // what the loop below looks for.
    drawText(8, 8, text.c_str(), 255);
    // The font size is state that outlasts the call, so it is put back to 1 for later drawing in
    // this process.
    setFontSize(1);
    Offsets points;
    for (int16_t y = 0; y < screenHeight; ++y)
        for (int16_t x = 0; x < screenWidth; ++x)
            if (getPixel(x, y) == 255)
                points.emplace_back(x, y);
    return fromCorner(points);
}

} // namespace

::testing::AssertionResult Screenshot::showsText(const std::string& text, int x1, int y1, int x2,
                                                 int y2, int fontSize, uint32_t colour) const
{
    Offsets points;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour)
                points.emplace_back(x, y);
    if (points.empty())
        return ::testing::AssertionFailure() << "no text where \"" << text << "\" should be";
    Offsets expected = textPixels(text, fontSize);
    // Shape and size must match exactly. One stray pixel of the same colour in the rectangle fails
    // the check, so the area has to be chosen to hold the text alone.
    if (fromCorner(points) != expected)
        return ::testing::AssertionFailure()
               << "the text shown is not \"" << text << "\" (" << points.size()
               << " pixels where it has " << expected.size() << ")";
    return ::testing::AssertionSuccess();
}

ScriptBuilder& ScriptBuilder::line(const std::string& step)
{
    steps << step << "\n";
    return *this;
}

ScriptBuilder& ScriptBuilder::wait(int ticks)
{
    return line("wait " + std::to_string(ticks));
}

ScriptBuilder& ScriptBuilder::shot(const std::string& name)
{
    return wait().line("screenshot " + name);
}

ScriptBuilder& ScriptBuilder::keys(const std::string& names)
{
    return line("key " + names);
}

// Quotes and backslashes get a backslash in front: a"b becomes the step text "a\"b".
ScriptBuilder& ScriptBuilder::type(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return line("text " + quoted + "\"");
}

// Moves are relative, so the tracked position must be right. From the start at (320, 240), a
// target of (270, 297) gives "move -50 57". A raw "move" step passed to line() doesn't update x
// and y, and a later pointTo() would then start from the wrong place.
ScriptBuilder& ScriptBuilder::pointTo(int toX, int toY)
{
    line("move " + std::to_string(toX - x) + " " + std::to_string(toY - y));
    x = std::clamp(toX, 0, 639);
    y = std::clamp(toY, 0, 479);
    return *this;
}

ScriptBuilder& ScriptBuilder::clickAt(int toX, int toY)
{
    return pointTo(toX, toY).wait().line("click").wait();
}

ScriptBuilder& ScriptBuilder::park()
{
    return pointTo(630, 470);
}

// The first Right reaches item 0, so item + 1 presses are sent: menuBar(2) gives "key Right Right
// Right", then Enter.
ScriptBuilder& ScriptBuilder::menuBar(int item)
{
    std::string rights;
    for (int i = 0; i <= item; ++i)
        rights += i ? " Right" : "Right";
    return keys(rights).keys("Enter").wait();
}

ScriptBuilder& ScriptBuilder::fileMenu(int lineNumber)
{
    menuBar(0);
    std::string downs;
    for (int i = 0; i < lineNumber; ++i)
        downs += i ? " Down" : "Down";
    return keys(downs).keys("Enter").wait();
}

// Up from the freshly opened menu goes round to its last line, so this doesn't depend on how many
// lines the menu has.
ScriptBuilder& ScriptBuilder::quit()
{
    return menuBar(0).keys("Up").keys("Enter");
}

ScriptBuilder& ScriptBuilder::compile()
{
    return menuBar(1).keys("Enter").wait();
}

ScriptBuilder& ScriptBuilder::openWorld(const std::string& name)
{
    // The box's OK button lies at (130, 150) from its corner (120, 140).
    return fileMenu(2).type(name).clickAt(270, 297);
}

ScriptBuilder& ScriptBuilder::newWorld(const std::string& name)
{
    return fileMenu(1).type(name).clickAt(270, 297);
}

ScriptBuilder& ScriptBuilder::setEditor(const std::string& path)
{
    menuBar(2).keys("Down Down").keys("Enter").wait();
    // 82 presses in total, this one and 81 from the loop, sent as a single key step.
    std::string erase = "Backspace";
    for (int i = 1; i < 82; ++i)
        erase += " Backspace";
    // The box's OK button lies at (130, 100) from its corner (120, 140).
    return keys(erase).type(path).clickAt(270, 247);
}

ScriptBuilder& ScriptBuilder::setCoarseness(const std::string& typed)
{
    menuBar(2).keys("Down").keys("Enter").wait();
    if (!typed.empty())
        type(typed);
    // The box's OK button lies at (130, 100) from its corner (120, 100).
    return clickAt(270, 207);
}

// Renderer lines are 10 pixels apart, so renderer 2 is clicked at y = 203. The default of -1 skips
// both clicks.
ScriptBuilder& ScriptBuilder::renderDialog(const RenderChoice& choice)
{
    menuBar(4);
    if (choice.renderer >= 0) {
        // "Change Renderer" beside the dialog, then the line of the renderer.
        clickAt(370, 161);
        clickAt(350, 183 + 10 * choice.renderer);
    }
    // The focus starts in New Width; Tab goes on to New Height, the dither
    // check, the name and the scale.
    if (!choice.width.empty())
        type(choice.width);
    // The Tabs are sent even when a field is left alone, because each later field is reached by
    // counting them from New Width.
    keys("Tab");
    if (!choice.height.empty())
        type(choice.height);
    keys("Tab Tab");
    if (!choice.name.empty())
        type(choice.name);
    keys("Tab");
    if (!choice.scale.empty())
        type(choice.scale);
    // OK at (130, 250), CANCEL at (210, 250) from the corner (120, 90).
    return choice.cancel ? clickAt(350, 347) : clickAt(270, 347);
}

ScriptBuilder& ScriptBuilder::closeRender()
{
    return keys("Down").keys("Enter").wait();
}

std::string LumoSession::terminalRun(const ScriptBuilder& script) const
{
    // The command uses relative paths, so it has to be started in the session's folder. The
    // backslash before $? keeps the outer shell from expanding it; the inner sh does so after lumo
    // has ended.
    write("session.script", script.text());
    return "sh -c \"LUMO_DISPLAY=headless LUMO_SCRIPT=session.script "
           "LUMO_SCREENSHOT_DIR=shots " LUMO_PATH " 2>lumo-err.txt; echo \\$? >lumo-status.txt\"";
}

LumoSession::LumoSession(const std::string& name)
    : dir(std::string(LUMO_BINARY_DIR) + "/tests/modeller/work/" + name)
{
    // Two sessions with the same name share one folder, and the second deletes what the first
    // left.
    fs::remove_all(dir);
    fs::create_directories(dir + "/shots");
}

void LumoSession::write(const std::string& file, const std::string& text) const
{
    // Binary mode keeps the \r\n line ends of the world files as given. An existing file is
    // replaced.
    std::ofstream(path(file), std::ios::binary) << text;
}

void LumoSession::writeStandInEditor() const
{
    write("editor.sh", STAND_IN_EDITOR);
    fs::permissions(path("editor.sh"), fs::perms::owner_all);
}

bool LumoSession::exists(const std::string& file) const
{
    return fs::exists(path(file));
}

// A file that can't be opened reads as an empty string; exists() tells it from an empty one.
std::string LumoSession::read(const std::string& file) const
{
    std::ifstream in(path(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the top folder is listed, so screenshots and stderr.txt under shots don't appear, but
// session.script does. Directory order is unspecified, hence the sort.
std::vector<std::string> LumoSession::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

LumoRun LumoSession::run(const ScriptBuilder& script, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) const
{
    const std::string scriptPath = path("session.script");
    write("session.script", script.text());
    // Standard error goes to a file, which leaves a single pipe for the parent to drain.
    const std::string errorsPath = dir + "/shots/stderr.txt";

    int fds[2];
    LumoRun result;
    if (::pipe(fds) != 0)
        return result;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::setenv("LUMO_DISPLAY", "headless", 1);
        ::setenv("LUMO_SCRIPT", scriptPath.c_str(), 1);
        ::setenv("LUMO_SCREENSHOT_DIR", (dir + "/shots").c_str(), 1);
        // These come after the defaults above, so a caller's value wins.
        for (const auto& [key, value] : environment)
            ::setenv(key.c_str(), value.c_str(), 1);
        if (::chdir(dir.c_str()) != 0)
            ::_exit(98);
        std::vector<std::string> words{LUMO_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The pointers refer into the strings of words, so they are taken only once that vector
        // has stopped growing.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(LUMO_PATH, argv.data());
        ::_exit(97);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t got;
    // read() gives 0 only when every write end is closed, which is why the parent closes its own
    // copy first. Draining before waitpid() matters too: a child with more output than the pipe
    // holds would block and never exit.
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    // A run ended by a signal gives -1 with exited false. From the child's code before lumo
    // starts, 98 means the folder couldn't be entered and 97 that the exec failed.
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorsPath);
    std::ostringstream text;
    text << errors.rdbuf();
    result.errors = text.str();
    return result;
}

Screenshot LumoSession::shot(const std::string& name) const
{
    Screenshot s;
    // EXPECT_TRUE records the failure but lets the test go on with an empty screenshot.
    EXPECT_TRUE(s.load(dir + "/shots/" + name + ".png")) << "screenshot " << name;
    return s;
}

bool PictureFile::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 4)
        return false;
    // Words are little-endian: bytes 0x40 0x01 give 320.
    auto word = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    width = static_cast<int16_t>(word(0));
    height = static_cast<int16_t>(word(2));
    // A pixel takes 6 bytes, three 16-bit samples. With width 2 a row is 12 bytes, so a 30-byte
    // body holds 2 rows and 6 extra bytes. A zero or negative width gives no rows and counts the
    // whole body as extra.
    int64_t rowBytes = int64_t{width} * 6;
    int64_t body = static_cast<int64_t>(bytes.size()) - 4;
    rows = rowBytes > 0 ? body / rowBytes : 0;
    extraBytes = rowBytes > 0 ? body % rowBytes : body;
    samples.clear();
    // An odd last byte makes no sample, though extraBytes still counts it.
    for (size_t at = 4; at + 1 < bytes.size(); at += 2)
        samples.push_back(word(at));
    return true;
}

uint16_t PictureFile::sample(int x, int y, int channel) const
{
    // At width 320, pixel (2, 1) channel 1 is sample (320 + 2) * 3 + 1 = 967. Only the end of the
    // data is checked, so x must stay below width or the index lands in the next row.
    size_t i = (static_cast<size_t>(y) * width + x) * 3 + channel;
    return i < samples.size() ? samples[i] : 0;
}
