#pragma once
// Dialogs built from templates, and the operations on their controls.

#include <string>
#include <vector>

#include "textkit/window.h"

// One control: positions are column and row within the dialog's client area.
struct ControlTemplate {
    ControlTemplate(WindowClass cls, const char* text, int column, int row, int height, int width,
                    int command, const char* help = nullptr, uint16_t attributes = 0)
        : cls(cls), text(text), column(column), row(row), height(height), width(width),
          command(command), help(help), attributes(attributes)
    {
    }

    WindowClass cls = TEXT; // TEXT (label), BOX, BUTTON, EDITBOX (text field),
                            // LISTBOX, COMBOBOX, SPINBUTTON, CHECKBOX
    const char* text = nullptr; // '~' marks a hot key
    int column = 0;
    int row = 0;
    int height = 1;
    int width = 1;
    int command = 0;
    const char* help = nullptr;
    uint16_t attributes = 0; // e.g. MULTILINE | READONLY for a text to read
};

struct DialogTemplate {
    const char* helpTopic = nullptr;
    const char* title = nullptr;
    int column = -1; // -1: centred
    int row = -1;
    int height = 0;
    int width = 0;
    std::vector<ControlTemplate> controls;
};

// Shows a dialog of `dlg` over `parent` with `procedure` (null for the
// dialog's own). Modal: returns when the dialog ends, true when it ended with
// ID_OK. Not modal: returns true at once and the dialog runs with the rest.
bool runDialogBox(KitWindow* parent, const DialogTemplate* dlg, bool modal, WindowProcedure procedure);

// The control of `command` and class `cls` in a dialog, or null.
KitWindow* findControlWindow(KitWindow* dialog, int command, WindowClass cls);
// The text of a dialog's field, combo box, label, button or check box. A
// one-line field shows the text put there selected, so that typing replaces it.
void putDialogItemText(KitWindow* dialog, int command, const char* text);
std::string getDialogItemText(KitWindow* dialog, int command);
// Copies at most `maxLength` characters and a terminating zero.
void getDialogItemText(KitWindow* dialog, int command, char* buffer, int maxLength);
// Adds an entry to the list of a combo box (or of a list box or spin button).
void addComboBoxListItem(KitWindow* dialog, int command, const char* text);
bool isDialogItemChecked(KitWindow* dialog, int command);
void checkDialogItem(KitWindow* dialog, int command, bool checked);
