/*
 * Keeps the open windows in a linked list, newest first, and passes clicks and arrow keys to the
 * active group: the windows from the top down to the first one that saves the screen under it.
 * activeCount is the size of that group, and focusIndex is the depth, 0 at the top, of the window
 * that has the keyboard. Menus enter the list when they are built and leave it when they are
 * destroyed. The list owns its items but not the windows they point to.
 */
#include "gfx/window_stack.h"

// Initialised at compile time, so a menu built during static initialisation finds the stack ready.
constinit WindowStack windowStack;

namespace {

// Whether a window bounds the active group: it saves the screen under it.
bool isModal(BasicWindow* window)
{
    return dynamic_cast<SaveWindowBase*>(window) != nullptr;
}

bool everyItem(const ActiveArea*)
{
    return true;
}

} // namespace

void WindowStack::push(BasicWindow* window)
{
    head = new WindowStackItem{head, window};
    if (isModal(window)) {
        // The windows below leave the group until this one is removed and recountActive finds them
        // again.
        activeCount = 1;
        focusIndex = 0;
        return;
    }
    // The new window joins; the window that had the keyboard keeps it.
    ++activeCount;
    // The old window is now one place deeper. On an empty stack this gives 1 with one window,
    // which the check below brings back to 0.
    ++focusIndex;
    if (focusIndex >= activeCount)
        focusIndex = static_cast<int16_t>(activeCount - 1);
}

void WindowStack::pop()
{
    if (!head)
        return;
    WindowStackItem* top = head;
    head = top->next;
    delete top;
    recountActive();
}

void WindowStack::remove(BasicWindow* window)
{
    // Walking the links instead of the items lets the head be removed like the others. A window
    // that is not on the stack changes nothing.
    for (WindowStackItem** link = &head; *link; link = &(*link)->next) {
        if ((*link)->window != window)
            continue;
        WindowStackItem* item = *link;
        *link = item->next;
        delete item;
        recountActive();
        return;
    }
}

void WindowStack::recountActive()
{
    // The windows from the top down to the first modal one; all when none is.
    activeCount = 0;
    for (WindowStackItem* item = head; item; item = item->next) {
        ++activeCount;
        if (isModal(item->window))
            break;
    }
    // The arrow keys work first in the lowest window of the group.
    focusIndex = static_cast<int16_t>(activeCount > 0 ? activeCount - 1 : 0);
}

BasicWindow* WindowStack::windowAt(int16_t index) const
{
    WindowStackItem* item = head;
    for (int16_t i = 0; item && i < index; ++i)
        item = item->next;
    return item ? item->window : nullptr;
}

void WindowStack::click(int16_t x, int16_t y)
{
    WindowStackItem* item = head;
    // The whole group gets the click, not just the topmost window. The handler must leave this
    // item on the stack, as its `next` is read after the call.
    for (int16_t i = 0; item && i < activeCount; ++i, item = item->next)
        item->window->click(x, y);
}

void WindowStack::focusNext()
{
    // Each window's search ends at its end; the next one down takes over.
    for (int tries = 0; activeCount > 0 && tries <= 2 * activeCount; ++tries) {
        BasicWindow* window = windowAt(focusIndex);
        if (window && window->focusNext() != -1)
            return;
        // Steps towards the top and from there back to the lowest window. The limit lets each
        // window be asked at least twice before the search gives up, so a group with nothing to
        // focus cannot loop forever.
        focusIndex = static_cast<int16_t>(focusIndex == 0 ? activeCount - 1 : focusIndex - 1);
    }
}

void WindowStack::focusPrevious()
{
    for (int tries = 0; activeCount > 0 && tries <= 2 * activeCount; ++tries) {
        BasicWindow* window = windowAt(focusIndex);
        if (window && window->focusPrevious() != -1)
            return;
        focusIndex = static_cast<int16_t>(focusIndex == activeCount - 1 ? 0 : focusIndex + 1);
    }
}

int16_t WindowStack::hasFocusable()
{
    WindowStackItem* item = head;
    for (int16_t i = 0; item && i < activeCount; ++i, item = item->next)
        if (item->window->hasFocusable())
            return 1;
    return 0;
}

void WindowStack::chooseHighlighted()
{
    if (BasicWindow* window = windowAt(focusIndex))
        window->selected = window->highlighted;
}

void WindowStack::clear()
{
    // The windows themselves live on; when a menu is destroyed later, its `remove` finds nothing
    // to do.
    while (head) {
        WindowStackItem* item = head;
        head = item->next;
        delete item;
    }
    activeCount = 0;
    focusIndex = 0;
}

Menu::Menu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), BasicWindow(x1, y1, x2, y2, paintNothing, framePainter)
{
    windowStack.push(this);
}

Menu::Menu(NoPush, int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), BasicWindow(x1, y1, x2, y2, paintNothing, framePainter)
{
}

Menu::~Menu()
{
    // The item is unlinked before the recount, so the half-destroyed menu is not asked whether it
    // is modal.
    deleteAreas(areas);
    windowStack.remove(this);
}

void Menu::click(int16_t x, int16_t y)
{
    hitTest(areas, x, y);
}

int16_t Menu::focusNext()
{
    return moveHighlightNext(areas, everyItem);
}

int16_t Menu::focusPrevious()
{
    return moveHighlightPrevious(areas, everyItem);
}

int16_t Menu::hasFocusable()
{
    return areas != nullptr;
}

void Menu::addArea(ActiveArea* area)
{
    link(areas, area);
}

void Menu::removeArea(ActiveArea* area)
{
    removeFrom(areas, area);
}

SaveMenu::SaveMenu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter)
    : WindowData(x1, y1, x2, y2), SaveWindowBase(x1, y1, x2, y2),
      Menu(noPush, x1, y1, x2, y2, framePainter)
{
    // Pushed here and not in Menu's constructor, where the object is not yet a SaveMenu: the cast
    // in isModal would fail and the window would join the group below it.
    windowStack.push(this);
}

void SaveMenu::click(int16_t x, int16_t y)
{
    // A click outside cancels and does not reach the areas. x2 and y2 themselves already count as
    // outside.
    if (x < x1 || x >= x2 || y < y1 || y >= y2)
        selected = SELECTION_CANCELLED;
    else
        Menu::click(x, y);
}
