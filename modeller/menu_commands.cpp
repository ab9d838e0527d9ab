#include "modeller/menu_commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compiler/compile_pass.h"
#include "compiler/precompile.h"
#include "gfx/boxes.h"
#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"
#include "modeller/layout.h"
#include "modeller/main_screen.h"
#include "modeller/view.h"
#include "platform/core/dos_file.h"
#include "platform/core/program_runner.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "scene/scene_store.h"

namespace {

// What the text fields of the dialogs take.
constexpr int16_t NAME_FIELD_LENGTH = 80;

// std::string formatting of one text argument, for labels and boxes.
std::string formatted(const char* format, const std::string& text)
{
    int size = std::snprintf(nullptr, 0, format, text.c_str());
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, format, text.c_str());
    return out;
}

void showError(const std::string& text)
{
    ErrorBox box(half(screenWidth), half(screenHeight), text.c_str(), 255);
}

// The buttons of a settings dialog, made in the order CANCEL, OK.
struct DialogButtons {
    Button* cancel;
    Button* ok;
};

DialogButtons addButtons(SaveWindow& dialog, int16_t cancelX, int16_t okX, int16_t y)
{
    auto* cancel = new Button(at(dialog.x1, cancelX), at(dialog.y1, y), cancelIcon, doNothing);
    dialog.addArea(cancel);
    auto* ok = new Button(at(dialog.x1, okX), at(dialog.y1, y), okIcon, doNothing);
    dialog.addArea(ok);
    return {cancel, ok};
}

// Runs the dialog until one of its two buttons is chosen; true for OK.
bool runUntilAnswered(SaveWindow& dialog, const DialogButtons& buttons)
{
    dialog.focusFirstField();
    for (;;) {
        int16_t result = dialog.run();
        if (result == buttons.ok->id)
            return true;
        if (result == buttons.cancel->id)
            return false;
    }
}

// The Open and New dialog; true with `typed` filled when OK was chosen. With
// `compileOnOk` the compile runs while the box is still open.
void askWorldFileName(const char* title, int titleX, bool compileOnOk)
{
    int16_t w = screenWidth, h = screenHeight;
    SaveWindow dialog(at(half(w), -200), at(half(h), -100), at(half(w), 200), at(half(h), 100),
                      paintNothing, defaultFramePainter);
    dialog.addArea(new Text(at(dialog.x1, titleX), at(dialog.y1, 20), title, 193, doNothing));
    DialogButtons buttons = addButtons(dialog, 210, 130, 150);
    std::vector<char> typed(100, '\0');
    dialog.addArea(new TextField(at(dialog.x1, 40), at(dialog.y1, 50), "Enter World file name",
                                 typed.data(), 255, NAME_FIELD_LENGTH, 20));
    if (!runUntilAnswered(dialog, buttons))
        return;
    worldFileName = worldFileNameFrom(typed.data());
    if (compileOnOk)
        compileCommand();
}

// The compile box: 300 pixels wide, its caption centred in it.
constexpr int COMPILE_BOX_HALF_WIDTH = 150;
// Room kept between the box's sides and its caption.
constexpr int CAPTION_MARGIN = 10;
// Where a caption of one line stands below the box's top, and how many
// lines the box holds around that place.
constexpr int CAPTION_TOP = 40;
constexpr size_t CAPTION_MAX_LINES = 7;

// The caption of the compile box, one label a line: a text too long for the
// box is wrapped as the message boxes wrap theirs, so that every line lies
// inside the frame and closing the box restores all it covered.
class CompileCaption {
public:
    explicit CompileCaption(SaveWindow& box) : box(box) {}

    // Replaces the caption: the old labels are erased and removed first.
    void show(const std::string& text)
    {
        for (Text* label : labels) {
            eraseArea(*label);
            box.removeArea(label);
        }
        labels.clear();
        const int advance = charWidth + 2, pitch = charHeight + 4;
        const size_t width =
            static_cast<size_t>((2 * (COMPILE_BOX_HALF_WIDTH - CAPTION_MARGIN)) / advance);
        // The labels keep pointers into these texts.
        lines = wrapMessage(text, width, CAPTION_MAX_LINES);
        int top = CAPTION_TOP - static_cast<int>(lines.size() - 1) * pitch / 2;
        for (const std::string& line : lines) {
            int len = static_cast<int>(line.size());
            auto* label = new Text(at(box.x1, COMPILE_BOX_HALF_WIDTH - len * advance / 2),
                                   at(box.y1, top), line.c_str(), 255, doNothing);
            box.addArea(label);
            labels.push_back(label);
            top += pitch;
        }
    }

private:
    SaveWindow& box;
    std::vector<std::string> lines;
    std::vector<Text*> labels;
};

// While the editor has the terminal, the screen (which the window keeps
// showing) says so on one line, in the middle of an otherwise empty screen.
void showEditorRunning(bool terminal)
{
    const char* line = terminal ? "The editor runs in the terminal. LUMO goes on when it ends."
                                : "LUMO goes on when the editor ends.";
    setClipRect(0, 0, screenWidth, screenHeight);
    clearViewport();
    setFontSize(2);
    int len = static_cast<int>(std::strlen(line));
    drawText(static_cast<int16_t>((screenWidth - len * (charWidth + 2)) / 2),
             static_cast<int16_t>((screenHeight - charHeight) / 2), line, UI_WHITE);
    setFontSize(1);
}

// Why the editor could not be run, or null when it ran. A program that
// started is the user's own business, except that without a terminal a
// failure is most likely the want of one.
const char* editorFailure(const dos::RunResult& run, bool terminal)
{
    switch (run.error) {
    case dos::RunError::None:
        return !terminal && run.endedInFailure() ? "No terminal to run editor in." : nullptr;
    case dos::RunError::FileNotFound:
        return "Editor file not found.";
    case dos::RunError::NotEnoughMemory:
        return "Not enough memory to run editor.";
    case dos::RunError::AccessDenied:
        return "No permission to run editor.";
    case dos::RunError::InvalidFormat:
        return "Editor file is not a program.";
    case dos::RunError::GeneralFailure:
        break;
    }
    return "Editor could not be started.";
}

} // namespace

std::string worldFileNameFrom(const std::string& typed)
{
    std::string name = typed;
    if (name.find('.') == std::string::npos)
        name += ".WLD";
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void setModellerColours()
{
    setPaletteEntry(192, 63, 63, 0);
    setPaletteEntry(193, 63, 40, 5);
}

void fileMenuCommand()
{
    int16_t result;
    {
        const int16_t cw = charWidth, ch = charHeight;
        SaveMenu menu(0, 22, static_cast<int16_t>(5 * cw + 24), static_cast<int16_t>(5 * ch + 55),
                      defaultFramePainter);
        auto item = [&](int y, const char* text, Action action) {
            menu.addArea(new Text(at(menu.x1, 8), at(menu.y1, y), text, 255, action));
        };
        item(4 * ch + 24, "Quit ", doNothing);
        item(3 * ch + 20, "-----", doNothing);
        item(2 * ch + 16, "Edit ", editCommand);
        item(ch + 12, "Open ", openCommand);
        item(8, "New  ", newCommand);
        do
            result = menu.run();
        while (result == 1);
    }
    if (result == 0)
        std::exit(0);
}

void optionsMenuCommand()
{
    const int16_t cw = charWidth, ch = charHeight;
    SaveMenu menu(static_cast<int16_t>(15 * cw + 30), 22, static_cast<int16_t>(26 * cw + 66),
                  static_cast<int16_t>(2 * ch + 43), defaultFramePainter);
    menu.addArea(new Text(at(menu.x1, 8), at(menu.y1, ch + 12), " Editor    ", 255, editorCommand));
    menu.addArea(new Text(at(menu.x1, 8), at(menu.y1, 8), " Coarseness", 255, coarsenessCommand));
    menu.run();
}

void openCommand()
{
    askWorldFileName("Open new World definition file", 171 - 15 * charWidth, true);
}

void newCommand()
{
    askWorldFileName("New World definition file", 175 - 13 * charWidth, false);
}

void editorCommand()
{
    int16_t w = screenWidth, h = screenHeight;
    SaveWindow dialog(at(half(w), -200), at(half(h), -100), at(half(w), 200), at(half(h), 50),
                      paintNothing, defaultFramePainter);
    dialog.addArea(new Text(at(dialog.x1, 171 - 15 * charWidth), at(dialog.y1, 20),
                            "Set new World file Editor", 193, doNothing));
    DialogButtons buttons = addButtons(dialog, 210, 130, 100);
    std::vector<char> path(NAME_FIELD_LENGTH + 2, '\0');
    std::strncpy(path.data(), editorPath.c_str(), NAME_FIELD_LENGTH);
    dialog.addArea(new TextField(at(dialog.x1, 20), at(dialog.y1, 50), "Enter Editor path name",
                                 path.data(), 255, NAME_FIELD_LENGTH, 30));
    if (runUntilAnswered(dialog, buttons))
        editorPath = path.data();
}

void coarsenessCommand()
{
    int16_t w = screenWidth;
    SaveWindow dialog(at(half(w), -200), 100, at(half(w), 200), 250, paintNothing,
                      defaultFramePainter);
    dialog.addArea(new Text(at(dialog.x1, 161 - 20 * charWidth), at(dialog.y1, 20),
                            "Set coarseness of polygon approximation", 193, doNothing));
    char old[32];
    std::snprintf(old, sizeof old, "Old coarseness: %d", coarseness);
    dialog.addArea(new Text(at(dialog.x1, 30), at(dialog.y1, 40), old, 127, doNothing));
    DialogButtons buttons = addButtons(dialog, 210, 130, 100);
    int16_t value = 0;
    dialog.addArea(new IntegerField(at(dialog.x1, 30), at(dialog.y1, 60), "New Coarseness", &value,
                                    255, 100, 5));
    if (runUntilAnswered(dialog, buttons))
        coarseness = value;
}

void compileCommand()
{
    int16_t w = screenWidth, h = screenHeight;
    const std::string name = worldFileName;
    SaveWindow box(at(half(w), -COMPILE_BOX_HALF_WIDTH), at(half(h), -150),
                   at(half(w), COMPILE_BOX_HALF_WIDTH), at(half(h), -50), paintNothing,
                   defaultFramePainter);
    CompileCaption caption(box);
    caption.show(formatted("Pre-compiling world file: %s", name));

    if (precompileWorldFile(name.c_str()) == -1) {
        showError(formatted("There were errors in %s during pre-compile.", name));
        return;
    }
    caption.show(formatted("Compiling world file: %s", name));

    if (compileWorldFile(coarseness) != -1) {
        {
            MessageBox done(half(w), half(h), "Compile successful.", 255);
        }
        initViewState();
        previewNeedsClear = 1;
        return;
    }
    std::string message = formatted("Error: %s", errorMessage ? errorMessage : "");
    errorMessage = nullptr;
    showError(message);
    showError(formatted("There were errors in %s during compile.", name));
    // The scene built so far has no preview mesh; what is on the screen
    // belongs to the previous one.
    previewNeedsClear = 1;
}

void editCommand()
{
    hideMouseCursor();
    clearScene();
    const bool terminal = dos::terminalAttached();
    showEditorRunning(terminal);
    restoreTextMode();

    // Names typed by the user are looked up as DOS names; the editor gets
    // the file that was found (or the name to create it under).
    std::string program = dos::findPath(editorPath).value_or(dos::slashes(editorPath));
    std::string file = dos::creationPath(worldFileName);
    dos::RunResult run = dos::runProgram(program, {file});

    setGraphicsMode(videoDriver, videoMode);
    setRgbRampPalette();
    setModellerColours();
    setPaletteEntry(UI_WHITE, 63, 63, 63);
    setPaletteEntry(UI_LIGHT_GREY, 48, 48, 48);
    setPaletteEntry(UI_DARK_GREY, 32, 32, 32);
    setPaletteEntry(UI_BLACK, 0, 0, 0);
    repaintMainScreen();
    // The preview is cleared at the next paint, whatever the closing menu
    // puts back on the screen.
    previewNeedsClear = 1;

    if (const char* why = editorFailure(run, terminal))
        showError(why);
}
