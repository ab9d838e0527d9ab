// Windows: creation, messages, focus, z-order, closing, and the procedure of
// the NORMAL class that every other class falls back on.

#include <algorithm>
#include <cstring>

#include "platform/terminal/keys.h"
#include "textkit/internal.h"
#include "textkit/menus.h"
#include "textkit/system.h"

// Keeps the windows in a tree and carries messages through it. sendWindowMessage runs a window's
// own procedure or its class's; what those pass down reaches normalProcedure, which handles focus,
// closing and geometry and hands other keys and commands to the parent. The end of a sibling list
// is the top of the stack, for painting and for windowAt alike. destroyWindow unlinks and marks a
// window, and collectClosedWindows frees it once no procedure is running. Rectangles are in screen
// cells, and a window squeezed by its area also remembers the rectangle it wanted.
KitWindow* focusedWindow = nullptr;
KitWindow* applicationWindow = nullptr;

// Indexed by WindowClass, so the rows must keep the order of the enum. A row gives the base class,
// the procedure and the attributes added to every window of the class. NORMAL is its own base,
// which is what ends the walks up the chain.
const WindowClassEntry windowClassTable[WINDOW_CLASS_COUNT] = {
    /* NORMAL      */ {NORMAL, kit::normalProcedure, 0},
    /* APPLICATION */ {NORMAL, kit::applicationProcedure, 0},
    /* TEXTBOX     */ {NORMAL, kit::normalProcedure, 0},
    /* LISTBOX     */ {TEXTBOX, kit::listBoxProcedure, 0},
    /* EDITBOX     */ {TEXTBOX, kit::editBoxProcedure, 0},
    /* MENUBAR     */ {NORMAL, kit::normalProcedure, 0},
    /* POPDOWNMENU */ {NORMAL, kit::popdownProcedure, NOCLIP | SHADOW},
    /* BUTTON      */ {TEXTBOX, kit::buttonProcedure, 0},
    /* SPINBUTTON  */ {LISTBOX, kit::spinButtonProcedure, 0},
    /* COMBOBOX    */ {EDITBOX, kit::comboBoxProcedure, 0},
    /* TEXT        */ {TEXTBOX, kit::normalProcedure, 0},
    /* BOX         */ {NORMAL, kit::normalProcedure, 0},
    /* CHECKBOX    */ {TEXTBOX, kit::checkBoxProcedure, 0},
    /* SCROLLBAR   */ {NORMAL, kit::normalProcedure, 0},
    /* DIALOG      */ {NORMAL, kit::dialogProcedure, NOCLIP | SHADOW | HASBORDER},
    /* MESSAGEBOX  */ {DIALOG, kit::dialogProcedure, NOCLIP | SHADOW | HASBORDER},
    /* ERRORBOX    */ {DIALOG, kit::dialogProcedure, NOCLIP | SHADOW | HASBORDER},
    /* HELPBOX     */ {DIALOG, kit::dialogProcedure, NOCLIP | SHADOW | HASBORDER},
    /* STATUSBAR   */ {NORMAL, kit::normalProcedure, 0},
    /* TITLEBAR    */ {NORMAL, kit::normalProcedure, 0},
    /* SLIDERBOX   */ {NORMAL, kit::sliderProcedure, NOCLIP | SHADOW | HASBORDER},
    /* WATCHICON   */ {NORMAL, kit::normalProcedure, NOCLIP | SHADOW | HASBORDER},
    /* DESKTOP     */ {NORMAL, kit::normalProcedure, 0},
};

Rect Rect::intersect(const Rect& o) const
{
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    // Rectangles that don't meet give an empty one instead of a negative size: columns 0..5 and
    // 8..10 give left 8, right 5, and right is raised to 8.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Climbs the base classes, so a SPINBUTTON is also a LISTBOX, a TEXTBOX and a NORMAL. Comparing
// w->cls directly matches the exact class instead. Null is of no class.
bool isWindowOfClass(const KitWindow* w, WindowClass cls)
{
    if (!w)
        return false;
    WindowClass c = w->cls;
    for (;;) {
        if (c == cls)
            return true;
        if (c == NORMAL)
            return false;
        c = windowClassTable[c].base;
    }
}

// A window counts as its own descendant; destroyWindow relies on that to notice that w itself has
// the focus.
bool isDescendantOf(const KitWindow* w, const KitWindow* ancestor)
{
    for (const KitWindow* p = w; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

// One hidden or closed ancestor hides the whole branch, whatever the window's own bits say.
bool isWindowVisible(const KitWindow* w)
{
    for (const KitWindow* p = w; p; p = p->parent)
        if (p->closed || (p->attributes & HIDDEN))
            return false;
    return true;
}

Rect clientRect(const KitWindow* w)
{
    Rect r = w->rect;
    if (isWindowOfClass(w, APPLICATION)) {
        const bool border = (w->attributes & HASBORDER) && kitDisplayOptions.border;
        if (border) {
            r.left += 1;
            r.right -= 1;
        }
        r.top += 1; // the title row
        if (w->extension)
            r.top += 1; // the menu bar
        // The status bar and the bottom border share one row, so it is taken off once. An 80 by 25
        // application window with border, menu and status bar keeps columns 1 to 78 and rows 2 to
        // 23.
        if (((w->attributes & HASSTATUSBAR) && kitDisplayOptions.statusBar) || border)
            r.bottom -= 1;
        return r;
    }
    if (w->attributes & HASBORDER)
        return r.inset(1);
    return r;
}

void invalidateScreen()
{
    kit::screenDirty = true;
}

void changeWindowTitle(KitWindow* window, const char* title)
{
    if (!window)
        return;
    window->title = title ? title : "";
    invalidateScreen();
}

namespace {

// Destroyed but not yet deleted: procedures still on the call stack may hold pointers to these.
std::vector<KitWindow*> closedWindows;

// Answers the live list, not a copy, so changes through it alter the tree. Windows without a
// parent are in topLevelWindows.
std::vector<KitWindow*>& siblingsOf(KitWindow* w)
{
    return w->parent ? w->parent->children : kit::topLevelWindows;
}

// The kit's own messages, sent with no window.
int kitMessage(Message message, long p1)
{
    switch (message) {
    case SHOW_CURSOR:
        kit::cursor.block = p1 == 0;
        invalidateScreen();
        return 1;
    case HIDE_CURSOR:
        kit::cursor.visible = false;
        return 1;
    default:
        return 0;
    }
}

} // namespace

namespace kit {

std::vector<KitWindow*> topLevelWindows;
std::vector<KitWindow*> modalStack;
int procedureDepth = 0;

// Takes the class of the calling procedure, not w's. A spin button's message goes on to the list
// box procedure, which passes LISTBOX in turn; using w->cls there would call the same procedure
// again without end. At NORMAL the answer is 0.
int classBase(WindowClass cls, KitWindow* w, Message m, long p1, long p2)
{
    const WindowClass base = windowClassTable[cls].base;
    if (base == cls)
        return 0;
    return windowClassTable[base].procedure(w, m, p1, p2);
}

// Here r is in screen cells, unlike the left and top of createWindow, which count from the
// parent's client area.
KitWindow* createWindowAt(WindowClass cls, const char* title, const Rect& r, void* extension,
                          KitWindow* parent, WindowProcedure procedure, uint16_t attributes,
                          const std::function<void(KitWindow*)>& setup)
{
    auto* w = new KitWindow;
    w->cls = cls;
    w->title = title ? title : "";
    w->rect = r;
    w->restoreRect = r;
    w->unfittedRect = r;
    w->fittedRect = r;
    w->attributes = attributes | windowClassTable[cls].attributes;
    w->parent = parent;
    w->extension = extension;
    w->procedure = procedure;
    w->wordWrap = false;
    // Setup runs before the window is linked and before CREATE_WINDOW, so the procedure already
    // finds the fields it sets.
    if (setup)
        setup(w);
    siblingsOf(w).push_back(w);
    invalidateScreen();
    sendWindowMessage(w, CREATE_WINDOW, 0, 0);
    return w;
}

// Asks no one: CLOSE_WINDOW, with its chance to refuse, belongs before this call. A second call on
// the same window does nothing.
void destroyWindow(KitWindow* w)
{
    if (!w || w->closed)
        return;
    // Iterates over a copy, because each child removes itself from w->children.
    for (KitWindow* child : std::vector<KitWindow*>(w->children))
        destroyWindow(child);
    // Read after the children are gone: a focused child may just have handed the focus up to w,
    // and it has to move on from here.
    const bool hadFocus = focusedWindow && isDescendantOf(focusedWindow, w);
    // From here sendWindowMessage answers 0 for w, so nothing below can reach its procedure.
    w->closed = true;
    forgetMouseCapture(w);
    auto& siblings = siblingsOf(w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    std::erase(modalStack, w);
    if (applicationWindow == w)
        applicationWindow = nullptr;
    closedWindows.push_back(w);
    invalidateScreen();
    if (hadFocus && !shuttingDown) {
        // Cleared first, so that the next window's SETFOCUS finds no old holder to notify.
        focusedWindow = nullptr;
        // The topmost sibling that takes the focus, else the parent.
        KitWindow* next = nullptr;
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
            if (takesFocus(*it) && !(*it)->isControl) {
                next = *it;
                break;
            }
        if (!next)
            next = w->parent;
        if (next && !next->closed)
            sendWindowMessage(next, SETFOCUS, 1, 0);
    }
}

void collectClosedWindows()
{
    // The depth counts the sendWindowMessage calls in progress. Deleting at a greater depth could
    // free a window whose procedure has yet to return.
    if (procedureDepth > 0)
        return;
    for (KitWindow* w : closedWindows)
        delete w;
    closedWindows.clear();
}

// Labels and boxes among the controls are passed over, as are windows that just show something:
// the watch, the slider and a message box without children.
bool takesFocus(const KitWindow* w)
{
    if (!w || w->closed || !isWindowVisible(w))
        return false;
    if (w->isControl)
        return w->cls != TEXT && w->cls != BOX;
    return w->cls != WATCHICON && w->cls != SLIDERBOX &&
           !(w->cls == MESSAGEBOX && w->children.empty());
}

void raiseWindow(KitWindow* w)
{
    // Each ancestor is raised among its own siblings too, or the window could stay buried under a
    // neighbour of its parent. Controls keep their place in the list.
    for (KitWindow* p = w; p; p = p->parent) {
        if (p->isControl)
            continue;
        auto& siblings = siblingsOf(p);
        const auto it = std::find(siblings.begin(), siblings.end(), p);
        if (it == siblings.end())
            continue;
        // Windows that float (menus, dialogs, boxes) stay above ordinary ones.
        siblings.erase(it);
        // An ordinary window goes in below the floating ones at the end: with M floating, raising
        // A in A, B, M gives B, A, M. A floating window goes right to the end.
        auto at = siblings.end();
        if (!(p->attributes & NOCLIP))
            while (at != siblings.begin() && ((*(at - 1))->attributes & NOCLIP))
                --at;
        siblings.insert(at, p);
    }
    invalidateScreen();
}

void giveFocus(KitWindow* w)
{
    if (w && !w->closed)
        sendWindowMessage(w, SETFOCUS, 1, 0);
}

void moveWindowTo(KitWindow* w, int left, int top)
{
    const int dx = left - w->rect.left, dy = top - w->rect.top;
    if (!dx && !dy)
        return;
    // Children hold screen positions as well, so the whole subtree shifts by the same distance.
    std::vector<KitWindow*> todo{w};
    while (!todo.empty()) {
        KitWindow* x = todo.back();
        todo.pop_back();
        x->rect.left += dx;
        x->rect.right += dx;
        x->rect.top += dy;
        x->rect.bottom += dy;
        for (KitWindow* c : x->children)
            todo.push_back(c);
    }
    invalidateScreen();
}

// The top left corner stays put and the size is held to at least 3 by 2. Children are not resized.
void resizeWindowTo(KitWindow* w, int width, int height)
{
    w->rect.right = w->rect.left + std::max(width, 3);
    w->rect.bottom = w->rect.top + std::max(height, 2);
    invalidateScreen();
}

namespace {

// One axis of fitIntoArea.
void fitSpan(int& start, int& end, int areaStart, int areaEnd, int least)
{
    // Shrinks first, down to least, and then shifts. In an area 0..80 with least 10, the span
    // 70..90 becomes 70..80, and 75..95 also becomes 70..80. With least equal to the full 20,
    // 70..90 keeps its size and moves to 60..80. An area smaller than the span limits the size
    // before all this.
    int size = std::min(end - start, std::max(areaEnd - areaStart, 0));
    start = std::max(start, areaStart);
    if (start + size > areaEnd) {
        size = std::max(areaEnd - start, std::min(size, least));
        start = std::min(start, areaEnd - size);
    }
    end = start + size;
}

// Before a window is maximised or minimised: what RESTORE gives back.
void keepForRestore(KitWindow* w)
{
    // The wish must be read before fittedRect is emptied, since wantedRect compares against it.
    w->restoreRect = wantedRect(w);
    w->fittedRect = {};
}

} // namespace

Rect fitIntoArea(Rect r, const Rect& area, int leastColumns, int leastRows)
{
    fitSpan(r.left, r.right, area.left, area.right, leastColumns);
    fitSpan(r.top, r.bottom, area.top, area.bottom, leastRows);
    return r;
}

// If the rectangle is still exactly the one the last fit produced, the squeeze was the area's
// doing and the earlier wish holds. Once the window has been moved or sized to something else, its
// present rectangle becomes the wish.
Rect wantedRect(const KitWindow* w)
{
    return w->rect == w->fittedRect ? w->unfittedRect : w->rect;
}

// Must follow the move and resize, because it records w->rect as the outcome of the fit.
void rememberFit(KitWindow* w, const Rect& wanted)
{
    w->unfittedRect = wanted;
    w->fittedRect = w->rect;
}

bool isBoxWindow(const KitWindow* w)
{
    return isWindowOfClass(w, DIALOG) || w->cls == SLIDERBOX || w->cls == WATCHICON;
}

void placeWindowWithin(KitWindow* w, const Rect& wanted, const Rect& area)
{
    // Boxes pass their full size as the least, so they slide into the area and shrink just when it
    // is smaller than they are. Other windows may be cut down in place.
    const Rect r = isBoxWindow(w) ? fitIntoArea(wanted, area, wanted.width(), wanted.height())
                                  : fitIntoArea(wanted, area);
    moveWindowTo(w, r.left, r.top);
    resizeWindowTo(w, r.width(), r.height());
    rememberFit(w, wanted);
}

Rect desktopRect()
{
    return applicationWindow ? clientRect(applicationWindow) : screenRect();
}

Rect boxRectWithin(const Rect& wanted)
{
    return fitIntoArea(wanted, desktopRect(), wanted.width(), wanted.height());
}

namespace {

// The NORMAL class's message groups, one helper each; every one answers as
// the procedure does.

// SETFOCUS: p1 non-zero takes the focus, zero gives it up.
int focusMessage(KitWindow* w, long p1)
{
    if (p1) {
        // Ends here for the current holder, so a repeated SETFOCUS neither notifies nor raises
        // again.
        if (focusedWindow == w)
            return 1;
        KitWindow* old = focusedWindow;
        // The old window is told while focusedWindow still names it, which lets its own zero
        // branch clear the pointer; the new holder is set afterwards.
        if (old && !old->closed)
            sendWindowMessage(old, SETFOCUS, 0, 0);
        focusedWindow = w;
        raiseWindow(w);
        if (w->cls == EDITBOX)
            sendWindowMessage(nullptr, SHOW_CURSOR, w->insertMode, 0);
    } else if (focusedWindow == w) {
        focusedWindow = nullptr;
    }
    invalidateScreen();
    return 1;
}

// CLOSE_WINDOW: children first, topmost first; one that refuses keeps this
// one open.
int closeMessage(KitWindow* w)
{
    // A reversed copy, since closing a child takes it out of the live list. Controls are not
    // asked; destroyWindow takes them along. Children that closed before another one refused stay
    // closed.
    std::vector<KitWindow*> children(w->children.rbegin(), w->children.rend());
    for (KitWindow* child : children) {
        if (child->closed || child->isControl)
            continue;
        if (!sendWindowMessage(child, CLOSE_WINDOW, 0, 0))
            return 0;
    }
    destroyWindow(w);
    return 1;
}

// SHOW_WINDOW, HIDE_WINDOW, PAINT and BORDER: the screen is drawn afresh.
int visibilityMessage(KitWindow* w, Message m)
{
    if (m == SHOW_WINDOW)
        w->attributes &= static_cast<uint16_t>(~HIDDEN);
    else if (m == HIDE_WINDOW)
        w->attributes |= HIDDEN;
    invalidateScreen();
    return 1;
}

void maximise(KitWindow* w)
{
    if (w->condition == WindowCondition::Maximised || !w->parent)
        return;
    // Saved just when leaving the normal state. A window going from icon to maximised would
    // otherwise restore to the icon's rectangle.
    if (w->condition == WindowCondition::Normal)
        keepForRestore(w);
    w->condition = WindowCondition::Maximised;
    const Rect c = clientRect(w->parent);
    moveWindowTo(w, c.left, c.top);
    resizeWindowTo(w, c.width(), c.height());
}

void minimise(KitWindow* w)
{
    if (w->condition == WindowCondition::Minimised || !w->parent)
        return;
    if (w->condition == WindowCondition::Normal)
        keepForRestore(w);
    // Icons line up along the bottom of the parent's client area.
    int index = 0;
    // The count of icons already there picks the slot. With a client width of 78, 4 icons of 16
    // fit in a row, so index 5 lands at left + 16 and bottom - 6, the second slot of the second
    // row up.
    for (KitWindow* s : w->parent->children)
        if (s != w && s->condition == WindowCondition::Minimised)
            ++index;
    const Rect c = clientRect(w->parent);
    const int iconWidth = 16;
    const int perRow = std::max(1, c.width() / iconWidth);
    w->condition = WindowCondition::Minimised;
    moveWindowTo(w, c.left + (index % perRow) * iconWidth, c.bottom - 3 * (1 + index / perRow));
    resizeWindowTo(w, iconWidth, 3);
}

void restore(KitWindow* w)
{
    if (w->condition == WindowCondition::Normal)
        return;
    w->condition = WindowCondition::Normal;
    // The desktop may have shrunk since.
    if (w->parent) {
        // Fits the saved rectangle into the parent as it is now and remembers it as the wish, so a
        // later layout can still give the full size back.
        placeWindowWithin(w, w->restoreRect, clientRect(w->parent));
    } else {
        moveWindowTo(w, w->restoreRect.left, w->restoreRect.top);
        resizeWindowTo(w, w->restoreRect.width(), w->restoreRect.height());
    }
}

// MOVE, SIZE, MAXIMIZE, MINIMIZE and RESTORE.
int geometryMessage(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case MOVE:
        moveWindowTo(w, static_cast<int>(p1), static_cast<int>(p2));
        break;
    case SIZE:
        resizeWindowTo(w, static_cast<int>(p1), static_cast<int>(p2));
        break;
    case MAXIMIZE:
        maximise(w);
        break;
    case MINIMIZE:
        minimise(w);
        break;
    default:
        restore(w);
        break;
    }
    return 1;
}

// COMMAND: the system menu's commands; any other goes on to the parent.
int commandMessage(KitWindow* w, long p1, long p2)
{
    // A non-zero p2 is a control's notification. Its p1 must not be taken for a system command, so
    // it goes straight to the parent.
    if (p2 == 0) {
        switch (p1) {
        case ID_SYSRESTORE:
            return sendWindowMessage(w, RESTORE, 0, 0);
        case ID_SYSMINIMIZE:
            return sendWindowMessage(w, MINIMIZE, 0, 0);
        case ID_SYSMAXIMIZE:
            return sendWindowMessage(w, MAXIMIZE, 0, 0);
        case ID_SYSCLOSE:
            // Answers 1 even if the window refused to close, because the command itself has been
            // dealt with.
            sendWindowMessage(w, CLOSE_WINDOW, 0, 0);
            return 1;
        case ID_SYSMOVE:
            runMoveOrSize(w, false);
            return 1;
        case ID_SYSSIZE:
            runMoveOrSize(w, true);
            return 1;
        default:
            break;
        }
    }
    // Climbs until some procedure handles it; a window without a parent answers 0, meaning
    // unhandled.
    return w->parent ? sendWindowMessage(w->parent, COMMAND, p1, p2) : 0;
}

// KEYBOARD: Ctrl+F4 closes a window with a control box; any other key goes
// on to the parent.
int keyboardMessage(KitWindow* w, long p1, long p2)
{
    // Without a control box the key climbs on, so Ctrl+F4 pressed in a control can close the
    // window that holds it.
    if (p1 == CTRL_F4 && (w->attributes & CONTROLBOX)) {
        sendWindowMessage(w, CLOSE_WINDOW, 0, 0);
        return 1;
    }
    return w->parent ? sendWindowMessage(w->parent, KEYBOARD, p1, p2) : 0;
}

// LEFT_BUTTON at (x, y): the focus, and the boxes of the frame's top row.
int leftButtonMessage(KitWindow* w, int x, int y)
{
    if (takesFocus(w) && focusedWindow != w)
        giveFocus(w);
    const Rect r = w->rect;
    // Column tests for the boxes that paintFrame puts in the top row.
    if ((w->attributes & HASBORDER) && y == r.top) {
        if ((w->attributes & CONTROLBOX) && x >= r.left + 1 && x <= r.left + 3) {
            runSystemMenu(w);
            return 1;
        }
        if ((w->attributes & MINMAXBOX) && x == r.right - 3) {
            // Each box toggles: the minimise box of an icon restores it, and the maximise box
            // restores from either state that isn't normal.
            sendWindowMessage(w, w->condition == WindowCondition::Minimised ? RESTORE : MINIMIZE);
            return 1;
        }
        if ((w->attributes & MINMAXBOX) && x == r.right - 2) {
            sendWindowMessage(w, w->condition == WindowCondition::Normal ? MAXIMIZE : RESTORE);
            return 1;
        }
    }
    // A click counts as handled even when it hit nothing special, so it isn't passed to the
    // parent.
    return 1;
}

// SETTEXT and GETTEXT: the window's text.
int textMessage(KitWindow* w, Message m, long p1, long p2)
{
    if (m == SETTEXT) {
        if (p1) {
            const char* s = reinterpret_cast<const char*>(p1);
            // The pointer travels in a long and the characters are copied into the window. With p2
            // above 0 no terminating NUL is needed; otherwise the text must have one.
            w->text.assign(s, p2 > 0 ? static_cast<size_t>(p2) : std::strlen(s));
        } else {
            w->text.clear();
        }
        invalidateScreen();
        return 1;
    }
    if (!p1 || p2 <= 0)
        return 0;
    // One byte is kept for the NUL: a 10 byte buffer gets at most 9 characters, and a 1 byte
    // buffer gets an empty string and the answer 0.
    const size_t n = std::min(w->text.size(), static_cast<size_t>(p2 - 1));
    std::memcpy(reinterpret_cast<char*>(p1), w->text.data(), n);
    reinterpret_cast<char*>(p1)[n] = 0;
    return static_cast<int>(n);
}

} // namespace

// The NORMAL class: focus, closing, moving and sizing, the frame's boxes, and
// passing commands and keys on to the parent.
int normalProcedure(KitWindow* w, Message m, long p1, long p2)
{
    // Messages without a case answer 0, which senders read as not handled.
    switch (m) {
    case CREATE_WINDOW:
        return 1;
    case SETFOCUS:
        return focusMessage(w, p1);
    case CLOSE_WINDOW:
        return closeMessage(w);
    case SHOW_WINDOW:
    case HIDE_WINDOW:
    case PAINT:
    case BORDER:
        return visibilityMessage(w, m);
    case MOVE:
    case SIZE:
    case MAXIMIZE:
    case MINIMIZE:
    case RESTORE:
        return geometryMessage(w, m, p1, p2);
    case COMMAND:
        return commandMessage(w, p1, p2);
    case KEYBOARD:
        return keyboardMessage(w, p1, p2);
    case LEFT_BUTTON:
        return leftButtonMessage(w, static_cast<int>(p1), static_cast<int>(p2));
    case ADDSTATUS:
        return w->parent ? sendWindowMessage(w->parent, ADDSTATUS, p1, p2) : 0;
    case SETTEXT:
    case GETTEXT:
        return textMessage(w, m, p1, p2);
    default:
        return 0;
    }
}

} // namespace kit

KitWindow* createWindow(WindowClass cls, const char* title, int left, int top, int height,
                        int width, void* extension, KitWindow* parent, WindowProcedure procedure,
                        uint16_t attributes)
{
    const Rect area = parent ? clientRect(parent) : kit::screenRect();
    Rect r;
    // A width or height of zero or less fills the area on that axis and ignores the offset: in an
    // area of columns 1 to 79, left 5 with width 0 still starts at 1.
    r.left = area.left + (width > 0 ? left : 0);
    r.top = area.top + (height > 0 ? top : 0);
    r.right = width > 0 ? r.left + width : area.right;
    r.bottom = height > 0 ? r.top + height : area.bottom;
    // A window inside another shows whole: its frame and scroll bars stay
    // within the parent's client area, however small the terminal. It gets
    // what it asked for when the terminal grows.
    const Rect asked = r;
    // The class's own attributes count as well, so a dialog is left as asked even if the caller
    // didn't pass NOCLIP.
    if (parent && !((attributes | windowClassTable[cls].attributes) & NOCLIP))
        r = kit::fitIntoArea(r, area);
    // createWindowAt records r as the fitted rectangle; replacing the unfitted one with the
    // request makes wantedRect answer what was asked for.
    return kit::createWindowAt(cls, title, r, extension, parent, procedure, attributes,
                               [&](KitWindow* w) { w->unfittedRect = asked; });
}

int sendWindowMessage(KitWindow* window, Message message, long p1, long p2)
{
    if (!window)
        return kitMessage(message, p1);
    // A closed window may still be pointed to until it is collected; messages to it end here with
    // 0.
    if (window->closed)
        return 0;
    // A procedure given at creation takes the place of the class's and reaches it through
    // baseClassProcedure.
    WindowProcedure proc =
        window->procedure ? window->procedure : windowClassTable[window->cls].procedure;
    ++kit::procedureDepth;
    // The destructor lowers the depth even when the procedure throws, as with MemoryExhausted.
    // Otherwise the count would stay above zero and closed windows would not be freed again.
    struct Leave {
        ~Leave() { --kit::procedureDepth; }
    } leave;
    return proc(window, message, p1, p2);
}

int baseClassProcedure(KitWindow* window, Message message, long p1, long p2)
{
    if (!window)
        return kitMessage(message, p1);
    // Runs the procedure of the window's own class, not of the class's base. It suits a window's
    // custom procedure; a class procedure must use classBase, or it would call itself.
    return windowClassTable[window->cls].procedure(window, message, p1, p2);
}

KitWindow* windowAt(int x, int y)
{
    // Depth first from the top: the last child drawn is the one seen.
    KitWindow* hit = nullptr;
    auto visit = [&](auto&& self, KitWindow* w) -> void {
        if (!isWindowVisible(w))
            return;
        const bool inside = w->rect.contains(x, y);
        // Later visits overwrite earlier hits, so the window painted last at that point wins.
        if (inside)
            hit = w;
        for (KitWindow* c : w->children) {
            // Ordinary children can be hit just inside the client area, where they are painted.
            // Floating ones may reach beyond their parent, which is why the walk continues even
            // when the point is outside w.
            if (!(c->attributes & NOCLIP) && !clientRect(w).contains(x, y))
                continue;
            self(self, c);
        }
    };
    for (KitWindow* w : kit::topLevelWindows)
        visit(visit, w);
    return hit;
}
