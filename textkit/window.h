#pragma once
// Windows: the window record, creation, messages, focus, z-order and the
// class table with its base procedures.

#include <cstdint>
#include <string>
#include <vector>

#include "textkit/messages.h"

struct PopDownMenu;
struct DialogTemplate;

// A rectangle of screen cells; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersect(const Rect& o) const;
    Rect inset(int cells) const
    {
        return {left + cells, top + cells, right - cells, bottom - cells};
    }
    bool operator==(const Rect&) const = default;
};

enum class WindowCondition { Normal, Minimised, Maximised };

// One change of an edit box's text, kept for Undo.
struct UndoRecord {
    bool insertion = false;
    size_t offset = 0;
    std::string text;
    int group = 0;
};

struct KitWindow {
    WindowClass cls = NORMAL;
    std::string title;
    Rect rect;
    Rect restoreRect;
    // A window the kit fitted into a smaller desktop: the rectangle it was
    // fitted from and the one it was given. While it stands where it was
    // fitted (no one moved or sized it since), a larger desktop gives it back
    // what it can of the first.
    Rect unfittedRect;
    Rect fittedRect;
    WindowCondition condition = WindowCondition::Normal;
    uint16_t attributes = 0;
    KitWindow* parent = nullptr;
    std::vector<KitWindow*> children; // bottom to top
    void* extension = nullptr;
    WindowProcedure procedure = nullptr;
    std::string helpTopic;
    bool closed = false;

    // Controls of a dialog: their command, and the template's order for Tab.
    int command = 0;
    bool isControl = false;
    // A label whose '~' is shown as written (message texts).
    bool literalText = false;

    // The text of an edit box ("\n" between lines), label, button or field.
    std::string text;
    // Edit boxes: the cursor as a line and a character index in it (both
    // from 0), the first screen row and display column shown (with word wrap
    // a long line takes several rows), the marked block as two text offsets
    // (anchor and moving end; none when equal), the modes and the undo
    // records.
    int cursorLine = 0;
    int cursorColumn = 0;
    // The screen column Up, Down, PgUp and PgDn keep while they follow one
    // another (-1: the cursor's own); any other move forgets it.
    int goalColumn = -1;
    int topLine = 0;
    int leftColumn = 0;
    long markAnchor = -1;
    long markEnd = -1;
    bool insertMode = true;
    bool wordWrap = false;
    bool textChanged = false;
    std::vector<UndoRecord> undoRecords;
    int undoGroup = 0;
    bool typingRun = false; // the last change was a typed character

    // List, combo and spin boxes: the entries, the selection, the first shown.
    std::vector<std::string> items;
    int selection = -1;
    int topItem = 0;
    bool dropped = false; // a combo box's list is open
    // Check boxes.
    bool checked = false;

    // Dialogs and boxes.
    const DialogTemplate* dialogTemplate = nullptr;
    bool dialogEnded = false;
    bool dialogResult = false;
    bool modal = false;
    // Slider boxes: the percentage shown and whether the user cancelled.
    int percent = 0;
    bool cancelled = false;

    // Pop-down menus: the menu shown and its highlighted item.
    PopDownMenu* popdown = nullptr;
    int selectedItem = -1;
    // The application window: the status bar's text and the open pop-down.
    std::string statusText;
    int openPopdown = -1;
};

// The window that has the keyboard, or null.
extern KitWindow* focusedWindow;
// The application window, or null once it has closed.
extern KitWindow* applicationWindow;

// Creates a window of `cls` with `title` at `left`, `top` (cells, within the
// parent's client area; the screen for a window without parent), `height`
// rows by `width` columns (0 or less: fill the parent's client area), with
// the extension field (for an APPLICATION: its MenuBarTable), the parent, the
// procedure (null: the class's own) and the attribute bits. Sends
// CREATE_WINDOW before returning.
KitWindow* createWindow(WindowClass cls, const char* title, int left, int top, int height,
                        int width, void* extension, KitWindow* parent, WindowProcedure procedure,
                        uint16_t attributes);

// Calls the window's procedure (answers 0 for a closed or null window; a
// null window takes the kit's own messages, such as SHOW_CURSOR).
int sendWindowMessage(KitWindow* window, Message message, long p1 = 0, long p2 = 0);
// The procedure of the window's class, from the class table.
int baseClassProcedure(KitWindow* window, Message message, long p1, long p2);

// The class table: each class's base class and procedure.
struct WindowClassEntry {
    WindowClass base;
    WindowProcedure procedure;
    uint16_t attributes; // attributes every window of the class gets
};
extern const WindowClassEntry windowClassTable[WINDOW_CLASS_COUNT];
// True when `w` is of class `cls` or derives from it.
bool isWindowOfClass(const KitWindow* w, WindowClass cls);

void changeWindowTitle(KitWindow* window, const char* title);
// The area inside the frame (and, for the application, between the menu bar
// and the status bar).
Rect clientRect(const KitWindow* w);
bool isDescendantOf(const KitWindow* w, const KitWindow* ancestor);
// The topmost visible window under a screen cell, or null.
KitWindow* windowAt(int x, int y);
bool isWindowVisible(const KitWindow* w);
// Marks the screen for a redraw at the next chance.
void invalidateScreen();
