#include "gfx/pointer.h"

#include "gfx/mouse.h"
#include "gfx/svga.h"

SafeSprite* mouseCursor = nullptr;
int16_t cursorVisible = 0;
int16_t mouseX = 0;
int16_t mouseY = 0;
int16_t cursorDrawnX = 0;
int16_t cursorDrawnY = 0;
dos::InterruptHandler oldTimerVector = nullptr;

namespace {

void trackMouse()
{
    int16_t dx = 0, dy = 0;
    readMouseMotion(&dx, &dy);
    // Two mickeys make a pixel; the remainder of an odd count is lost.
    int x = mouseX + dx / 2;
    int y = mouseY + dy / 2;
    if (x < 0)
        x = 0;
    if (x >= screenWidth)
        x = screenWidth - 1;
    if (y < 0)
        y = 0;
    if (y >= screenHeight)
        y = screenHeight - 1;
    mouseX = static_cast<int16_t>(x);
    mouseY = static_cast<int16_t>(y);
}

// The pointer is always drawn and erased under the full-screen clip, so that
// what it saved is exactly what it puts back whatever clip the interrupted
// code had set.
class FullScreenClip {
public:
    FullScreenClip() : left(clipLeft), top(clipTop), right(clipRight), bottom(clipBottom)
    {
        setClipRect(0, 0, screenWidth, screenHeight);
    }
    ~FullScreenClip()
    {
        clipLeft = left;
        clipTop = top;
        clipRight = right;
        clipBottom = bottom;
    }

private:
    int16_t left, top, right, bottom;
};

} // namespace

int16_t trackMouseX()
{
    trackMouse();
    return mouseX;
}

int16_t trackMouseY()
{
    trackMouse();
    return mouseY;
}

void showMouseCursor()
{
    if (cursorVisible || !mouseCursor)
        return;
    dos::cli();
    if (!cursorVisible) {
        // One reading of the motion, so that the pointer is drawn exactly at
        // (mouseX, mouseY) and erased from there later.
        trackMouse();
        cursorDrawnX = mouseX;
        cursorDrawnY = mouseY;
        FullScreenClip clip;
        mouseCursor->draw(cursorDrawnX, cursorDrawnY);
        cursorVisible = 1;
    }
    dos::sti();
}

void hideMouseCursor()
{
    if (!cursorVisible)
        return;
    dos::cli();
    if (cursorVisible) {
        if (mouseCursor) {
            FullScreenClip clip;
            mouseCursor->erase(cursorDrawnX, cursorDrawnY);
        }
        cursorVisible = 0;
    }
    dos::sti();
}

void onTimerTick()
{
    if (cursorVisible && mouseCursor) {
        trackMouse();
        if (mouseX != cursorDrawnX || mouseY != cursorDrawnY) {
            FullScreenClip clip;
            mouseCursor->move(cursorDrawnX, cursorDrawnY, mouseX, mouseY);
        }
        cursorDrawnX = mouseX;
        cursorDrawnY = mouseY;
    }
    if (oldTimerVector)
        oldTimerVector();
}
