// leditor: the editor for Lumo world files.

#include "editor/editor_app.h"

int main(int argc, char** argv)
{
    return editorMain(argc, argv);
}
