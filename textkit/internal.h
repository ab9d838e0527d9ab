#pragma once
// What the kit's own files share and applications do not use: the screen
// buffer and terminal, drawing helpers, the class procedures and the loops.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"
#include "textkit/colours.h"
#include "textkit/window.h"

namespace kit {

extern Terminal* terminal;
extern CellBuffer screen;
extern CursorState cursor;
extern bool screenDirty;
// Windows without a parent, bottom to top.
extern std::vector<KitWindow*> topLevelWindows;
// Modal windows, innermost last; input goes only inside the innermost.
extern std::vector<KitWindow*> modalStack;
// How many window procedures are running (closed windows are freed at 0).
extern int procedureDepth;

// Code page 437 characters the kit draws with.
namespace glyph {
constexpr uint8_t H = 0xC4, V = 0xB3, TL = 0xDA, TR = 0xBF, BL = 0xC0, BR = 0xD9;
constexpr uint8_t DH = 0xCD, DV = 0xBA, DTL = 0xC9, DTR = 0xBB, DBL = 0xC8, DBR = 0xBC;
constexpr uint8_t LIGHT_SHADE = 0xB0, MEDIUM_SHADE = 0xB1, FULL_BLOCK = 0xDB, SQUARE = 0xFE;
constexpr uint8_t UP = 0x18, DOWN = 0x19, RIGHT = 0x1A, LEFT = 0x1B, UPDOWN = 0x12;
constexpr uint8_t TRIANGLE_UP = 0x1E, TRIANGLE_DOWN = 0x1F, TRIANGLE_RIGHT = 0x10;
constexpr uint8_t CHECK = 0xFB, MENU_LINE = 0xC4, TEE_LEFT = 0xC3, TEE_RIGHT = 0xB4;
} // namespace glyph

Rect screenRect();
void putChar(int x, int y, uint8_t ch, uint8_t attr, const Rect& clip);
// Draws at most `maxWidth` characters (all when negative); answers how many.
int putText(int x, int y, std::string_view s, uint8_t attr, const Rect& clip, int maxWidth = -1);
// Like putText with '~' marking the next character as the hot key, drawn in `hot`.
int putHotText(int x, int y, std::string_view s, uint8_t attr, uint8_t hot, const Rect& clip,
               int maxWidth = -1);
// The shown length of a text with '~' marks, and its hot key (lower case) or 0.
int hotTextLength(std::string_view s);
char hotKeyOf(std::string_view s);
void fillRect(const Rect& r, uint8_t ch, uint8_t attr, const Rect& clip);
void drawFrame(const Rect& r, bool doubleLine, uint8_t attr, const Rect& clip);
// Darkens the cells right of and below `r`.
void drawShadow(const Rect& r, const Rect& clip);
// A scroll bar of `length` cells from (x, y) down or to the right: an arrow
// at each end and between them the track, whose thumb stands for `position`
// of 0 to `last`.
void drawScrollBar(bool vertical, int x, int y, int length, int position, int last,
                   const Rect& clip);
// The thumb's cell in a track of `track` cells (from 0).
int scrollThumbCell(int track, int position, int last);

// Repaints every window into the buffer when something changed, then shows it.
void updateScreen();
void paintWindowTree(KitWindow* w, const Rect& clip);
// The frame, title, boxes and scroll bars of a window with HASBORDER.
void paintFrame(KitWindow* w, const Rect& clip);
// Class painters (the frame and the children are drawn around them).
void paintApplication(KitWindow* w, const Rect& clip);
void paintEditBox(KitWindow* w, const Rect& clip);
void paintControl(KitWindow* w, const Rect& clip);
void paintPopdown(KitWindow* w, const Rect& clip);
void paintDroppedCombo(KitWindow* w);
// The screen position of the text cursor of the focused window.
void placeCursor();

// Class procedures.
int normalProcedure(KitWindow*, Message, long, long);
int applicationProcedure(KitWindow*, Message, long, long);
int editBoxProcedure(KitWindow*, Message, long, long);
int listBoxProcedure(KitWindow*, Message, long, long);
int buttonProcedure(KitWindow*, Message, long, long);
int spinButtonProcedure(KitWindow*, Message, long, long);
int comboBoxProcedure(KitWindow*, Message, long, long);
int checkBoxProcedure(KitWindow*, Message, long, long);
int dialogProcedure(KitWindow*, Message, long, long);
int popdownProcedure(KitWindow*, Message, long, long);
int sliderProcedure(KitWindow*, Message, long, long);
// The procedure of the base class of `cls`.
int classBase(WindowClass cls, KitWindow* w, Message m, long p1, long p2);

// Creates a window at a screen rectangle (createWindow takes parent-relative cells).
// `setup` runs before CREATE_WINDOW is sent.
KitWindow* createWindowAt(WindowClass cls, const char* title, const Rect& r, void* extension,
                          KitWindow* parent, WindowProcedure procedure, uint16_t attributes,
                          const std::function<void(KitWindow*)>& setup = {});
// Takes the window and its children off the screen; the memory goes when no
// procedure runs any more.
void destroyWindow(KitWindow* w);
void collectClosedWindows();
// The rectangle moved and sized to lie within `area`: a window that fits
// stays as it is; one that runs over gives up size where it stands, down to
// the least size, and then moves back into the area; none is larger than
// the area.
inline constexpr int MIN_FITTED_COLUMNS = 20;
inline constexpr int MIN_FITTED_ROWS = 6;
Rect fitIntoArea(Rect r, const Rect& area, int leastColumns = MIN_FITTED_COLUMNS,
                 int leastRows = MIN_FITTED_ROWS);
// What the window asks for: the rectangle it was fitted from while it still
// stands where the kit fitted it, else the one it has.
Rect wantedRect(const KitWindow* w);
// Records that the kit has just placed the window where it stands, from
// `wanted`.
void rememberFit(KitWindow* w, const Rect& wanted);
// Gives the window `wanted` fitted into `area` and remembers `wanted` for a
// larger desktop. Dialogs and boxes keep their size as long as they can and
// move first; other windows give up size where they stand.
void placeWindowWithin(KitWindow* w, const Rect& wanted, const Rect& area);
// Dialogs and boxes (they float over the desktop, unclipped).
bool isBoxWindow(const KitWindow* w);
// The area between the menu bar and the status bar (the screen without an
// application window): where dialogs and boxes go.
Rect desktopRect();
// A dialog or box of the rectangle `wanted`, moved (and if need be cut) to
// lie within the desktop.
Rect boxRectWithin(const Rect& wanted);
void moveWindowTo(KitWindow* w, int left, int top);
void resizeWindowTo(KitWindow* w, int width, int height);
// Brings the window and its parents to the top of their siblings.
void raiseWindow(KitWindow* w);
// Gives the focus to the window (SETFOCUS) when it is not closed.
void giveFocus(KitWindow* w);
bool takesFocus(const KitWindow* w);

// Input and loops.
void handleInputEvent(const InputEvent& e);
// Runs input until `w` ends (its dialogEnded flag) with `w` modal.
void runModalLoop(KitWindow* w);
// Reads waiting input without blocking and hands it to `w`, for a slider
// box's Cancel during a long job.
void pollInputFor(KitWindow* w);
void layoutForScreen();

// Menus.
bool handleMenuKey(int key);
void runMenuBar(int popdownIndex);
bool handleMenuBarClick(int x, int y);
// A window's control menu (Restore, Move, Size, Minimize, Maximize, Close).
void runSystemMenu(KitWindow* w);
// Moves or sizes a window with the arrow keys until Enter (Esc goes back).
void runMoveOrSize(KitWindow* w, bool size);

// Dialog parts.
KitWindow* dialogOf(KitWindow* control);
// runDialogBox with the dialog window's class (DIALOG, MESSAGEBOX, ERRORBOX, HELPBOX).
bool runDialogOfClass(WindowClass cls, KitWindow* parent, const DialogTemplate* dlg, bool modal,
                      WindowProcedure procedure);
void endDialog(KitWindow* dialog, bool result);
void setEditText(KitWindow* w, std::string_view text);

void helpRequest(KitWindow* w, const char* topic);

} // namespace kit

namespace kit {
// The screen cell of an edit box's cursor; false when it is not shown.
bool editCursorPosition(const KitWindow* w, int& x, int& y);
// Set while the kit closes everything, so that no focus moves around.
extern bool shuttingDown;
} // namespace kit

namespace kit {
void forgetMouseCapture(const KitWindow* w);
// A click while the focused combo box has its list open: in the list it
// chooses or scrolls, elsewhere it closes the list. False when no list is open.
bool clickDroppedCombo(int x, int y);
// The mouse wheel over a list box: `steps` entries on (back when negative),
// the selection kept. False for any other window.
bool scrollListByWheel(KitWindow* w, int steps);
// Edit box text operations shared with search and replace.
size_t cursorOffset(const KitWindow* w);
void setCursorOffset(KitWindow* w, size_t offset);
// Replaces [start, end) by `with` as one step of Undo group `group`.
void replaceRange(KitWindow* w, size_t start, size_t end, std::string_view with, int group);
int newUndoGroup(KitWindow* w);
void markRange(KitWindow* w, size_t start, size_t end);
void ensureCursorVisible(KitWindow* w);
void cursorMoved(KitWindow* w);
// Forgets the last search (a new session of the kit).
void resetSearchState();
} // namespace kit
