// LUMO: the interactive modeller. Start-up in the order its exit depends on,
// then the main screen and its endless loop; the program ends only through
// exit (Quit, a fatal error, an arithmetic signal or a maths-library error).

#include <cstdlib>

#include "compiler/error_box.h"
#include "gfx/boxes.h"
#include "gfx/drawing.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "gfx/window_system.h"
#include "modeller/command_line.h"
#include "modeller/main_screen.h"
#include "modeller/menu_commands.h"
#include "platform/core/ems_manager.h"
#include "platform/input/input_source.h"
#include "platform/video/presenter.h"
#include "platform/video/video_services.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "scene/scene_store.h"

int main(int argc, char** argv)
{
    // Registered first, so that it runs last, once text mode is back.
    std::atexit(reportExitError);
    parseCommandLine(argc, argv);
    host::startMachine("LUMO");

    // The machine: the card the user named, its monitor, the expanded-memory
    // manager and the input devices. They are set up before the exit handlers
    // that still use them are registered, so that they outlive those handlers.
    pc::installVideoCard(videoDriver);
    host::windowPresenterActive();
    emm::manager();
    host::inputSource();
    std::atexit(restoreTextMode);
    std::atexit(shutdownWindowSystem);
    std::atexit(clearScene);
    installFatalHandlers();

    initEms();
    setGraphicsMode(videoDriver, videoMode);
    for (int16_t i = 0; i < 256; ++i)
        setPaletteEntry(i, 0, 0, 0);
    initWindowSystem();
    setRgbRampPalette();
    setModellerColours();

    // The compiler's own errors (the pre-compile pass's line in error) show
    // in a box at the centre of the screen.
    setErrorBoxSink([](const char* text) {
        ErrorBox box(static_cast<int16_t>(screenWidth / 2), static_cast<int16_t>(screenHeight / 2),
                     text, 255);
    });
    runMainScreen();
}
