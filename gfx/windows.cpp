/*
 * Runs windows from painting to choice. Constructing one paints its frame and content, and Window
 * and SaveWindow then push themselves on the global windowStack. run() and poll() pump waiting
 * keys and clicks to that stack rather than to the window itself; a hit sets `selected`, which
 * endSelection() turns into the area's action and id. Windows that save the screen copy the pixels
 * before painting and put them back on destruction. Typed keys go to the stack's highlight, to
 * focusedField or to lastKey, depending on keyboardNavigation. Drawing code narrows the shared
 * clip rectangle and must put the full-screen one back.
 */
#include "gfx/windows.h"

#include <new>
#include <typeinfo>

#include "gfx/drawing.h"
#include "gfx/ems.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "process/fatal.h"

FramePainter defaultFramePainter = drawPanel;
int16_t keyboardNavigation = 1;
int16_t lastKey = 0;

namespace {

// The mark of a cancelled window: an area no window holds.
class CancelMark final : public ActiveArea {
    void activate() override {}
};
CancelMark cancelMark;

constexpr int16_t TAB = 9;
constexpr int16_t ENTER = 13;
constexpr int16_t ESCAPE = 27;
// The scan codes are the second byte of an extended key, which arrives after a 0 byte.
constexpr int16_t SCAN_UP = 0x48;
constexpr int16_t SCAN_LEFT = 0x4B;
constexpr int16_t SCAN_RIGHT = 0x4D;
constexpr int16_t SCAN_DOWN = 0x50;
constexpr uint8_t SHIFT_KEYS = 0x03; // either Shift key in the BIOS shift state

void restoreFullClip()
{
    setClipRect(0, 0, screenWidth, screenHeight);
}

// A label is an area whose class is exactly Text: CheckText and the fields
// derive from it but take the highlight.
bool notALabel(const ActiveArea* area)
{
    return typeid(*area) != typeid(Text);
}

// Tests the stack for being empty as well, so callers may ask at any time.
bool stackHasFocusable()
{
    return windowStack.head && windowStack.hasFocusable();
}

void handleKey(int16_t key)
{
    if (!keyboardNavigation) {
        lastKey = key;
        return;
    }
    // A 0 byte announces an extended key, so the scan code must be read here as well; left in the
    // queue it would be taken for a character, 0x48 (up) for "H". Extended keys other than the
    // four arrows are dropped.
    if (key == 0) {
        int16_t code = dos::readKey();
        if (!keyboardNavigation) {
            lastKey = code;
            return;
        }
        if ((code == SCAN_UP || code == SCAN_LEFT) && stackHasFocusable())
            windowStack.focusPrevious();
        else if ((code == SCAN_RIGHT || code == SCAN_DOWN) && stackHasFocusable())
            windowStack.focusNext();
        return;
    }
    if (key == TAB) {
        if (stackHasFocusable()) {
            if (dos::biosShiftState() & SHIFT_KEYS)
                windowStack.focusPrevious();
            else
                windowStack.focusNext();
        }
        return;
    }
    if (key == ENTER && windowStack.head) {
        windowStack.chooseHighlighted();
        return;
    }
    // The type must be exactly SaveMenu: Esc over any other top window, a dialog included, is
    // swallowed without reaching focusedField or lastKey.
    if (key == ESCAPE && windowStack.head) {
        BasicWindow* top = windowStack.head->window;
        if (typeid(*top) == typeid(SaveMenu))
            top->selected = SELECTION_CANCELLED;
        return;
    }
    if (focusedField)
        focusedField->handleKey(key);
    else
        lastKey = key;
}

// One pass of the loop: every key waiting, then the mouse.
void pass()
{
    while (dos::keyAvailable())
        handleKey(dos::readKey());
    int16_t x = 0, y = 0;
    // Any number of presses since the last pass is one click, at the
    // library's pointer position.
    if (cursorVisible && readMouseButtonPresses(LEFT_BUTTON, &x, &y) > 0 && windowStack.head)
        windowStack.click(mouseX, mouseY);
}

} // namespace

// The header's extern declaration gives this const pointer external linkage. The mark is
// recognised by its address, so its id and activate() are never used here.
ActiveArea* const SELECTION_CANCELLED = &cancelMark;

// The painters run during construction, before any derived constructor body, so they cannot count
// on areas or on the window being on the stack.
BasicWindow::BasicWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         ContentPainter contentPainter, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), framePainter(framePainter), contentPainter(contentPainter)
{
    framePainter(x1, y1, x2, y2);
    redraw();
}

void BasicWindow::click(int16_t, int16_t) {}
int16_t BasicWindow::focusNext()
{
    return 0;
}
int16_t BasicWindow::focusPrevious()
{
    return 0;
}
int16_t BasicWindow::hasFocusable()
{
    return 0;
}

// For a window from (100, 50) to (300, 150) the clip is (105, 55) to (295, 145), and the painter
// gets (105, 55) as its origin.
void BasicWindow::redraw()
{
    hideMouseCursor();
    setClipRect(static_cast<int16_t>(x1 + 5), static_cast<int16_t>(y1 + 5),
                static_cast<int16_t>(x2 - 5), static_cast<int16_t>(y2 - 5));
    contentPainter(static_cast<int16_t>(x1 + 5), static_cast<int16_t>(y1 + 5));
    restoreFullClip();
    showMouseCursor();
}

// The selection is cleared before endSelection() runs the action, so the action may run or poll
// this same window again without meeting the old choice.
int16_t BasicWindow::run()
{
    while (!selected) {
        pass();
        if (!selected)
            dos::idle();
    }
    ActiveArea* choice = selected;
    selected = nullptr;
    return endSelection(choice);
}

// A result of -1 covers both "nothing chosen yet" and "cancelled"; a caller cannot tell them
// apart.
int16_t BasicWindow::poll()
{
    pass();
    ActiveArea* choice = selected;
    selected = nullptr;
    if (!choice)
        return -1;
    return endSelection(choice);
}

// Expects a non-null choice. The highlight goes first, even on cancelling, while limiting the
// field and running the action are for real choices.
int16_t BasicWindow::endSelection(ActiveArea* choice)
{
    if (highlighted) {
        highlighted->deselect();
        highlighted = nullptr;
    }
    if (choice == SELECTION_CANCELLED)
        return -1;
    // Whoever reads a number field's variable now sees it within its maximum.
    if (focusedField)
        focusedField->limitValue();
    // Copied before the action, which may delete the area.
    int16_t id = choice->id;
    hideMouseCursor();
    choice->activate();
    showMouseCursor();
    return id;
}

// Three areas added in turn get ids 0, 1 and 2 and are listed 2, 1, 0. Ids are not reused after a
// removal, so the remaining areas keep theirs.
void BasicWindow::link(ActiveArea*& head, ActiveArea* area)
{
    area->id = nextAreaId++;
    area->next = head;
    head = area;
}

void BasicWindow::hitTest(ActiveArea* head, int16_t x, int16_t y)
{
    if (x < x1 || x >= x2 || y < y1 || y >= y2)
        return;
    // Of overlapping areas the last in list order, the first added, wins.
    for (ActiveArea* area = head; area; area = area->next)
        if (area->contains(x, y))
            selected = area;
}

// Moves to the next area that takes the highlight, or to the first when none is highlighted. Past
// the end it returns -1 with no highlight, so another call starts again at the head.
int16_t BasicWindow::moveHighlightNext(ActiveArea* head, Takes takes)
{
    ActiveArea* candidate = highlighted ? highlighted->next : head;
    while (candidate && !takes(candidate))
        candidate = candidate->next;
    if (highlighted)
        highlighted->deselect();
    highlighted = candidate;
    if (!candidate)
        return -1;
    candidate->select();
    return 0;
}

// The list is linked one way, so this walks from the head and keeps the last suitable area before
// the highlighted one. With A, a label B and C listed in that order and C highlighted, it finds A.
// With nothing highlighted it finds the last suitable area of the list.
int16_t BasicWindow::moveHighlightPrevious(ActiveArea* head, Takes takes)
{
    ActiveArea* stop = highlighted; // search the areas before it (all when none)
    if (highlighted) {
        highlighted->deselect();
        if (highlighted == head) {
            highlighted = nullptr;
            return -1;
        }
    }
    ActiveArea* found = nullptr;
    for (ActiveArea* area = head; area && area != stop; area = area->next)
        if (takes(area))
            found = area;
    highlighted = found;
    if (!found)
        return -1;
    found->select();
    return 0;
}

int16_t BasicWindow::anyTakes(const ActiveArea* head, Takes takes)
{
    for (const ActiveArea* area = head; area; area = area->next)
        if (takes(area))
            return 1;
    return 0;
}

// The link is read before its area is deleted, and both pointers into the list are cleared because
// they would otherwise dangle.
void BasicWindow::deleteAreas(ActiveArea*& head)
{
    while (head) {
        ActiveArea* area = head;
        head = area->next;
        delete area;
    }
    highlighted = nullptr;
    selected = nullptr;
}

void BasicWindow::removeFrom(ActiveArea*& head, ActiveArea* area)
{
    // Walking the links rather than the areas lets the head be unlinked like any other item.
    for (ActiveArea** link = &head; *link; link = &(*link)->next) {
        if (*link != area)
            continue;
        *link = area->next;
        if (highlighted == area)
            highlighted = nullptr;
        if (selected == area)
            selected = nullptr;
        delete area;
        return;
    }
}

Window::Window(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ContentPainter contentPainter,
               FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), BasicWindow(x1, y1, x2, y2, contentPainter, framePainter)
{
    windowStack.push(this);
}

Window::Window(NoPush, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
               ContentPainter contentPainter, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), BasicWindow(x1, y1, x2, y2, contentPainter, framePainter)
{
}

Window::~Window()
{
    // Focus is released while the areas still exist, as the focused field may be one of them.
    releaseFieldFocus();
    deleteAreas(areas);
    windowStack.remove(this);
}

void Window::click(int16_t x, int16_t y)
{
    hitTest(areas, x, y);
}

int16_t Window::focusNext()
{
    return moveHighlightNext(areas, notALabel);
}

int16_t Window::focusPrevious()
{
    return moveHighlightPrevious(areas, notALabel);
}

int16_t Window::hasFocusable()
{
    return anyTakes(areas, notALabel);
}

void Window::addArea(ActiveArea* area)
{
    link(areas, area);
}

void Window::removeArea(ActiveArea* area)
{
    removeFrom(areas, area);
}

// As the newest area heads the list, this picks the entry field added last. Without a field the
// highlight stays as it was.
void Window::focusFirstField()
{
    for (ActiveArea* area = areas; area; area = area->next) {
        if (!dynamic_cast<Field*>(area))
            continue;
        if (highlighted)
            highlighted->deselect();
        highlighted = area;
        area->select();
        return;
    }
}

// WindowData is a virtual base, so the most derived class initialises it; the initialiser here
// counts only when this class is constructed on its own.
SaveWindowBase::SaveWindowBase(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : WindowData(x1, y1, x2, y2)
{
    // Only the part on the screen is saved.
    savedX1 = x1 < 0 ? 0 : x1;
    savedY1 = y1 < 0 ? 0 : y1;
    savedX2 = x2 > screenWidth ? screenWidth : x2;
    savedY2 = y2 > screenHeight ? screenHeight : y2;
    // Nothing is on the screen, so nothing is stored; the destructor repeats this test to match.
    if (savedX2 <= savedX1 || savedY2 <= savedY1)
        return;
    int32_t w = savedX2 - savedX1;
    int32_t h = savedY2 - savedY1;
    int32_t size = w * h;
    inExpandedMemory = emsPresent != 0;
    if (inExpandedMemory) {
        // A page holds whole rows, one byte a pixel. For 200 x 100 pixels, 16384 / 200 gives 81
        // rows a page, and (20000 - 1) / 16200 + 1 gives 2 pages.
        rowsPerPage = static_cast<int16_t>(EMS_PAGE_BYTES / w);
        auto pages = static_cast<int16_t>((size - 1) / (w * rowsPerPage) + 1);
        emsHandle = allocEmsPages(pages);
        if (emsHandle == 0)
            exitWithError(emsShortfallMessage(
                "Out of Expanded memory while constructing SaveWindowBase", pages));
    } else {
        pixels = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
        if (!pixels)
            exitWithError("Out of memory while constructing SaveWindowBase");
    }
    hideMouseCursor();
    forEachStrip([](uint8_t* store) { getImage(store); });
    showMouseCursor();
}

SaveWindowBase::~SaveWindowBase()
{
    if (savedX2 <= savedX1 || savedY2 <= savedY1)
        return;
    hideMouseCursor();
    forEachStrip([](uint8_t* store) { putImage(store); });
    showMouseCursor();
    if (inExpandedMemory)
        freeEmsPages(emsHandle);
    else
        delete[] pixels;
}

// The move functions take no rectangle: the clip rectangle tells them which pixels to copy. Saving
// and restoring both come through here, so they cut the area into identical strips. With 81 rows a
// page, 100 rows go as 81 and then 19.
template <class Move> void SaveWindowBase::forEachStrip(Move move)
{
    if (!inExpandedMemory) {
        setClipRect(savedX1, savedY1, savedX2, savedY2);
        move(pixels);
        restoreFullClip();
        return;
    }
    // Strips of whole rows, one 16 KB page each, through physical page 0.
    for (int16_t page = 0; savedY1 + page * rowsPerPage < savedY2; ++page) {
        if (!mapEmsPage(emsHandle, 0, page))
            exitWithError("Expanded memory page could not be mapped for a saved screen area");
        int32_t top = savedY1 + page * rowsPerPage;
        int32_t bottom = top + rowsPerPage < savedY2 ? top + rowsPerPage : savedY2;
        setClipRect(savedX1, static_cast<int16_t>(top), savedX2, static_cast<int16_t>(bottom));
        move(emsFrame);
    }
    restoreFullClip();
}

// SaveWindowBase comes before Window among the bases, so the pixels are saved before the frame is
// painted and put back after the Window part is destroyed. The push waits for this body because
// inside Window's constructor the object's dynamic type would still be Window.
SaveWindow::SaveWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       ContentPainter contentPainter, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), SaveWindowBase(x1, y1, x2, y2),
      Window(noPush, x1, y1, x2, y2, contentPainter, framePainter)
{
    windowStack.push(this);
}

// hitTest() ignores points outside the rectangle, so a click beside the dialog neither selects nor
// cancels.
void SaveWindow::click(int16_t x, int16_t y)
{
    Window::click(x, y);
}

// Reading consumes the key; 0 means that none was recorded since the last call.
int16_t clearLastKey()
{
    int16_t key = lastKey;
    lastKey = 0;
    return key;
}

void disableKeyboardNavigation()
{
    keyboardNavigation = 0;
}

void enableKeyboardNavigation()
{
    keyboardNavigation = 1;
}

void drawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    hideMouseCursor();
    // clearViewport() takes no rectangle, so the clip set here is what confines the clearing to
    // the panel.
    setClipRect(x1, y1, x2, y2);
    clearViewport();
    drawRect(static_cast<int16_t>(x1 + 4), static_cast<int16_t>(y1 + 4),
             static_cast<int16_t>(x2 - 4), static_cast<int16_t>(y2 - 4), 63);
    restoreFullClip();
    showMouseCursor();
}

void doNothing() {}

// Painters are called without a null test, so a window with no content needs a function such as
// this one.
void paintNothing(int16_t, int16_t) {}
