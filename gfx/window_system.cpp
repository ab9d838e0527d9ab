#include "gfx/window_system.h"

#include "gfx/drawing.h"
#include "gfx/ems.h"
#include "gfx/font.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"

Icon* okIcon = nullptr;
Icon* cancelIcon = nullptr;
Icon* helpIcon = nullptr;
Icon* yesIcon = nullptr;
Icon* noIcon = nullptr;
Icon* warningIcon = nullptr;
Icon* upArrowIcon = nullptr;
Icon* downArrowIcon = nullptr;
Icon* leftArrowIcon = nullptr;
Icon* rightArrowIcon = nullptr;

namespace {

bool timerHooked = false;

// The arrow pointer, in pixels from the top-left corner of the screen.
int16_t pointerFillPoints[7][2] = {{12, 12}, {0, 0}, {0, 18}, {4, 16}, {8, 14}, {13, 24}, {9, 26}};
int16_t pointerOutlinePoints[8][2] = {{0, 0},   {0, 18}, {4, 16},  {9, 26},
                                      {13, 24}, {8, 14}, {12, 12}, {0, 0}};

// A button face with its caption, captured one pixel wider and higher than
// the 50 x 16 button.
Icon* captureButton(int16_t left, int16_t textX, const char* caption)
{
    drawBevelBox(left, 10, static_cast<int16_t>(left + 50), 26, UI_WHITE);
    drawText(textX, 14, caption, UI_BLACK);
    return new Icon(left, 10, static_cast<int16_t>(left + 51), 27, 50, 16);
}

// An arrow button: the face, then the arrow head in 253.
Icon* captureArrow(int16_t x2, int16_t y2, int16_t (*head)[2], int16_t width, int16_t height)
{
    drawBevelBox(100, 100, x2, y2, UI_WHITE);
    fillPolygon(&head[0][0], 3, UI_DARK_GREY);
    return new Icon(100, 100, static_cast<int16_t>(x2 + 1), static_cast<int16_t>(y2 + 1), width,
                    height);
}

template <class T> void release(T*& object)
{
    delete object;
    object = nullptr;
}

template <class T> void replace(T*& slot, T* object)
{
    delete slot;
    slot = object;
}

} // namespace

void drawBevelBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c)
{
    fillRect(x1, y1, x2, y2, static_cast<int16_t>(c - 1));
    drawLine(x1, y2, x2, y2, static_cast<int16_t>(c - 2));
    drawLine(x2, y2, x2, y1, static_cast<int16_t>(c - 2));
    drawLine(x1, y1, x1, y2, c);
    drawLine(x1, y1, x2, y1, c);
}

void initWindowSystem()
{
    if (!emsPresent)
        initEms();
    // The graphic prompts read the console keyboard.
    setPromptKeyboard(
        {[] { return dos::keyAvailable() != 0; }, [] { return int{dos::readKey()}; }});
    resetMouse();
    mouseX = static_cast<int16_t>(screenWidth / 2);
    mouseY = static_cast<int16_t>(screenHeight / 2);
    for (int16_t index : {UI_WHITE, UI_LIGHT_GREY, UI_DARK_GREY, UI_BLACK})
        setPaletteEntry(index, 0, 0, 0);

    // The pointer, drawn at the top-left corner and captured.
    fillPolygon(&pointerFillPoints[0][0], 5, UI_WHITE);
    fillPolygon(&pointerFillPoints[3][0], 4, UI_WHITE);
    drawPolyline(&pointerOutlinePoints[0][0], 8, UI_BLACK);
    drawLine(1, 0, 13, 12, 0);
    replace(mouseCursor, new SafeSprite(0, 0, 15, 27));

    // The button faces, each drawn afresh over the one before.
    setFontSize(2);
    replace(okIcon, captureButton(50, 68, "OK"));
    replace(cancelIcon, captureButton(150, 152, "CANCEL"));
    replace(helpIcon, captureButton(250, 260, "HELP"));
    replace(yesIcon, captureButton(250, 264, "YES"));
    replace(noIcon, captureButton(250, 268, "NO"));
    clearViewport();

    // The warning sign and the arrow buttons.
    int16_t triangle[3][2] = {{200, 101}, {250, 180}, {150, 180}};
    int16_t mark[4][2] = {{207, 120}, {204, 160}, {196, 160}, {193, 120}};
    fillPolygon(&triangle[0][0], 3, UI_LIGHT_GREY);
    fillPolygon(&mark[0][0], 4, 63);
    fillRect(195, 165, 205, 175, 63);
    replace(warningIcon, new Icon(150, 100, 251, 181, 100, 80));
    int16_t up[3][2] = {{110, 102}, {105, 108}, {115, 108}};
    int16_t down[3][2] = {{110, 108}, {105, 102}, {115, 102}};
    int16_t left[3][2] = {{102, 110}, {108, 105}, {108, 115}};
    int16_t right[3][2] = {{108, 110}, {102, 105}, {102, 115}};
    replace(upArrowIcon, captureArrow(120, 110, up, 20, 10));
    replace(downArrowIcon, captureArrow(120, 110, down, 20, 10));
    replace(leftArrowIcon, captureArrow(110, 120, left, 10, 20));
    replace(rightArrowIcon, captureArrow(110, 120, right, 10, 20));
    clearViewport();

    // The tick moves the pointer only now that it exists; hooked once, so
    // that a second start never chains the handler to itself.
    if (!timerHooked) {
        oldTimerVector = dos::getTimerVector();
        dos::setTimerVector(onTimerTick);
        timerHooked = true;
    }
    setPaletteEntry(UI_WHITE, 63, 63, 63);
    setPaletteEntry(UI_LIGHT_GREY, 48, 48, 48);
    setPaletteEntry(UI_DARK_GREY, 32, 32, 32);
    setPaletteEntry(UI_BLACK, 0, 0, 0);
    setFontSize(1);
}

void shutdownWindowSystem()
{
    if (timerHooked) {
        dos::setTimerVector(oldTimerVector);
        timerHooked = false;
    }
    // The pointer's pixels stay where they are; the sprite is gone.
    cursorVisible = 0;
    release(mouseCursor);
    release(okIcon);
    release(cancelIcon);
    release(helpIcon);
    release(yesIcon);
    release(noIcon);
    release(upArrowIcon);
    release(downArrowIcon);
    release(leftArrowIcon);
    release(rightArrowIcon);
    release(warningIcon);
}
