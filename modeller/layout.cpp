/*
 * Clears rectangles through the clip, then restores it.
 */
#include "modeller/layout.h"

#include "gfx/areas.h"
#include "gfx/drawing.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"

void restoreFullClip()
{
    setClipRect(0, 0, screenWidth, screenHeight);
}

void eraseArea(const ActiveArea& area)
{
    hideMouseCursor();
    // The area includes x2 and y2, the clip excludes its end: 10 to 19 needs 20.
    setClipRect(area.x1, area.y1, static_cast<int16_t>(area.x2 + 1),
                static_cast<int16_t>(area.y2 + 1));
    clearViewport();
    restoreFullClip();
    showMouseCursor();
}
