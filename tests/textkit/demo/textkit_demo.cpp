// A small program on the kit for the end-to-end test: a menu bar, document
// windows, a dialog with every control and message boxes.

#include <cstdio>

#include "textkit/textkit.h"

namespace {

// ID_SETTINGS is a menu command, while the others name items of settingsDialog. Command ids and
// item ids both arrive as p1 of COMMAND, so these must not collide with ids of the kit such as
// ID_NEW or ID_OK.
enum : int {
    ID_SETTINGS = 300,
    ID_NAME = 301,
    ID_PORT = 302,
    ID_MARGIN = 303,
    ID_COLOURS = 304,
    ID_BEEP = 305
};

// Counts the documents opened so far and is not lowered when one closes. newDocument takes both
// the title number and the position from it.
int documentCount = 0;

// A tilde marks the hot key letter, and an item's third value is a key that works without opening
// the menu, such as Alt+X for Exit. The Window menu has no items here and names prepareWindowMenu
// instead. The table is not const because the check mark of Insert lives in it, and
// documentProcedure reads it from there.
MenuBarTable demoMenu = {
    {
        {"~File",
         "New documents, DOS shell, exit",
         nullptr,
         {{"~New", ID_NEW}, {MENU_SEPARATOR}, {"~DOS", ID_DOS}, {"E~xit", ID_EXIT, ALT_X}}},
        {"~Edit",
         "Clipboard and paragraph",
         nullptr,
         {{"~Undo", ID_UNDO, ALT_BS},
          {MENU_SEPARATOR},
          {"Cu~t", ID_CUT, SHIFT_DEL},
          {"~Copy", ID_COPY, CTRL_INS},
          {"~Paste", ID_PASTE, SHIFT_INS},
          {MENU_SEPARATOR},
          {"Pa~ragraph", ID_PARAGRAPH, ALT_P}}},
        {"~Search",
         "Search and replace",
         nullptr,
         {{"~Search...", ID_SEARCH}, {"~Replace...", ID_REPLACE}, {"~Next", ID_SEARCHNEXT, F3}}},
        {"~Options",
         "Demo options",
         nullptr,
         {{"~Insert", ID_INSERT, INS, TOGGLE | CHECKED}, {"~Settings...", ID_SETTINGS}}},
        {"~Window", "Select/close document windows", prepareWindowMenu, {}},
        {"~Help", "Get help", nullptr, {{"~About...", ID_ABOUT}}},
    },
    {},
};

// The two -1 values centre the dialog, and 17 and 40 are its height and width. Each item gives
// column, row, height, width and id. The order of the items is the Tab order. A label carries the
// id of its control, so that its hot key can move the focus there.
const DialogTemplate settingsDialog = {
    "Settings",
    "Settings",
    -1,
    -1,
    17,
    40,
    {
        {TEXT, "~Name:", 1, 1, 1, 6, ID_NAME, nullptr},
        {EDITBOX, nullptr, 9, 1, 1, 26, ID_NAME, nullptr},
        {BOX, "Printer", 1, 3, 6, 36, 0, nullptr},
        {TEXT, "~Port:", 3, 4, 1, 6, ID_PORT, nullptr},
        {COMBOBOX, nullptr, 12, 4, 6, 9, ID_PORT, nullptr},
        {TEXT, "~Margin:", 3, 6, 1, 8, ID_MARGIN, nullptr},
        {SPINBUTTON, nullptr, 12, 6, 1, 6, ID_MARGIN, nullptr},
        {TEXT, "~Colours:", 1, 9, 1, 9, ID_COLOURS, nullptr},
        {LISTBOX, nullptr, 12, 9, 3, 14, ID_COLOURS, nullptr},
        {CHECKBOX, "~Beep", 28, 10, 1, 8, ID_BEEP, nullptr},
        {BUTTON, "   ~OK   ", 4, 13, 1, 8, ID_OK, nullptr},
        {BUTTON, " ~Cancel ", 16, 13, 1, 8, ID_CANCEL, nullptr},
        {BUTTON, "  ~Help  ", 28, 13, 1, 8, ID_HELP, nullptr},
    },
};

int settingsProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        // The base class must run first, since it creates the controls that the calls below fill.
        const int r = baseClassProcedure(w, m, p1, p2);
        putDialogItemText(w, ID_NAME, "Lumo");
        putDialogItemText(w, ID_PORT, "Lpt1");
        for (const char* p : {"Lpt1", "Lpt2", "Com1"})
            addComboBoxListItem(w, ID_PORT, p);
        // The type is needed as well as the id, because the Margin label has the same id.
        KitWindow* spin = findControlWindow(w, ID_MARGIN, SPINBUTTON);
        char number[8];
        // The values go in from high to low, so the Up key, which moves to an earlier entry,
        // raises the number. The index of a value is 80 minus the value: 80 is at 0 and 0 is at
        // 80.
        for (int v = 80; v >= 0; --v) {
            std::snprintf(number, sizeof number, "%3d", v);
            sendWindowMessage(spin, ADDTEXT, reinterpret_cast<long>(number), 0);
        }
        // Selects the value 6, at index 74.
        sendWindowMessage(spin, LB_SETSELECTION, 80 - 6, 0);
        for (const char* c : {"Colour", "Monochrome", "Reverse"})
            addComboBoxListItem(w, ID_COLOURS, c);
        return r;
    }
    return baseClassProcedure(w, m, p1, p2);
}

// The cursor fields count from 0 and the status bar from 1. After "BOX 0 0 0", nine characters,
// cursorColumn is 9 and the bar shows column 10. The text goes to the parent, so the document must
// be a child of the window with the status bar.
void showPosition(KitWindow* doc)
{
    char status[40];
    std::snprintf(status, sizeof status, "Line:%4d  Column: %2d", doc->cursorLine + 1,
                  doc->cursorColumn + 1);
    sendWindowMessage(doc->parent, ADDSTATUS, reinterpret_cast<long>(status), 0);
}

// The base class handles focus and cursor messages first, so that the position shown is the new
// one. SETFOCUS with p1 zero means the focus is leaving, and the status text is cleared.
int documentProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case SETFOCUS: {
        const int r = baseClassProcedure(w, m, p1, p2);
        if (p1)
            showPosition(w);
        else
            sendWindowMessage(w->parent, ADDSTATUS, 0, 0);
        return r;
    }
    case KEYBOARD_CURSOR: {
        const int r = baseClassProcedure(w, m, p1, p2);
        showPosition(w);
        return r;
    }
    case COMMAND:
        if (p1 == ID_INSERT && p2 == 0) {
            // The mode is copied from the menu's check mark, not flipped here, so the two agree
            // after the command. The cursor is then shown again for the new mode.
            w->insertMode = isMenuCommandChecked(&demoMenu, ID_INSERT);
            sendWindowMessage(nullptr, SHOW_CURSOR, w->insertMode, 0);
            return 1;
        }
        break;
    default:
        break;
    }
    return baseClassProcedure(w, m, p1, p2);
}

void newDocument(KitWindow* app)
{
    // Places the windows in steps and starts again after nine. The old count gives the position
    // and the raised one the title: NOTES1.TXT has c = 2 and opens at column 2, row 2, NOTES2.TXT
    // has c = 4 and opens at column 6, row 4, and the tenth is back at the first place.
    const int c = 2 + 2 * (documentCount++ % 9);
    char title[32];
    std::snprintf(title, sizeof title, "NOTES%d.TXT", documentCount);
    KitWindow* doc =
        createWindow(EDITBOX, title, 2 * c - 2, c, 14, 54, nullptr, app, documentProcedure, 0x6637);
    doc->wordWrap = true;
    sendWindowMessage(doc, SETFOCUS, 1, 0);
}

// A command handled here returns at once and does not reach the base class. Exit differs: No
// returns 0 and stops the command, while Yes breaks out of the switch so that the base class can
// end the program.
int applicationProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == COMMAND && p2 == 0) {
        switch (p1) {
        case ID_NEW:
            newDocument(w);
            return 1;
        case ID_SETTINGS:
            runDialogBox(w, &settingsDialog, true, settingsProcedure);
            return 1;
        case ID_ABOUT:
            showGenericMessageBox(w, "About the Kit Demo",
                                  "\xDB\xDB\xDB  Text-mode window kit demo\n"
                                  "\xDB\xDB\xDB  Menus, dialogs and edit boxes\n"
                                  "----------------------------------\n"
                                  "Kit demo v1.0",
                                  "   OK   ", nullptr, handleMessageBoxMessage);
            return 1;
        case ID_EXIT:
            if (!showGenericMessageBox(w, nullptr, "Exit?", "  Yes   ", "   No   ",
                                       handleYesNoBoxMessage))
                return 0;
            break;
        default:
            break;
        }
    }
    return baseClassProcedure(w, m, p1, p2);
}

} // namespace

// Messaging must be up before the first window is created, and if it fails to start there is
// nothing to shut down. The application takes the focus first and the new document after it, so
// typing goes to the document. The loop runs until dispatchMessages returns zero.
int main(int, char** argv)
{
    programArguments = argv;
    if (!initMessaging())
        return 1;
    KitWindow* app = createWindow(APPLICATION, "Text Kit Demo", 0, 0, -1, -1, &demoMenu, nullptr,
                                  applicationProcedure, 0xC406);
    sendWindowMessage(app, SETFOCUS, 1, 0);
    newDocument(app);
    while (dispatchMessages()) {
    }
    shutdownMessaging();
    return 0;
}
