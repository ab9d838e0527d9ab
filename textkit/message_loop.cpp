// The message loop: the terminal, input routing (menus and accelerators,
// the focused window, modal windows, mouse capture), modal loops, the screen
// size, and starting and stopping the kit.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/terminal/keys.h"
#include "textkit/editbox.h"
#include "textkit/internal.h"
#include "textkit/menus.h"
#include "textkit/system.h"

namespace kit {

// True only while shutdownMessaging runs; it is cleared again at the end, so the kit can be
// started anew.
bool shuttingDown = false;

namespace {

// Borrowed from the caller of useTerminal and never deleted here, whereas ownedTerminal holds the
// one initMessaging opens itself.
Terminal* givenTerminal = nullptr;
std::unique_ptr<Terminal> ownedTerminal;

// The window the mouse pressed on, and a move or size by dragging its frame.
KitWindow* mouseCapture = nullptr;
enum class Drag { None, Move, Size } dragging = Drag::None;
// Where the press fell relative to the window's top left corner, so that a moved window keeps the
// same cell under the pointer.
int dragOffsetX = 0, dragOffsetY = 0;

// Drops closed windows from the top of the stack before answering. A closed window below an open
// one stays until it reaches the top.
KitWindow* innermostModal()
{
    while (!modalStack.empty() && modalStack.back()->closed)
        modalStack.pop_back();
    return modalStack.empty() ? nullptr : modalStack.back();
}

void mousePress(const InputEvent& e)
{
    KitWindow* modal = innermostModal();
    if (!modal && handleMenuBarClick(e.x, e.y))
        return;
    // An open combo list lies over whatever is below it.
    if (clickDroppedCombo(e.x, e.y))
        return;
    KitWindow* w = windowAt(e.x, e.y);
    if (!w || (modal && !isDescendantOf(w, modal))) {
        if (terminal)
            terminal->beep();
        return;
    }
    mouseCapture = w;
    dragging = Drag::None;
    const Rect r = w->rect;
    if ((w->attributes & HASBORDER) && !w->isControl &&
        w->condition != WindowCondition::Maximised) {
        if ((w->attributes & SIZEABLE) && e.x == r.right - 1 && e.y == r.bottom - 1 &&
            w->condition == WindowCondition::Normal)
            dragging = Drag::Size;
        else if ((w->attributes & MOVEABLE) && e.y == r.top && e.x > r.left + 3 &&
                 e.x < r.right - 4)
            dragging = Drag::Move;
        dragOffsetX = e.x - r.left;
        dragOffsetY = e.y - r.top;
    }
    sendWindowMessage(w, LEFT_BUTTON, e.x, e.y);
}

void mouseDrag(const InputEvent& e)
{
    KitWindow* w = mouseCapture;
    if (!w || w->closed)
        return;
    // A move subtracts the press offset. A size makes the pointer's cell the last one: left 10 and
    // pointer column 29 give width 20.
    if (dragging == Drag::Move)
        sendWindowMessage(w, MOVE, e.x - dragOffsetX, e.y - dragOffsetY);
    else if (dragging == Drag::Size)
        sendWindowMessage(w, SIZE, e.x - w->rect.left + 1, e.y - w->rect.top + 1);
    else
        sendWindowMessage(w, MOUSE_MOVED, e.x, e.y);
}

} // namespace

// Clears the capture only if it is this window, so that later drags and the release do not reach a
// stale pointer.
void forgetMouseCapture(const KitWindow* w)
{
    if (mouseCapture == w) {
        mouseCapture = nullptr;
        dragging = Drag::None;
    }
}

void handleInputEvent(const InputEvent& e)
{
    switch (e.type) {
    case InputEvent::Type::Key: {
        KitWindow* modal = innermostModal();
        if (!modal && handleMenuKey(e.key))
            return;
        KitWindow* target = focusedWindow;
        if (modal && (!target || !isDescendantOf(target, modal)))
            target = modal;
        if (!target)
            target = applicationWindow;
        if (!modal && e.key == F1 && target) {
            sendWindowMessage(target, COMMAND, ID_HELP, 0);
            return;
        }
        if (target)
            sendWindowMessage(target, KEYBOARD, e.key, 0);
        return;
    }
    case InputEvent::Type::MousePress:
        mousePress(e);
        return;
    case InputEvent::Type::MouseDrag:
        mouseDrag(e);
        return;
    case InputEvent::Type::MouseRelease:
        if (mouseCapture && !mouseCapture->closed)
            sendWindowMessage(mouseCapture, BUTTON_RELEASED, e.x, e.y);
        mouseCapture = nullptr;
        dragging = Drag::None;
        return;
    case InputEvent::Type::MouseWheel: {
        KitWindow* target = focusedWindow;
        KitWindow* modal = innermostModal();
        // A list under the pointer scrolls, unless an open combo list has the wheel.
        KitWindow* under = windowAt(e.x, e.y);
        if (under && (!modal || isDescendantOf(under, modal)) &&
            !(target && target->cls == COMBOBOX && target->dropped) &&
            scrollListByWheel(under, 3 * e.key))
            return;
        if (target && (!modal || isDescendantOf(target, modal)))
            for (int i = 0; i < 3; ++i)
                sendWindowMessage(target, KEYBOARD, e.key < 0 ? UP_ARROW : DOWN_ARROW, 0);
        return;
    }
    case InputEvent::Type::Resize:
        layoutForScreen();
        return;
    case InputEvent::Type::None:
        return;
    }
}

void layoutForScreen()
{
    if (!terminal)
        return;
    screen.resize(terminal->columns(), terminal->rows());
    const Rect s = screenRect();
    if (applicationWindow) {
        applicationWindow->rect = s;
        const Rect c = clientRect(applicationWindow);
        for (KitWindow* w : applicationWindow->children) {
            if (w->condition == WindowCondition::Maximised) {
                moveWindowTo(w, c.left, c.top);
                resizeWindowTo(w, c.width(), c.height());
            } else if (w->attributes & NOCLIP) {
                continue;
            } else if (w->condition == WindowCondition::Normal) {
                // Every window shows whole on a smaller desktop, and gets
                // back what it had on a larger one.
                placeWindowWithin(w, wantedRect(w), c);
            } else {
                // Keep at least the title of an icon on the screen.
                const Rect wanted = wantedRect(w);
                const int left = std::clamp(wanted.left, c.left, std::max(c.left, c.right - 4));
                const int top = std::clamp(wanted.top, c.top, std::max(c.top, c.bottom - 1));
                moveWindowTo(w, left, top);
                rememberFit(w, wanted);
            }
        }
    }
    // Dialogs and boxes stay within the desktop, below the menu bar. Each
    // one's wish is read before any moves: moving a dialog moves what it holds.
    std::vector<std::pair<KitWindow*, Rect>> boxes;
    auto collect = [&](auto&& self, KitWindow* w) -> void {
        if (isBoxWindow(w))
            boxes.emplace_back(w, wantedRect(w));
        for (KitWindow* c : w->children)
            self(self, c);
    };
    for (KitWindow* w : topLevelWindows)
        collect(collect, w);
    const Rect desk = desktopRect();
    for (const auto& [box, wanted] : boxes)
        placeWindowWithin(box, wanted, desk);
    invalidateScreen();
}

void placeCursor()
{
    cursor.visible = false;
    int x = 0, y = 0;
    if (focusedWindow && isWindowVisible(focusedWindow) &&
        isWindowOfClass(focusedWindow, EDITBOX) && editCursorPosition(focusedWindow, x, y)) {
        cursor.x = x;
        cursor.y = y;
        cursor.visible = true;
        cursor.block = !focusedWindow->insertMode;
    }
}

void runModalLoop(KitWindow* w)
{
    modalStack.push_back(w);
    struct Pop {
        KitWindow* w;
        ~Pop() { std::erase(modalStack, w); }
    } pop{w};
    while (!w->dialogEnded && !w->closed) {
        try {
            updateScreen();
            handleInputEvent(terminal->readEvent(Wait::Yes));
        } catch (const MemoryExhausted&) {
            // The box has been shown; the dialog goes on.
        }
    }
}

// Drains the waiting input without blocking, for a window that is busy. Keys go straight to it
// whatever has the focus; presses outside it, drags, releases and wheel steps are discarded.
void pollInputFor(KitWindow* w)
{
    if (!terminal)
        return;
    modalStack.push_back(w);
    for (;;) {
        const InputEvent e = terminal->readEvent(Wait::No);
        if (e.type == InputEvent::Type::None)
            break;
        if (e.type == InputEvent::Type::Key)
            sendWindowMessage(w, KEYBOARD, e.key, 0);
        else if (e.type == InputEvent::Type::Resize)
            layoutForScreen();
        else if (e.type == InputEvent::Type::MousePress && w->rect.contains(e.x, e.y))
            sendWindowMessage(w, LEFT_BUTTON, e.x, e.y);
    }
    std::erase(modalStack, w);
}

} // namespace kit

// Takes effect at the next initMessaging. shutdownMessaging forgets the terminal, so it must be
// given again before a restart.
void useTerminal(Terminal* terminal)
{
    kit::givenTerminal = terminal;
}

bool initMessaging()
{
    using namespace kit;
    if (givenTerminal) {
        terminal = givenTerminal;
    } else {
        std::string error;
        ownedTerminal = openHostTerminal(&error);
        if (!ownedTerminal) {
            std::fprintf(stderr, "Cannot use the terminal: %s\n", error.c_str());
            return false;
        }
        terminal = ownedTerminal.get();
    }
    screen.resize(terminal->columns(), terminal->rows());
    cursor = CursorState{};
    screenDirty = true;
    return true;
}

void shutdownMessaging()
{
    using namespace kit;
    shuttingDown = true;
    focusedWindow = nullptr;
    for (KitWindow* w : std::vector<KitWindow*>(topLevelWindows))
        destroyWindow(w);
    modalStack.clear();
    const int depth = procedureDepth;
    procedureDepth = 0;
    collectClosedWindows();
    procedureDepth = depth;
    focusedWindow = nullptr;
    applicationWindow = nullptr;
    mouseCapture = nullptr;
    std::free(clipboardText);
    clipboardText = nullptr;
    clipboardLength = 0;
    resetSearchState();
    ownedTerminal.reset();
    terminal = nullptr;
    givenTerminal = nullptr;
    shuttingDown = false;
}

int dispatchMessages()
{
    using namespace kit;
    if (!terminal)
        return 0;
    try {
        if (applicationWindow) {
            updateScreen();
            handleInputEvent(terminal->readEvent(Wait::Yes));
        }
    } catch (const MemoryExhausted&) {
        // The box has been shown; back to the loop.
    }
    collectClosedWindows();
    return applicationWindow ? 1 : 0;
}

void dispatchNonInputMessages()
{
    // The kit sends every message at once and queues none, so between input
    // events nothing is left waiting: a long job that calls this goes on.
}
