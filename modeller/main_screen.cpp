#include "modeller/main_screen.h"

#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "gfx/windows.h"
#include "modeller/menu_commands.h"
#include "modeller/render_command.h"
#include "modeller/view.h"

namespace {

constexpr int16_t MENU_BAR_HEIGHT = 24;
constexpr int16_t STATUS_HEIGHT = 54;

// The menu bar items from right to left, the order they are made in: each
// new one heads the item list, so "File" comes first. x = left + cells ·
// charWidth + pixels.
struct MenuBarItem {
    const char* label;
    int cells;
    int pixels;
    Action action;
};
constexpr MenuBarItem MENU_BAR_ITEMS[] = {
    {"Render", 31, 70, renderCommand},       {"Move", 25, 58, moveCommand},
    {"Options", 15, 38, optionsMenuCommand}, {"Compile", 6, 20, compileCommand},
    {"File", 0, 8, fileMenuCommand},
};

int16_t itemX(const MenuBarItem& item, int16_t left)
{
    return static_cast<int16_t>(left + item.cells * charWidth + item.pixels);
}

} // namespace

void runMainScreen()
{
    const int16_t w = screenWidth, h = screenHeight;
    defaultFramePainter = drawWindowFrame;
    Menu menuBar(0, 0, w, MENU_BAR_HEIGHT, drawWindowFrame);
    BasicWindow preview(0, MENU_BAR_HEIGHT, w, static_cast<int16_t>(h - STATUS_HEIGHT), drawPreview,
                        defaultFramePainter);
    BasicWindow status(0, static_cast<int16_t>(h - STATUS_HEIGHT), w, h, drawStatusPanel,
                       defaultFramePainter);
    for (const MenuBarItem& item : MENU_BAR_ITEMS)
        menuBar.addArea(new Text(itemX(item, menuBar.x1), static_cast<int16_t>(menuBar.y1 + 8),
                                 item.label, 255, item.action));
    for (;;) {
        menuBar.run();
        preview.redraw();
        status.redraw();
    }
}

void repaintMainScreen()
{
    const int16_t w = screenWidth, h = screenHeight;
    drawWindowFrame(0, 0, w, MENU_BAR_HEIGHT);
    drawWindowFrame(0, MENU_BAR_HEIGHT, w, static_cast<int16_t>(h - STATUS_HEIGHT));
    drawWindowFrame(0, static_cast<int16_t>(h - STATUS_HEIGHT), w, h);
    // The frame painter shows the pointer when it is done; the rest is drawn
    // with it hidden again.
    hideMouseCursor();
    for (const MenuBarItem& item : MENU_BAR_ITEMS)
        drawText(itemX(item, 0), 8, item.label, 255);
    setClipRect(5, static_cast<int16_t>(h - 49), static_cast<int16_t>(w - 5),
                static_cast<int16_t>(h - 5));
    drawStatusPanel(5, static_cast<int16_t>(h - 49));
    drawPreview(0, 0);
    setClipRect(0, 0, w, h);
    showMouseCursor();
}
