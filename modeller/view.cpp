/*
 * Holds the modeller's view, draws the preview through it and lets the mouse change it. In
 * moveCommand, mouse motion goes to applyMove, which updates viewMatrix, viewTarget or
 * viewDistance, and drawPreview then erases the old picture and draws the new one. Erasing relies
 * on a remembered copy of the view last drawn, so that copy may change only together with the
 * screen. Clip rectangle and pointer visibility are shared state: several helpers here reset them,
 * and callers must set them again.
 */
#include "modeller/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/windows.h"
#include "modeller/layout.h"
#include "platform/core/checked_math.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "process/settings.h"
#include "scene/scene_store.h"

namespace {

// Each row is one axis of the view: right, up, then the direction of depth.
constexpr FixedMatrix IDENTITY{{{FIXED_ONE, 0, 0}, {0, FIXED_ONE, 0}, {0, 0, FIXED_ONE}}};
// Preview units the target moves per mickey of a shift, and the eye per
// mickey of a zoom.
constexpr int64_t UNITS_PER_MICKEY = 200;
// Rotation units per mickey of a turn.
constexpr int64_t TURN_UNITS_PER_MICKEY = 5;

// The view with which the picture now on the screen was drawn.
FixedMatrix lastPreviewMatrix = IDENTITY;
LongVector lastPreviewEye{0, 0, DEFAULT_VIEW_DISTANCE};

// The preview window runs from y = 24 to screenHeight - 54, and its frame takes five pixels on
// each side, which gives 29 and screenHeight - 59.
void clipToPreviewArea()
{
    setClipRect(5, 29, static_cast<int16_t>(screenWidth - 5),
                static_cast<int16_t>(screenHeight - 59));
}

FixedVector row(const FixedMatrix& m, int i)
{
    return {m.m[i][0], m.m[i][1], m.m[i][2]};
}

void setRow(FixedMatrix& m, int i, const FixedVector& v)
{
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
}

// The sum is formed in 64 bits and then limited, so 20000 + 20000 gives 32767 instead of wrapping
// to a negative component.
FixedVector add(const FixedVector& a, const FixedVector& b)
{
    return {saturate16(int64_t{a.x} + b.x), saturate16(int64_t{a.y} + b.y),
            saturate16(int64_t{a.z} + b.z)};
}

FixedVector subtract(const FixedVector& a, const FixedVector& b)
{
    return {saturate16(int64_t{a.x} - b.x), saturate16(int64_t{a.y} - b.y),
            saturate16(int64_t{a.z} - b.z)};
}

// Sine and cosine of `units` rotation units in 2.14 fixed point, truncated.
void turnFactors(int16_t units, int16_t& s, int16_t& c)
{
    double angle = units * MOVE_ANGLE_UNIT;
    // A factor of 1.0 becomes 16384, which still fits 16 bits.
    s = static_cast<int16_t>(runtime::checkedSin(angle) * 16384.0);
    c = static_cast<int16_t>(runtime::checkedCos(angle) * 16384.0);
}

} // namespace

FixedMatrix viewMatrix = IDENTITY;
LongVector viewTarget{0, 0, 0};
int32_t viewDistance = DEFAULT_VIEW_DISTANCE;
// Set when something else has drawn over the preview or the scene was replaced; the next
// drawPreview clears and resets it.
int16_t previewNeedsClear = 0;

// Indexed by MoveMode, so the order must match the enum's values.
const char* const moveModeNames[3] = {"Shift mode", "Rotate mode", "Zoom mode"};

// Leaves lastPreviewMatrix and lastPreviewEye alone, because they describe what is still on the
// screen.
void initViewState()
{
    viewMatrix = IDENTITY;
    viewTarget = {0, 0, 0};
    viewDistance = DEFAULT_VIEW_DISTANCE;
}

LongVector viewEye()
{
    // The transposed matrix takes view coordinates back to the world, so the eye lies viewDistance
    // along the view's third axis from the target.
    return viewTarget + transformTransposed({0, 0, viewDistance}, viewMatrix);
}

MoveMode nextMoveMode(MoveMode mode)
{
    return mode == SHIFT_MODE ? ROTATE_MODE : mode == ROTATE_MODE ? ZOOM_MODE : SHIFT_MODE;
}

void applyMove(MoveMode mode, int16_t dx, int16_t dy)
{
    switch (mode) {
    case SHIFT_MODE: {
        // The shift is in view coordinates with no depth: 3 mickeys to the right move the target
        // by -600 along the right axis, so the scene appears to follow the mouse.
        LongVector shift{saturate32(-UNITS_PER_MICKEY * dx), saturate32(UNITS_PER_MICKEY * dy), 0};
        viewTarget = viewTarget + transformTransposed(shift, viewMatrix);
        break;
    }
    case ROTATE_MODE: {
        int16_t s, c;
        // First about the view's up axis, from the horizontal motion.
        turnFactors(saturate16(-TURN_UNITS_PER_MICKEY * dx), s, c);
        // The old rows are copied first because newR0 and newR2 both need r0 and r2 as they were
        // before the turn.
        FixedVector r0 = row(viewMatrix, 0), r1 = row(viewMatrix, 1), r2 = row(viewMatrix, 2);
        FixedVector newR0 = add(scaleVector(r0, c), scaleVector(r2, s));
        FixedVector newR2 = subtract(scaleVector(r2, c), scaleVector(r0, s));
        // Then about its right axis, from the vertical motion.
        turnFactors(saturate16(-TURN_UNITS_PER_MICKEY * dy), s, c);
        // The second turn starts from newR2, not r2, so that it adds to the first one.
        FixedVector newR1 = subtract(scaleVector(r1, c), scaleVector(newR2, s));
        FixedVector newestR2 = add(scaleVector(r1, s), scaleVector(newR2, c));
        setRow(viewMatrix, 0, newR0);
        setRow(viewMatrix, 1, newR1);
        setRow(viewMatrix, 2, newestR2);
        break;
    }
    case ZOOM_MODE:
        // Only vertical motion counts: a dy of 10 lowers the distance by 2000, moving the eye
        // backwards along the third axis.
        viewDistance = saturate32(int64_t{viewDistance} - UNITS_PER_MICKEY * dy);
        break;
    }
}

// Leaves the pointer alone; the callers hide it before and show it after.
void clearPreviewArea()
{
    clipToPreviewArea();
    clearViewport();
    restoreFullClip();
}

// The position is ignored and no clip is set here: clearing works within the clip in force.
void drawPreview(int16_t, int16_t)
{
    if (previewNeedsClear) {
        clearViewport();
        previewNeedsClear = 0;
    }
    if (!previewChunks.empty() && previewChunks[0]) {
        // One chunk is erased by drawing it again in black; more would take
        // longer than clearing the area.
        if (previewChunkCount < 2)
            previewChunks[0]->draw(lastPreviewMatrix, lastPreviewEye, 0);
        else
            clearViewport();
    }
    // A negative count is raised to 0 before the conversion, as -1 would otherwise become a huge
    // size_t and let every chunk through.
    for (size_t i = 0;
         i < previewChunks.size() && i < size_t(std::max<int16_t>(previewChunkCount, 0)); ++i)
        if (previewChunks[i])
            previewChunks[i]->draw(viewMatrix, viewEye(), 255);
    // Saved after drawing, so that the next erase repeats exactly these lines.
    lastPreviewMatrix = viewMatrix;
    lastPreviewEye = viewEye();
}

void drawStatusPanel(int16_t x, int16_t y)
{
    const int16_t cw = charWidth, ch = charHeight;
    char count[16];

    // The name may be longer than the 50 cells of the line: the line is
    // cleared to the edge of the screen (the window clips it), so that a
    // shorter name leaves nothing of a longer one behind.
    const int16_t nameCells = static_cast<int16_t>((screenWidth - x) / (cw + 2) + 1);
    clearTextLine(x, y, std::max<int16_t>(50, nameCells));
    drawText(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), "Current World File:", 255);
    // Text cells are cw + 2 pixels wide. The label's 19 characters and a blank make 20 cells from
    // x + 1, hence 1 + 20 * (cw + 2) = 20 * cw + 41.
    drawText(static_cast<int16_t>(x + 20 * cw + 41), static_cast<int16_t>(y + 1),
             worldFileName.c_str(), 192);

    clearTextLine(x, static_cast<int16_t>(y + ch + 4), 40);
    drawText(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + ch + 5),
             "Number of Primitive Objects:", 255);
    std::snprintf(count, sizeof count, "%4d", primitiveCount);
    drawText(static_cast<int16_t>(x + 29 * cw + 59), static_cast<int16_t>(y + ch + 5), count, 192);

    clearTextLine(x, static_cast<int16_t>(y + 2 * ch + 8), 40);
    drawText(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 2 * ch + 9),
             "Number of Light Sources:", 255);
    // The five leading blanks shift the number by 5 * (cw + 2), from 24 * cw + 49 to 29 * cw + 59,
    // the column of the count above.
    std::snprintf(count, sizeof count, "     %4d", lightCount);
    drawText(static_cast<int16_t>(x + 24 * cw + 49), static_cast<int16_t>(y + 2 * ch + 9), count,
             192);
}

void drawBevelRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour1, int16_t colour2)
{
    drawLine(x1, y1, x2, y1, colour1);
    drawLine(x1, y1, x1, y2, colour1);
    drawLine(x2, y1, x2, y2, colour2);
    drawLine(x1, y2, x2, y2, colour2);
}

void drawWindowFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    hideMouseCursor();
    setClipRect(x1, y1, x2, y2);
    clearViewport();
    auto inset = [&](int16_t by, int16_t colour1, int16_t colour2) {
        drawBevelRect(static_cast<int16_t>(x1 + by), static_cast<int16_t>(y1 + by),
                      static_cast<int16_t>(x2 - by), static_cast<int16_t>(y2 - by), colour1,
                      colour2);
    };
    // The inner ring swaps the outer ring's colours. The insets reach 4, so contents start 5
    // pixels in, as clipToPreviewArea assumes.
    inset(2, 63, 28);
    inset(3, 45, 45);
    inset(4, 28, 63);
    restoreFullClip();
    showMouseCursor();
}

// Runs until a key is pressed: the right button steps through the modes, and moving with the left
// button held changes the view.
void moveCommand()
{
    const int16_t rememberedX = mouseX, rememberedY = mouseY;
    const int16_t w = screenWidth, h = screenHeight;
    // The box lies within the status window, below the preview's clip, so redrawing the preview
    // does not paint over it.
    const int16_t left = static_cast<int16_t>(w / 2), top = static_cast<int16_t>(h - 45);
    SaveWindow box(left, top, static_cast<int16_t>(left + 200), static_cast<int16_t>(h - 10),
                   paintNothing, defaultFramePainter);
    box.addArea(new Text(static_cast<int16_t>(left + 81 - 10 * charWidth),
                         static_cast<int16_t>(top + 8), "Mouse movement mode", 192, doNothing));
    MoveMode mode = SHIFT_MODE;
    const int16_t labelX = static_cast<int16_t>(left + 20), labelY = static_cast<int16_t>(top + 20);
    Text* label = new Text(labelX, labelY, moveModeNames[mode], 193, doNothing);
    box.addArea(label);

    hideMouseCursor();
    disableKeyboardNavigation();
    clipToPreviewArea();
    clearLastKey();

    while (!dos::keyAvailable()) {
        int16_t dx = 0, dy = 0;
        while (dx == 0 && dy == 0) {
            int16_t pressX, pressY;
            // Several presses since the last reading still advance the mode by one step.
            if (readMouseButtonPresses(RIGHT_BUTTON, &pressX, &pressY) > 0) {
                mode = nextMoveMode(mode);
                mouseX = rememberedX;
                mouseY = rememberedY;
                eraseArea(*label);
                box.removeArea(label);
                label = new Text(labelX, labelY, moveModeNames[mode], 193, doNothing);
                box.addArea(label);
                // eraseArea has shown the pointer and restored the full clip; the preview needs
                // the opposite of both.
                hideMouseCursor();
                clipToPreviewArea();
            }
            // Leaves only the inner loop, with dx and dy still 0, so no move is applied and the
            // outer condition ends the command.
            if (dos::keyAvailable())
                break;
            readMouseMotion(&dx, &dy);
            // Nothing happened: wait for the next event instead of spinning.
            if (dx == 0 && dy == 0)
                dos::idle();
        }
        // Motion made with the left button up has already been read and is dropped here, so it
        // never reaches the view.
        if ((dx != 0 || dy != 0) && isMouseButtonDown(LEFT_BUTTON)) {
            applyMove(mode, dx, dy);
            drawPreview(0, 0);
        }
    }

    int16_t pressX, pressY;
    // The result is unused; reading takes up the left presses made while dragging, so they do not
    // count as clicks afterwards.
    readMouseButtonPresses(LEFT_BUTTON, &pressX, &pressY);
    mouseX = rememberedX;
    mouseY = rememberedY;
    restoreFullClip();
    enableKeyboardNavigation();
}
