#pragma once
// Messages, commands, window classes and window attributes of the kit.

#include <cstdint>

struct KitWindow;

// A window procedure: (window, message, p1, p2) -> result. What it does not
// handle it passes to baseClassProcedure and returns that result.
enum Message : int;
using WindowProcedure = int (*)(KitWindow* window, Message message, long p1, long p2);

enum Message : int {
    CREATE_WINDOW = 1, // sent once the window exists
    CLOSE_WINDOW,      // answer 0 to refuse; the base procedure closes the children first
    SHOW_WINDOW,
    HIDE_WINDOW,
    SETFOCUS, // p1 1: take the focus, 0: the focus is leaving
    PAINT,    // repaint; to a slider box p1 is the percentage (answers 0 when cancelled)
    BORDER,   // repaint the frame and title
    MOVE,     // p1, p2: new left and top (screen cells)
    SIZE,     // p1, p2: new width and height
    MINIMIZE,
    MAXIMIZE,
    RESTORE,
    KEYBOARD,        // p1: the key code
    KEYBOARD_CURSOR, // the edit box's cursor moved: p1 column, p2 line (of the text)
    LEFT_BUTTON,     // p1, p2: mouse column and row (screen cells)
    BUTTON_RELEASED,
    MOUSE_MOVED,
    COMMAND, // p1: command; p2: 0 for a command, else a notification below
    SETTEXT, // p1: const char* text; p2: its length, or 0 for up to the NUL
    GETTEXT, // p1: char* buffer; p2: its size; answers the length copied
    ADDTEXT, // p1: const char*: a list entry, or a line of an edit box
    CLEARTEXT,
    ADDSTATUS,   // to the application window: p1 const char* status text, or 0
    SHOW_CURSOR, // sent with no window: p1 nonzero for insert (normal) shape
    HIDE_CURSOR,
    LB_CURRENTSELECTION, // answers the selected entry of a list, spin or combo box (-1: none)
    LB_SETSELECTION,     // p1: the entry to select
    LB_GETTEXT,          // p1: char* buffer, p2: entry; copies at most 255 characters
    // Notifications, sent by controls to their dialog as COMMAND's p2.
    ENTERFOCUS,
    LEAVEFOCUS,
    LB_SELECTION, // the selected entry changed
    LB_CHOOSE,    // an entry was chosen (Enter or a double click)
};

// Commands. The kit handles those of the application window (Exit, DOS,
// Save options, help, the Window menu), of edit boxes (Undo, Clear, Delete,
// Paragraph) and of dialogs (OK, Cancel, Help); the others belong to the
// application.
enum Command : int {
    ID_OPEN = 0,
    ID_NEW = 1,
    ID_SAVE = 2,
    ID_SAVEAS = 3,
    ID_DELETEFILE = 4,
    ID_PRINT = 5,
    ID_PRINTSETUP = 6,
    ID_DOS = 7,
    ID_EXIT = 8,
    ID_UNDO = 9,
    ID_CUT = 10,
    ID_COPY = 11,
    ID_PASTE = 12,
    ID_PARAGRAPH = 13,
    ID_CLEAR = 14,
    ID_DELETETEXT = 15,
    ID_SEARCH = 16,
    ID_REPLACE = 17,
    ID_SEARCHNEXT = 18,
    ID_INSERT = 21,
    ID_WRAP = 22,
    ID_TABS = 24,
    ID_SAVEOPTIONS = 26,
    ID_HELPHELP = 30,
    ID_EXTHELP = 31,
    ID_KEYSHELP = 32,
    ID_HELPINDEX = 33,
    ID_ABOUT = 34,
    // the control menu of a window
    ID_SYSRESTORE = 35,
    ID_SYSMOVE = 36,
    ID_SYSSIZE = 37,
    ID_SYSMINIMIZE = 38,
    ID_SYSMAXIMIZE = 39,
    ID_SYSCLOSE = 40,
    // the Window menu
    ID_CLOSEALL = 41,
    ID_MOREWINDOWS = 42,
    ID_WINDOWLIST = 43,
    ID_OK = 51,
    ID_CANCEL = 52,
    ID_HELP = 53,
    ID_TAB2 = 54,
    ID_TAB4 = 55,
    ID_TAB6 = 56,
    ID_TAB8 = 57,
    ID_PRINTERPORT = 75,
    ID_LEFTMARGIN = 76,
    ID_RIGHTMARGIN = 77,
    ID_TOPMARGIN = 78,
    ID_BOTTOMMARGIN = 79,
    // the kit's own dialogs
    ID_FILENAME = 80,
    ID_FILES = 81,
    ID_DIRECTORY = 82,
    ID_PATH = 83,
    ID_SEARCHFOR = 84,
    ID_REPLACEWITH = 85,
    ID_MATCHCASE = 86,
    ID_REPLACEALL = 87,
    ID_TEXTLINE = 88,
    // ID_WINDOW + n (n = 0..8): the n-th window of the Window menu
    ID_WINDOW = 100,
};

// The window classes, in the order of the colour table.
enum WindowClass : int {
    NORMAL,
    APPLICATION,
    TEXTBOX,
    LISTBOX,
    EDITBOX,
    MENUBAR,
    POPDOWNMENU,
    BUTTON,
    SPINBUTTON,
    COMBOBOX,
    TEXT,
    BOX,
    CHECKBOX,
    SCROLLBAR,
    DIALOG,
    MESSAGEBOX,
    ERRORBOX,
    HELPBOX,
    STATUSBAR,
    TITLEBAR,
    SLIDERBOX,
    WATCHICON,
    DESKTOP,
    WINDOW_CLASS_COUNT,
};

// Attribute bits of createWindow.
enum WindowAttribute : uint16_t {
    SHADOW = 0x0001,
    MOVEABLE = 0x0002,
    SIZEABLE = 0x0004,
    VSCROLLBAR = 0x0010,
    HSCROLLBAR = 0x0020,
    READONLY = 0x0040,
    NOCLIP = 0x0080, // drawn over the whole screen, not only the parent's client area
    HIDDEN = 0x0100,
    CONTROLBOX = 0x0200,
    HASBORDER = 0x0400,
    MULTILINE = 0x2000,
    MINMAXBOX = 0x4000,
    HASSTATUSBAR = 0x8000,
};
