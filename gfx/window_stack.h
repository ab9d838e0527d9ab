#pragma once
// The window stack records every open Window and Menu and decides which are
// active, that is, take clicks and keyboard moves: a window that saves the
// screen under it (a dialog, a pull-down menu, a box) is modal and bounds the
// active group; any other window joins the windows already active. Menus are
// windows whose items all take the keyboard highlight.

#include <cstdint>

#include "gfx/windows.h"

struct WindowStackItem {
    WindowStackItem* next; // the item below
    BasicWindow* window;   // not owned
};

// The one stack is a global that exists for the whole run: it starts empty
// before the program, and its destructor deletes the items still on it
// (not their windows) after the program has ended.
class WindowStack {
public:
    WindowStack() = default;
    ~WindowStack() { clear(); }
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    void push(BasicWindow* window);
    // Removes the top item.
    void pop();
    // Removes the item of `window`, wherever it stands; destroying a window
    // calls it, so that the stack never holds a destroyed window.
    void remove(BasicWindow* window);
    void click(int16_t x, int16_t y);
    void focusNext();
    void focusPrevious();
    int16_t hasFocusable();
    // The window at focusIndex chooses its highlighted area, if any.
    void chooseHighlighted();
    // The window `index` items below the top, or null.
    BasicWindow* windowAt(int16_t index) const;
    // Removes every item (not the windows).
    void clear();

    WindowStackItem* head = nullptr;
    int16_t activeCount = 0;
    int16_t focusIndex = 0;

private:
    void recountActive();
};

extern WindowStack windowStack;

class Menu : public BasicWindow {
public:
    Menu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter);
    Menu(NoPush, int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter);
    ~Menu() override;
    void click(int16_t x, int16_t y) override;
    int16_t focusNext() override;
    int16_t focusPrevious() override;
    int16_t hasFocusable() override;

    void addArea(ActiveArea* area);
    void removeArea(ActiveArea* area);

    ActiveArea* areas = nullptr;
};

// A pull-down menu: modal, saves the screen under it, and is cancelled by Esc
// or by a click outside it.
class SaveMenu : public SaveWindowBase, public Menu {
public:
    SaveMenu(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FramePainter framePainter);
    void click(int16_t x, int16_t y) override;
};
