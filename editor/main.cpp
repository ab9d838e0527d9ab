// leditor: the editor for Lumo world files.

#include "editor/editor_app.h"
#include "platform/core/termination.h"

int main(int argc, char** argv)
{
    // Before the terminal is opened, so that ncurses leaves these signals to
    // us: the terminal host gives the screen back, the temporary file of a
    // save in progress is removed. Ctrl+C stays a key: the terminal is in
    // raw mode, so only a signal sent from outside ends the editor.
    host::installTerminationHandlers();
    return editorMain(argc, argv);
}
