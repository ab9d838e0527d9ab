// A test program of the window library: a menu bar with a pull-down menu, a
// dialog with a text field, a number field, a check text and OK and CANCEL,
// and an error box. Run it with an input script (LUMO_SCRIPT); each OK of the
// dialog prints the values that arrived, "quit" ends the run.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/boxes.h"
#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"
#include "platform/video/presenter.h"
#include "platform/video/video_services.h"

namespace {

char name[92] = "";
int16_t width = 100;
int16_t dither = 0;

void settingsDialog()
{
    int16_t left = static_cast<int16_t>(screenWidth / 2 - 200);
    int16_t top = static_cast<int16_t>(screenHeight / 2 - 100);
    SaveWindow dialog(left, top, static_cast<int16_t>(left + 400), static_cast<int16_t>(top + 200),
                      paintNothing, defaultFramePainter);
    dialog.addArea(new Text(static_cast<int16_t>(left + 171 - 15 * charWidth),
                            static_cast<int16_t>(top + 20), "Picture settings", 193, doNothing));
    auto* cancel = new Button(static_cast<int16_t>(left + 210), static_cast<int16_t>(top + 150),
                              cancelIcon, doNothing);
    dialog.addArea(cancel);
    auto* ok = new Button(static_cast<int16_t>(left + 130), static_cast<int16_t>(top + 150), okIcon,
                          doNothing);
    dialog.addArea(ok);
    dialog.addArea(new CheckText(static_cast<int16_t>(left + 50), static_cast<int16_t>(top + 110),
                                 "Dither Picture", 255, &dither));
    int16_t newWidth = 0;
    dialog.addArea(new IntegerField(static_cast<int16_t>(left + 25), static_cast<int16_t>(top + 80),
                                    "New Width", &newWidth, 255, 2048, 5));
    char typed[92] = "";
    dialog.addArea(new TextField(static_cast<int16_t>(left + 30), static_cast<int16_t>(top + 50),
                                 "Picture name", typed, 255, 90, 30));
    dialog.focusFirstField();
    int16_t result;
    do
        result = dialog.run();
    while (result != ok->id && result != cancel->id);
    if (result == ok->id) {
        std::strcpy(name, typed);
        if (newWidth != 0)
            width = newWidth;
        std::printf("ok name=%s width=%d dither=%d\n", name, width, dither);
    } else {
        std::printf("cancel\n");
    }
    std::fflush(stdout);
}

void errorDemo()
{
    ErrorBox box(static_cast<int16_t>(screenWidth / 2), static_cast<int16_t>(screenHeight / 2),
                 "Error writing to file.", 255);
}

void fileMenu()
{
    SaveMenu menu(0, 22, static_cast<int16_t>(9 * charWidth + 40),
                  static_cast<int16_t>(3 * charHeight + 50), defaultFramePainter);
    auto item = [&](int16_t line, const char* text, Action action) {
        menu.addArea(new Text(static_cast<int16_t>(menu.x1 + 8),
                              static_cast<int16_t>(menu.y1 + 8 + line * (charHeight + 4)), text,
                              255, action));
    };
    item(2, "Quit", doNothing);
    item(1, "-----", doNothing);
    item(0, "Settings", settingsDialog);
    int16_t result;
    do
        result = menu.run();
    while (result == 1);
    if (result == 0) {
        std::printf("quit\n");
        std::exit(0);
    }
}

void paintPicture(int16_t x, int16_t y)
{
    // A little wire frame, so that saved areas have something to restore.
    for (int16_t i = 0; i < 12; ++i)
        drawLine(static_cast<int16_t>(x + 20 + i * 40), static_cast<int16_t>(y + 20),
                 static_cast<int16_t>(x + 300 - i * 10), static_cast<int16_t>(y + 360), 192);
    drawRect(static_cast<int16_t>(x + 100), static_cast<int16_t>(y + 60),
             static_cast<int16_t>(x + 500), static_cast<int16_t>(y + 300), 193);
}

void paintStatus(int16_t x, int16_t y)
{
    drawText(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), "Window library test", 255);
}

} // namespace

int main()
{
    // The machine's adapter and monitor first: the exit handlers below still
    // use them, so they must be set up before the handlers are registered.
    pc::installVideoCard(CHIP_VESA);
    host::windowPresenterActive();
    std::atexit(restoreTextMode);
    std::atexit(shutdownWindowSystem);
    setGraphicsMode(CHIP_VESA, 0x101);
    for (int16_t i = 0; i < 256; ++i)
        setPaletteEntry(i, 0, 0, 0);
    initWindowSystem();
    setRgbRampPalette();
    setPaletteEntry(192, 63, 63, 0);
    setPaletteEntry(193, 63, 40, 5);

    int16_t w = screenWidth, h = screenHeight;
    Menu menuBar(0, 0, w, 24, defaultFramePainter);
    BasicWindow picture(0, 24, w, static_cast<int16_t>(h - 54), paintPicture, defaultFramePainter);
    BasicWindow status(0, static_cast<int16_t>(h - 54), w, h, paintStatus, defaultFramePainter);
    menuBar.addArea(new Text(120, 8, "Error", 255, errorDemo));
    menuBar.addArea(new Text(50, 8, "Settings", 255, settingsDialog));
    menuBar.addArea(new Text(8, 8, "File", 255, fileMenu));
    showMouseCursor();
    for (;;) {
        menuBar.run();
        picture.redraw();
        status.redraw();
    }
}
