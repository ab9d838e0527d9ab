// The editor's menu bar and the callbacks that prepare its pop-downs.

#include "editor/editor_app.h"

// Builds the menu bar as one table and switches its commands on and off to suit the window in use.
// The table is made once at program start and again by startEditor for each run. The prepare
// callbacks named in it receive a window, turn their commands off, then turn back on those that
// window allows. They all change the shared editorMainMenu through setActive, so they act on the
// current table and not on a copy.
MenuBarTable editorMainMenu = makeEditorMainMenu();

// Every entry that starts INACTIVE is listed in one of the prepare callbacks below, which is where
// it gets switched on. A new INACTIVE entry needs adding to such a list too, or these callbacks
// will never enable it.
MenuBarTable makeEditorMainMenu()
{
    const char* const sep = MENU_SEPARATOR;
    // The first list is the bar, the second the cascaded pop-downs. The Tabs pop-down ends with
    // ID_TABS, the command of the CASCADED entry it belongs to, so the two must agree. The blank
    // in "~Tabs ( )" is the place updateTabsMenuTitle writes its digit into and must stay.
    return MenuBarTable{
        {
            {"~File",
             "Read/write/print files. Go to DOS",
             prepareFileMenu,
             {
                 {"~New", ID_NEW, 0, 0, "ID_NEW"},
                 {"~Open...", ID_OPEN, 0, 0, "ID_OPEN"},
                 {sep},
                 {"~Save", ID_SAVE, 0, INACTIVE, "ID_SAVE"},
                 {"Save ~as...", ID_SAVEAS, 0, INACTIVE, "ID_SAVEAS"},
                 {"D~elete", ID_DELETEFILE, 0, INACTIVE, "ID_DELETEFILE"},
                 {sep},
                 {"~Print", ID_PRINT, 0, INACTIVE, "ID_PRINT"},
                 {"P~rinter setup...", ID_PRINTSETUP, 0, 0, "ID_PRINTSETUP"},
                 {sep},
                 {"~DOS", ID_DOS, 0, 0, "ID_DOS"},
                 {"E~xit", ID_EXIT, ALT_X, 0, "ID_EXIT"},
             }},
            {"~Edit",
             "Clipboard, delete text, paragraph",
             prepareEditMenu,
             {
                 {"~Undo", ID_UNDO, ALT_BS, INACTIVE, "ID_UNDO"},
                 {sep},
                 {"Cu~t", ID_CUT, SHIFT_DEL, INACTIVE, "ID_CUT"},
                 {"~Copy", ID_COPY, CTRL_INS, INACTIVE, "ID_COPY"},
                 {"~Paste", ID_PASTE, SHIFT_INS, INACTIVE, "ID_PASTE"},
                 {sep},
                 {"Cl~ear", ID_CLEAR, 0, INACTIVE, "ID_CLEAR"},
                 {"~Delete", ID_DELETETEXT, DEL, INACTIVE, "ID_DELETETEXT"},
                 {sep},
                 {"Pa~ragraph", ID_PARAGRAPH, ALT_P, INACTIVE, "ID_PARAGRAPH"},
             }},
            {"~Search",
             "Search and replace",
             prepareSearchMenu,
             {
                 {"~Search...", ID_SEARCH, 0, INACTIVE, "ID_SEARCH"},
                 {"~Replace...", ID_REPLACE, 0, INACTIVE, "ID_REPLACE"},
                 {"~Next", ID_SEARCHNEXT, F3, INACTIVE, "ID_SEARCHNEXT"},
             }},
            {"~Options",
             "Editor and display options",
             nullptr,
             {
                 {"~Insert", ID_INSERT, INS, TOGGLE, "ID_INSERT"},
                 {"~Word wrap", ID_WRAP, 0, TOGGLE, "ID_WRAP"},
                 {"~Tabs ( )", ID_TABS, 0, CASCADED, "ID_TABS"},
                 {sep},
                 {"~Save options", ID_SAVEOPTIONS, 0, 0, "ID_SAVEOPTIONS"},
             }},
            {"~Window", "Select/close document windows", prepareWindowMenu, {}},
            {"~Help",
             "Get help",
             nullptr,
             {
                 {"~Help for help...", ID_HELPHELP, 0, 0, "ID_HELPHELP"},
                 {"~Extended help...", ID_EXTHELP, 0, 0, "ID_EXTHELP"},
                 {"~Keys help...", ID_KEYSHELP, 0, 0, "ID_KEYSHELP"},
                 {"Help ~index...", ID_HELPINDEX, 0, 0, "ID_HELPINDEX"},
                 {sep},
                 {"~About...", ID_ABOUT, 0, 0, "ID_ABOUT"},
             }},
        },
        {
            {"Tabs",
             "",
             nullptr,
             {
                 {"~2 tab stops", ID_TAB2, 0, 0, "ID_TAB2"},
                 {"~4 tab stops", ID_TAB4, 0, 0, "ID_TAB4"},
                 {"~6 tab stops", ID_TAB6, 0, 0, "ID_TAB6"},
                 {"~8 tab stops", ID_TAB8, 0, 0, "ID_TAB8"},
             },
             ID_TABS},
        },
    };
}

namespace {

// Commands are found by ID, so their position in the menu does not matter.
void setActive(std::initializer_list<int> commands, bool active)
{
    for (int c : commands) {
        if (active)
            activateMenuCommand(&editorMainMenu, c);
        else
            deactivateMenuCommand(&editorMainMenu, c);
    }
}

} // namespace

void prepareFileMenu(KitWindow* focusedBefore)
{
    // One list serves both calls, so whatever is switched off is also what can come back on.
    const std::initializer_list<int> commands = {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT};
    // Switching off first clears what the previous opening left active; with no multi-line edit
    // box in use all four then stay off.
    setActive(commands, false);
    if (isMultiLineEditBox(focusedBefore))
        setActive(commands, true);
}

void prepareSearchMenu(KitWindow* focusedBefore)
{
    const std::initializer_list<int> commands = {ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT};
    // As in the File menu, the three commands depend only on whether the window is a multi-line
    // edit box.
    setActive(commands, false);
    if (isMultiLineEditBox(focusedBefore))
        setActive(commands, true);
}

void prepareEditMenu(KitWindow* focusedBefore)
{
    // All seven start from off, and each condition below adds its own commands. In a writable box
    // with no marked text, no clipboard text and nothing to undo, only Paragraph ends up active.
    setActive({ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT, ID_PARAGRAPH, ID_PASTE, ID_UNDO}, false);
    KitWindow* box = focusedBefore;
    if (!isMultiLineEditBox(box))
        return;
    // These four work on the marked text, so they need a mark.
    if (isTextMarked(box))
        setActive({ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT}, true);
    setActive({ID_PARAGRAPH}, true);
    // Paste needs both a box that is not READONLY and text in the clipboard.
    if (!(box->attributes & READONLY) && clipboardText)
        setActive({ID_PASTE}, true);
    if (hasUndoText(box))
        setActive({ID_UNDO}, true);
}
