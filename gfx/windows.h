#pragma once
// Windows: a rectangle of the screen (left and top edges inside, right and
// bottom outside) with a frame painter, a content painter, a list of active
// areas, a highlighted area and a selected one; windows that save the screen
// under them and put it back; and the modal run loop, the only event loop of
// the interactive program.

#include <cstdint>

#include "gfx/areas.h"

using FramePainter = void (*)(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
using ContentPainter = void (*)(int16_t x, int16_t y);

// The rectangle, shared by the saved-area part and the window part of a
// window that is both.
struct WindowData {
    WindowData(int16_t x1, int16_t y1, int16_t x2, int16_t y2) : x1(x1), x2(x2), y1(y1), y2(y2) {}
    virtual ~WindowData() = default;
    int16_t x1, x2, y1, y2;
};

// `selected` of a window that was cancelled (Esc, or a click outside a
// pull-down menu): not null, and no area.
extern ActiveArea* const SELECTION_CANCELLED;

// Constructors of the window parts that leave the window off the stack.
struct NoPush {};
inline constexpr NoPush noPush{};

class BasicWindow : public virtual WindowData {
public:
    BasicWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ContentPainter contentPainter,
                FramePainter framePainter);
    BasicWindow(const BasicWindow&) = delete;
    BasicWindow& operator=(const BasicWindow&) = delete;
    ~BasicWindow() override = default;
    virtual void click(int16_t x, int16_t y);
    virtual int16_t focusNext();
    virtual int16_t focusPrevious();
    virtual int16_t hasFocusable();

    // Paints the content, clipped to the window inset by 5 pixels.
    void redraw();
    // Waits until this window has a selection, ends it and returns the chosen
    // area's id, or -1 when the window was cancelled.
    int16_t run();
    // One pass of the loop without waiting: the chosen area's id after its
    // action ran, or -1.
    int16_t poll();

    FramePainter framePainter;
    ContentPainter contentPainter;
    ActiveArea* selected = nullptr;
    ActiveArea* highlighted = nullptr;
    int16_t nextAreaId = 0;

protected:
    // Areas are linked newest first and numbered from 0 in the order of adding.
    void link(ActiveArea*& head, ActiveArea* area);
    // Whether an area takes the keyboard highlight in this kind of window.
    using Takes = bool (*)(const ActiveArea*);
    void hitTest(ActiveArea* head, int16_t x, int16_t y);
    int16_t moveHighlightNext(ActiveArea* head, Takes takes);
    int16_t moveHighlightPrevious(ActiveArea* head, Takes takes);
    static int16_t anyTakes(const ActiveArea* head, Takes takes);
    void deleteAreas(ActiveArea*& head);
    // Unlinks and deletes `area`; nothing when it is not in the list.
    void removeFrom(ActiveArea*& head, ActiveArea* area);

private:
    int16_t endSelection(ActiveArea* choice);
};

class Window : public BasicWindow {
public:
    Window(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ContentPainter contentPainter,
           FramePainter framePainter);
    Window(NoPush, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ContentPainter contentPainter,
           FramePainter framePainter);
    ~Window() override;
    void click(int16_t x, int16_t y) override;
    int16_t focusNext() override;
    int16_t focusPrevious() override;
    int16_t hasFocusable() override;

    void addArea(ActiveArea* area);
    // Erases nothing: unlinks and deletes an area the window owns.
    void removeArea(ActiveArea* area);
    // Highlights the first area in list order that is an entry field.
    void focusFirstField();

    ActiveArea* areas = nullptr;
};

// The screen pixels under a rectangle, saved at construction and put back at
// destruction: in expanded memory when there is a manager, else on the heap.
class SaveWindowBase : public virtual WindowData {
public:
    SaveWindowBase(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    SaveWindowBase(const SaveWindowBase&) = delete;
    SaveWindowBase& operator=(const SaveWindowBase&) = delete;
    ~SaveWindowBase() override;

    uint8_t* pixels = nullptr;
    int16_t emsHandle = 0;

private:
    // Calls move(strip) for each strip of the saved part of the screen, with
    // the clip rectangle set to it and the strip's store mapped.
    template <class Move> void forEachStrip(Move move);

    // The part of the rectangle that lies on the screen.
    int16_t savedX1 = 0, savedY1 = 0, savedX2 = 0, savedY2 = 0;
    int16_t rowsPerPage = 0;
    bool inExpandedMemory = false;
};

// A modal dialog that leaves the screen as it found it.
class SaveWindow : public SaveWindowBase, public Window {
public:
    SaveWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ContentPainter contentPainter,
               FramePainter framePainter);
    SaveWindow(const WindowData& r, ContentPainter contentPainter, FramePainter framePainter)
        : SaveWindow(r.x1, r.y1, r.x2, r.y2, contentPainter, framePainter)
    {
    }
    void click(int16_t x, int16_t y) override;
};

// The frame painter boxes and dialogs pass; drawPanel at start.
extern FramePainter defaultFramePainter;
// 1 at start; while 0 the run loop only records key bytes in lastKey.
extern int16_t keyboardNavigation;
extern int16_t lastKey;

int16_t clearLastKey();
void disableKeyboardNavigation();
void enableKeyboardNavigation();

// Clears the rectangle and draws a frame 4 pixels inside it in colour 63.
void drawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void doNothing();
void paintNothing(int16_t x, int16_t y);
