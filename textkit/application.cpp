// The application window: title row, menu bar, desktop and status bar, and
// the commands every application gets from the kit: Exit, the DOS shell,
// Save options, help and the Window menu.

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/host_settings.h"
#include "platform/core/program_runner.h"
#include "platform/terminal/keys.h"
#include "textkit/boxes.h"
#include "textkit/dialogs.h"
#include "textkit/internal.h"
#include "textkit/menus.h"
#include "textkit/system.h"

namespace kit {

// The order of this list ties several things together: the entries ID_WINDOW + i of the Window
// menu, the rows of the More windows dialog and the round made by Ctrl+F6.
std::vector<KitWindow*> windowMenuList();
void paintMenuBar(KitWindow* app, const Rect& clip);

namespace {

// Hands the terminal to the user's shell and takes it back afterwards.
void runDosShell()
{
    const std::string program = host::userShell();
    // The terminal is given up before anything is printed, so the hint lands on the shell's screen
    // and not in the kit's display.
    if (terminal)
        terminal->suspend();
    std::printf("Type exit to return to the application.\n");
    // Without the flush the hint could stay in the buffer until after the shell has ended.
    std::fflush(stdout);
    const dos::RunResult result = dos::runProgram(program, {});
    if (terminal)
        terminal->resume();
    // The screen may have another size after the shell, so the layout is worked out again before
    // everything is repainted.
    layoutForScreen();
    invalidateScreen();
    // Only a failure to start is reported, not the shell's exit code. The box waits until the
    // terminal is back, because it is drawn by the kit.
    if (result.error != dos::RunError::None) {
        const std::string text = "Cannot start the shell\n" + program;
        showGenericMessageBox(applicationWindow, "Error", text.c_str(), "   OK   ", nullptr,
                              handleErrorBoxMessage);
    }
}

// The entry chosen in the More windows dialog.
int chosenWindow = -1;

int moreWindowsProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        // The base class runs first so that the list box exists when it is filled.
        baseClassProcedure(w, m, p1, p2);
        // Rows are added in list order, so the row number chosen later serves as the index into
        // windowMenuList().
        for (KitWindow* x : windowMenuList())
            addComboBoxListItem(w, ID_WINDOWLIST, x->title.empty() ? "Untitled" : x->title.c_str());
        if (KitWindow* l = findControlWindow(w, ID_WINDOWLIST, LISTBOX))
            sendWindowMessage(l, LB_SETSELECTION, 0, 0);
        return 1;
    }
    // The selection is read before the base class handles OK, while the list box can still be
    // asked.
    if (m == COMMAND && p1 == ID_OK && p2 == 0)
        if (KitWindow* l = findControlWindow(w, ID_WINDOWLIST, LISTBOX))
            chosenWindow = sendWindowMessage(l, LB_CURRENTSELECTION, 0, 0);
    return baseClassProcedure(w, m, p1, p2);
}

// More windows...: every window in a list to choose from.
void chooseFromAllWindows(KitWindow* app)
{
    const std::vector<KitWindow*> list = windowMenuList();
    static DialogTemplate dialog = {
        "ID_MOREWINDOWS",
        "Windows",
        -1,
        -1,
        16,
        40,
        {
            {LISTBOX, nullptr, 1, 1, 10, 36, ID_WINDOWLIST, "ID_WINDOWLIST"},
            {BUTTON, "   ~OK   ", 5, 12, 1, 8, ID_OK, "ID_OK"},
            {BUTTON, " ~Cancel ", 24, 12, 1, 8, ID_CANCEL, "ID_CANCEL"},
        },
    };
    // Clears the choice of an earlier dialog, so that OK without a new one selects nothing.
    chosenWindow = -1;
    if (runDialogBox(app, &dialog, true, moreWindowsProcedure) && chosenWindow >= 0 &&
        chosenWindow < static_cast<int>(list.size())) {
        KitWindow* w = windowMenuList()[chosenWindow];
        giveFocus(w);
        if (w->condition == WindowCondition::Minimised)
            sendWindowMessage(w, RESTORE, 0, 0);
    }
}

// Ctrl+F6: the focus to the next window of the desktop. Focus raises a
// window, so the next one after the top is the bottom one, and the key goes
// round every window in turn.
void focusNextWindow()
{
    // An open modal dialog keeps the focus. Closed dialogs can still be on the stack and do not
    // count.
    if (std::any_of(modalStack.begin(), modalStack.end(),
                    [](const KitWindow* m) { return !m->closed; }))
        return;
    const std::vector<KitWindow*> list = windowMenuList();
    if (list.empty())
        return;
    // Used when the focus is in none of the listed windows.
    size_t next = list.size() - 1;
    // The focus may be in a control inside a window, so ancestry is tested and not equality. With
    // three windows and the focus in the last, (2 + 1) % 3 leads to the first.
    for (size_t i = 0; i < list.size(); ++i)
        if (isDescendantOf(focusedWindow, list[i]))
            next = (i + 1) % list.size();
    KitWindow* w = list[next];
    giveFocus(w);
    if (w->condition == WindowCondition::Minimised)
        sendWindowMessage(w, RESTORE, 0, 0);
}

const char* helpTopicOf(long command)
{
    switch (command) {
    case ID_HELPHELP:
        return "ID_HELPHELP";
    case ID_EXTHELP:
        return "ID_EXTHELP";
    case ID_KEYSHELP:
        return "ID_KEYSHELP";
    case ID_HELPINDEX:
        return "ID_HELPINDEX";
    default:
        return "";
    }
}

} // namespace

void helpRequest(KitWindow* w, const char* topic)
{
    // A null topic reaches the hook as an empty string. A hook that returns true has dealt with
    // the request; otherwise the message box appears.
    if (kitHelpHook && kitHelpHook(w, topic ? topic : ""))
        return;
    showGenericMessageBox(applicationWindow, "Help", "No help is available for this item.",
                          "   OK   ", nullptr, handleMessageBoxMessage);
}

void paintApplication(KitWindow* w, const Rect& clip)
{
    const Rect r = w->rect;
    const bool border = (w->attributes & HASBORDER) && kitDisplayOptions.border;
    const Rect client = clientRect(w);
    const uint8_t desk = colourAttribute(APPLICATION, STANDARD_COLOUR);
    // Painting goes from back to front: background, texture, frame, title, menu bar, status bar.
    // Later parts overwrite earlier ones, so the order matters.
    fillRect(r, ' ', desk, clip);
    if (kitDisplayOptions.texture)
        fillRect(client, glyph::LIGHT_SHADE, colourAttribute(DESKTOP, STANDARD_COLOUR), clip);
    if (border)
        drawFrame(r, false, colourAttribute(APPLICATION, FRAME_COLOUR), clip);
    // The title row.
    const uint8_t titleAttr = colourAttribute(TITLEBAR, STANDARD_COLOUR);
    // Without a border the title row is painted even if titles are switched off; with a border and
    // no title, the top line of the frame shows instead.
    if (kitDisplayOptions.title || !border) {
        fillRect({r.left, r.top, r.right, r.top + 1}, ' ', titleAttr, clip);
        // Centres the title: 10 characters in a row of 80 start at column 35.
        const int x = r.left + (r.width() - static_cast<int>(w->title.size())) / 2;
        putText(x, r.top, w->title, titleAttr, clip);
    }
    if (w->extension)
        paintMenuBar(w, clip);
    if ((w->attributes & HASSTATUSBAR) && kitDisplayOptions.statusBar) {
        const int y = r.bottom - 1;
        const uint8_t attr = colourAttribute(STATUSBAR, STANDARD_COLOUR);
        fillRect({r.left, y, r.right, y + 1}, ' ', attr, clip);
        putText(r.left + 1, y, "F1=Help", colourAttribute(STATUSBAR, HIGHLIGHT_COLOUR), clip);
        // Starts at column 10, clear of the help hint. In a row of 80 the limit is 69 characters,
        // which leaves the last column free.
        putText(r.left + 10, y, w->statusText, attr, clip, r.width() - 11);
    }
}

int applicationProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case CREATE_WINDOW:
        // Message boxes opened from here use this global as their parent, so it is set as soon as
        // the window is created.
        applicationWindow = w;
        w->rect = screenRect();
        w->restoreRect = w->rect;
        return 1;
    case ADDSTATUS:
        // p1 carries a pointer to a C string; zero clears the status text.
        w->statusText = p1 ? reinterpret_cast<const char*>(p1) : "";
        invalidateScreen();
        return 1;
    case KEYBOARD:
        if (p1 == ALT_F4) {
            // Sent as a command so that the key and the menu entry take the same way out.
            sendWindowMessage(w, COMMAND, ID_EXIT, 0);
            return 1;
        }
        if (p1 == CTRL_F6) {
            focusNextWindow();
            return 1;
        }
        return 0;
    case LEFT_BUTTON:
        // A click on the desktop takes the focus only if no window has it, so it does not pull the
        // focus from a window in use.
        if (takesFocus(w) && !focusedWindow)
            giveFocus(w);
        return 1;
    case MAXIMIZE:
    case MINIMIZE:
    case RESTORE:
    case MOVE:
    case SIZE:
        return 1; // the application window always covers the screen
    case COMMAND:
        // Commands with a non-zero p2 are left unhandled here, even if their ID matches one below.
        if (p2 != 0)
            return 0;
        switch (p1) {
        case ID_EXIT:
        case ID_SYSCLOSE:
            sendWindowMessage(w, CLOSE_WINDOW, 0, 0);
            return 1;
        case ID_DOS:
            runDosShell();
            return 1;
        case ID_SAVEOPTIONS:
            if (kitSaveOptionsHook)
                kitSaveOptionsHook();
            return 1;
        case ID_HELPHELP:
        case ID_EXTHELP:
        case ID_KEYSHELP:
        case ID_HELPINDEX:
            helpRequest(w, helpTopicOf(p1));
            return 1;
        case ID_HELP:
            helpRequest(w, w->helpTopic.c_str());
            return 1;
        case ID_CLOSEALL:
            // The loop runs over a list built beforehand, so closing windows does not disturb it.
            // The first window that answers 0 to the close request stops the rest from being
            // closed.
            for (KitWindow* x : windowMenuList())
                if (!sendWindowMessage(x, CLOSE_WINDOW, 0, 0))
                    break;
            return 1;
        case ID_MOREWINDOWS:
            chooseFromAllWindows(w);
            return 1;
        default:
            // Nine entries stand for the first nine windows: ID_WINDOW + 2 is the third. An entry
            // past the end of the list does nothing but still counts as handled.
            if (p1 >= ID_WINDOW && p1 < ID_WINDOW + 9) {
                const std::vector<KitWindow*> list = windowMenuList();
                const size_t i = static_cast<size_t>(p1 - ID_WINDOW);
                if (i < list.size()) {
                    giveFocus(list[i]);
                    if (list[i]->condition == WindowCondition::Minimised)
                        sendWindowMessage(list[i], RESTORE, 0, 0);
                }
                return 1;
            }
            return 0;
        }
    default:
        // Messages without a case above go to the base of the APPLICATION class; the cases return
        // by themselves and do not reach it.
        return classBase(APPLICATION, w, m, p1, p2);
    }
}

} // namespace kit
