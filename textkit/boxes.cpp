// Message boxes, the momentary message, the watch, the slider box and the
// text window.

#include "textkit/boxes.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/terminal/keys.h"
#include "textkit/dialogs.h"
#include "textkit/internal.h"

namespace {

// Builds every box by measuring its text first and then asking the kit for a window of that size.
// Two routes lead out of here: message boxes and the text window fill a DialogTemplate and block
// in kit::runDialogOfClass until they are answered, while the momentary message, watch and slider
// go through showBox and return an open window to the caller. The message procedures turn letters
// into the ID_OK and ID_CANCEL commands and leave the rest to the dialog base. The slider is
// driven by its caller, whose PAINT messages both report progress and let Esc in.
std::vector<std::string> splitLines(const char* text)
{
    std::vector<std::string> lines;
    std::string s = text ? text : "";
    size_t start = 0;
    for (;;) {
        const size_t end = s.find('\n', start);
        // "ab\ncd" gives "ab" (0 to 2) and then "cd" from offset 3. The piece after the last
        // newline is stored too, so null or empty text still yields one empty line and callers can
        // count on at least one row.
        lines.push_back(
            s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

int longest(const std::vector<std::string>& lines)
{
    size_t n = 0;
    for (const std::string& l : lines)
        n = std::max(n, l.size());
    return static_cast<int>(n);
}

// A box that is not a dialog: centred over the screen within the desktop,
// painted at once.
KitWindow* showBox(WindowClass cls, const char* title, const std::string& text, int width,
                   int height)
{
    const Rect s = kit::screenRect();
    const int left = (s.width() - width) / 2, top = (s.height() - height) / 2;
    // The wished rectangle is kept in unfittedRect beside the fitted one, so the box's full size
    // is not lost when the desktop is too small for it.
    const Rect asked{left, top, left + width, top + height};
    // The plain window procedure: the box takes no focus and holds no controls.
    KitWindow* w = kit::createWindowAt(
        cls, title, kit::boxRectWithin(asked), nullptr, applicationWindow,
        cls == SLIDERBOX ? nullptr : kit::normalProcedure, 0, [&](KitWindow* b) {
            b->text = text;
            b->unfittedRect = asked;
        });
    // The caller goes straight on with its work, so the box has to be drawn before this returns.
    kit::updateScreen();
    return w;
}

} // namespace

bool showGenericMessageBox(KitWindow* parent, const char* title, const char* text,
                           const char* okButton, const char* cancelButton,
                           WindowProcedure procedure)
{
    // The template stores only c_str() pointers into lines and ok, so both must stay alive and
    // unchanged until the modal run below has returned.
    const std::vector<std::string> lines = splitLines(text);
    const std::string ok = okButton ? okButton : "   OK   ";
    const int okWidth = kit::hotTextLength(ok);
    const int cancelWidth = cancelButton ? kit::hotTextLength(cancelButton) : 0;
    const int buttons = okWidth + (cancelButton ? cancelWidth + 3 : 0);
    const int titleWidth = title ? static_cast<int>(std::string(title).size()) + 6 : 0;
    // The widest part wins. With 30-character text, an 8-cell OK and a 10-cell second button,
    // buttons is 8 + 10 + 3 = 21 and the width is max(34, 27, 20) = 34, leaving 32 cells inside
    // the frame.
    const int width = std::max({longest(lines) + 4, buttons + 6, titleWidth, 20});
    // The five extra rows are the frame's two, a blank one above the text, a blank one below it
    // and the button row. Two lines give height 7, with the buttons on inner row 4, the last.
    const int height = static_cast<int>(lines.size()) + 5;

    DialogTemplate dlg;
    dlg.helpTopic = "MessageBox";
    dlg.title = title;
    dlg.height = height;
    dlg.width = width;
    const int inner = width - 2;
    for (size_t i = 0; i < lines.size(); ++i)
        dlg.controls.push_back({TEXT, lines[i].c_str(), 1, static_cast<int>(i) + 1, 1,
                                std::max(1, inner - 2), 0, nullptr});
    const int row = static_cast<int>(lines.size()) + 2;
    // The buttons are centred as one group: 32 inner cells and a group of 21 start at 5, and the
    // second button then stands at 5 + 8 + 3 = 16.
    const int first = (inner - buttons) / 2;
    dlg.controls.push_back({BUTTON, ok.c_str(), first, row, 1, okWidth, ID_OK, "ID_OK"});
    if (cancelButton)
        dlg.controls.push_back({BUTTON, cancelButton, first + okWidth + 3, row, 1, cancelWidth,
                                ID_CANCEL, "ID_CANCEL"});
    // The class follows from the procedure's address, so a different procedure that merely
    // forwards to handleErrorBoxMessage gets a MESSAGEBOX.
    const WindowClass cls = procedure == handleErrorBoxMessage ? ERRORBOX : MESSAGEBOX;
    return kit::runDialogOfClass(cls, parent ? parent : applicationWindow, &dlg, true,
                                 procedure ? procedure : handleMessageBoxMessage);
}

int handleMessageBoxMessage(KitWindow* w, Message m, long p1, long p2)
{
    return baseClassProcedure(w, m, p1, p2);
}

int handleYesNoBoxMessage(KitWindow* w, Message m, long p1, long p2)
{
    if (m == KEYBOARD) {
        // Special keys lie outside the range std::tolower accepts, so they become 0 here and are
        // compared only through p1.
        const int c = p1 < 256 ? std::tolower(static_cast<int>(p1)) : 0;
        if (c == 'y' || p1 == ALT_Y)
            return sendWindowMessage(w, COMMAND, ID_OK, 0);
        if (c == 'n' || p1 == ALT_N)
            return sendWindowMessage(w, COMMAND, ID_CANCEL, 0);
    }
    return baseClassProcedure(w, m, p1, p2);
}

int handleErrorBoxMessage(KitWindow* w, Message m, long p1, long p2)
{
    // The message still goes on to the base class after the beep, because that is where the box's
    // controls are created.
    if (m == CREATE_WINDOW && kit::terminal)
        kit::terminal->beep();
    return baseClassProcedure(w, m, p1, p2);
}

KitWindow* showMomentaryMessage(const char* text)
{
    const std::vector<std::string> lines = splitLines(text);
    return showBox(MESSAGEBOX, nullptr, text ? text : "", longest(lines) + 4,
                   static_cast<int>(lines.size()) + 2);
}

KitWindow* showWatchIcon()
{
    // The ten characters of the text plus the same margins as a momentary message: 10 + 4 wide, 1
    // + 2 high.
    return showBox(WATCHICON, nullptr, "Working...", 14, 3);
}

KitWindow* showSliderBox(int width, const char* title, const char* text)
{
    const int bar = std::clamp(width, 10, 70);
    // A request for 5 cells is raised to a bar of 10, and 10 + 10 is still below the minimum box
    // width of 23; a request for 100 is cut to 70 and gives a box of 80. Longer text widens the
    // box but not the bar.
    const int boxWidth =
        std::max({bar + 10, 23, text ? static_cast<int>(std::string(text).size()) + 4 : 0});
    KitWindow* w = showBox(SLIDERBOX, title, text ? text : "", boxWidth, 7);
    w->percent = 0;
    return w;
}

namespace kit {

int sliderProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case PAINT:
        w->percent = static_cast<int>(std::clamp(p1, 0L, 100L));
        // The caller is busy and reads no keys itself, so input is polled on each progress report.
        // This must come before cancelled is tested, or an Esc pressed now would be noticed only
        // at the next report.
        pollInputFor(w);
        updateScreen();
        return w->cancelled ? 0 : 1;
    case KEYBOARD:
        // Esc only sets the flag; the box stays open and the caller learns of it from the 0 that
        // PAINT answers.
        if (p1 == ESC)
            w->cancelled = true;
        return 1;
    case LEFT_BUTTON:
        return 1;
    default:
        return classBase(SLIDERBOX, w, m, p1, p2);
    }
}

} // namespace kit

void showTextWindow(KitWindow* parent, const char* title, const char* text)
{
    const Rect s = kit::desktopRect();
    DialogTemplate dlg;
    dlg.helpTopic = "Help";
    dlg.title = title;
    dlg.width = std::min(76, s.width());
    dlg.height = std::min(22, s.height());
    const int inner = dlg.width - 2, rows = dlg.height - 2;
    // The text takes all inner rows but two. With a height of 22 there are 20: the text has rows 0
    // to 17, row 18 stays blank and the button is on row 19.
    dlg.controls.push_back({EDITBOX, nullptr, 0, 0, rows - 2, inner, ID_TEXTLINE, nullptr,
                            static_cast<uint16_t>(MULTILINE | READONLY | HASBORDER | VSCROLLBAR)});
    dlg.controls.push_back(
        {BUTTON, "  ~Close  ", (inner - 10) / 2, rows - 1, 1, 10, ID_OK, "ID_OK"});
    // Procedure::run is a plain function pointer and can capture nothing, so the text reaches it
    // through this static, set right before the dialog is created.
    static const char* shown = nullptr;
    shown = text;
    struct Procedure {
        static int run(KitWindow* w, Message m, long p1, long p2)
        {
            // The base class goes first because it creates the controls on CREATE_WINDOW; before
            // that the search for the edit box would find nothing.
            const int r = baseClassProcedure(w, m, p1, p2);
            if (m == CREATE_WINDOW)
                if (KitWindow* box = findControlWindow(w, ID_TEXTLINE, EDITBOX))
                    sendWindowMessage(box, SETTEXT, reinterpret_cast<long>(shown ? shown : ""), 0);
            return r;
        }
    };
    kit::runDialogOfClass(HELPBOX, parent ? parent : applicationWindow, &dlg, true, Procedure::run);
}
