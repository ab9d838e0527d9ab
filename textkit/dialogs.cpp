// Dialogs from templates: the controls, Tab order, hot keys, OK, Cancel and
// Help, the modal run, and the item operations.

#include "textkit/dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/terminal/keys.h"
#include "textkit/internal.h"

namespace kit {

namespace {

// Turns a DialogTemplate into a window with controls, routes its keys and commands, and gives
// programs access to the controls' values. CREATE_WINDOW builds the children in template order,
// and that order decides the Tab sequence and which control a label leads to. Keys, hot keys and
// button presses all end as COMMAND messages, and ID_OK and ID_CANCEL lead to endDialog, which
// records the answer. A modal dialog survives that call so that runDialogOfClass can read the
// answer, return the focus and destroy it; a modeless one is destroyed on the spot. The item
// functions find controls by command number and quietly do nothing, or answer empty, when there is
// none.
std::vector<KitWindow*> focusableControls(KitWindow* dialog)
{
    std::vector<KitWindow*> list;
    for (KitWindow* c : dialog->children)
        if (c->isControl && takesFocus(c))
            list.push_back(c);
    return list;
}

void moveFocus(KitWindow* dialog, int step)
{
    const std::vector<KitWindow*> list = focusableControls(dialog);
    if (list.empty())
        return;
    const auto it = std::find(list.begin(), list.end(), focusedWindow);
    const int n = static_cast<int>(list.size());
    // If no listed control has the focus, forward starts at -1 and reaches the first control,
    // backward starts at 0 and reaches the last.
    const int at = it == list.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - list.begin());
    // n is added so that a step back from 0 stays positive: with three controls, (0 - 1 + 3) % 3 =
    // 2, and forward from 2 gives 0.
    giveFocus(list[(at + step + n) % n]);
}

// Whether the focused control wants plain letters for itself.
bool takesLetters(const KitWindow* w)
{
    // Edit boxes need letters as text and list boxes use them to find entries. Hot keys remain
    // reachable there with Alt, which dialogProcedure tests before it asks this.
    return w && (isWindowOfClass(w, EDITBOX) || w->cls == LISTBOX);
}

// A hot key: a label focuses its control, a button is pressed, a check box toggles.
bool hotKey(KitWindow* dialog, char c)
{
    const std::vector<KitWindow*>& controls = dialog->children;
    for (size_t i = 0; i < controls.size(); ++i) {
        KitWindow* k = controls[i];
        // Literal text is skipped, so a mark inside a message cannot act as a hot key.
        if (!k->isControl || k->literalText || hotKeyOf(k->text) != c)
            continue;
        switch (k->cls) {
        case TEXT:
        case BOX: {
            // The control the label names, else the next one that takes the focus.
            KitWindow* target = nullptr;
            for (KitWindow* o : controls)
                if (o != k && o->command == k->command && k->command != 0 && takesFocus(o)) {
                    target = o;
                    break;
                }
            for (size_t j = i + 1; !target && j < controls.size(); ++j)
                if (takesFocus(controls[j]))
                    target = controls[j];
            if (target)
                giveFocus(target);
            return true;
        }
        case BUTTON:
            giveFocus(k);
            // Return right after the send: the command may destroy a modeless dialog, and with it
            // the list this loop walks.
            sendWindowMessage(dialog, COMMAND, k->command, 0);
            return true;
        case CHECKBOX:
            giveFocus(k);
            // Sent as a key instead of flipping checked here, so the box repaints and notifies the
            // dialog as it does for the user's own Space.
            sendWindowMessage(k, KEYBOARD, ' ', 0);
            return true;
        default:
            break;
        }
    }
    return false;
}

void createControls(KitWindow* w)
{
    const DialogTemplate* t = w->dialogTemplate;
    if (!t)
        return;
    for (const ControlTemplate& c : t->controls) {
        // Template positions count from the client area, so row 0 is the first row inside the
        // frame.
        const Rect client = clientRect(w);
        const Rect r{client.left + c.column, client.top + c.row, client.left + c.column + c.width,
                     client.top + c.row + c.height};
        createWindowAt(c.cls, nullptr, r, nullptr, w, nullptr, c.attributes, [&](KitWindow* k) {
            k->isControl = true;
            k->command = c.command;
            k->helpTopic = c.help ? c.help : "";
            if (c.text)
                k->text = c.text;
        });
    }
    // Message text comes from the caller and is shown as it stands; only TEXT controls are
    // changed, so the buttons keep their hot keys.
    if (w->cls == MESSAGEBOX || w->cls == ERRORBOX)
        for (KitWindow* k : w->children)
            if (k->cls == TEXT)
                k->literalText = true;
}

// Where the template asks for the dialog, at its full size: centred over
// the screen, or at its place within the parent's client area.
Rect askedDialogRect(KitWindow* parent, const DialogTemplate* t)
{
    const Rect s = screenRect();
    int left, top;
    // One negative coordinate is enough to centre the dialog in both directions, and the other is
    // then ignored. A 40 by 10 dialog on an 80 by 25 screen lands at column 20, row 7.
    if (t->column < 0 || t->row < 0) {
        left = (s.width() - t->width) / 2;
        top = (s.height() - t->height) / 2;
    } else {
        const Rect area = parent ? clientRect(parent) : s;
        left = area.left + t->column;
        top = area.top + t->row;
    }
    return {left, top, left + t->width, top + t->height};
}

} // namespace

void endDialog(KitWindow* dialog, bool result)
{
    // The first answer counts. A later Cancel or close cannot overturn an OK already given.
    if (dialog->dialogEnded)
        return;
    dialog->dialogEnded = true;
    dialog->dialogResult = result;
    // A modal dialog must stay, because runDialogOfClass still reads dialogResult from it.
    if (!dialog->modal)
        destroyWindow(dialog);
}

int dialogProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case CREATE_WINDOW: {
        createControls(w);
        const std::vector<KitWindow*> list = focusableControls(w);
        // With no control to take it, the dialog itself gets the focus, so Enter and Esc still
        // arrive.
        giveFocus(list.empty() ? w : list.front());
        return 1;
    }
    case KEYBOARD: {
        const int key = static_cast<int>(p1);
        switch (key) {
        case TAB:
            moveFocus(w, 1);
            return 1;
        case SHIFT_TAB:
            moveFocus(w, -1);
            return 1;
        case ESC:
            sendWindowMessage(w, COMMAND, ID_CANCEL, 0);
            return 1;
        case ENTER:
            sendWindowMessage(w, COMMAND, ID_OK, 0);
            return 1;
        case F1:
            // The focused control's own topic goes before the dialog's.
            helpRequest(w, focusedWindow && focusedWindow->isControl &&
                                   !focusedWindow->helpTopic.empty()
                               ? focusedWindow->helpTopic.c_str()
                               : w->helpTopic.c_str());
            return 1;
        case LEFT_ARROW:
        case UP_ARROW:
            // Arrows walk between buttons and check boxes only. From other controls they are used
            // up here without moving the focus.
            if (focusedWindow && (focusedWindow->cls == BUTTON || focusedWindow->cls == CHECKBOX))
                moveFocus(w, -1);
            return 1;
        case RIGHT_ARROW:
        case DOWN_ARROW:
            if (focusedWindow && (focusedWindow->cls == BUTTON || focusedWindow->cls == CHECKBOX))
                moveFocus(w, 1);
            return 1;
        default:
            break;
        }
        // Alt combinations come first, since they must work even while a field or list takes plain
        // letters.
        if (const char c = altKeyCharacter(key))
            return hotKey(w, c) ? 1 : 0;
        if (isPrintableKey(key) && !takesLetters(focusedWindow))
            return hotKey(w, static_cast<char>(std::tolower(key))) ? 1 : 0;
        return 0;
    }
    case COMMAND:
        // Choosing a list entry is resent as OK through the window's own procedure, so a dialog
        // with custom OK handling sees it like a button press.
        if (p2 == LB_CHOOSE)
            return sendWindowMessage(w, COMMAND, ID_OK, 0);
        // Any other nonzero p2 is a control's notice of a change. Without this test, a list whose
        // command happened to be ID_OK would end the dialog on its first move.
        if (p2 != 0)
            return 0;
        switch (p1) {
        case ID_OK:
            endDialog(w, true);
            return 1;
        case ID_CANCEL:
            endDialog(w, false);
            return 1;
        case ID_HELP:
            helpRequest(w, w->helpTopic.c_str());
            return 1;
        default:
            return 0;
        }
    case CLOSE_WINDOW:
        // Closing without an answer counts as Cancel.
        if (!w->dialogEnded)
            endDialog(w, false);
        if (!w->modal)
            destroyWindow(w);
        return 1;
    case LEFT_BUTTON:
        // The control box is the three cells at left + 1 to left + 3 of the top border.
        if ((w->attributes & CONTROLBOX) && static_cast<int>(p2) == w->rect.top &&
            p1 >= w->rect.left + 1 && p1 <= w->rect.left + 3)
            sendWindowMessage(w, COMMAND, ID_CANCEL, 0);
        return 1;
    default:
        return classBase(DIALOG, w, m, p1, p2);
    }
}

bool runDialogOfClass(WindowClass cls, KitWindow* parent, const DialogTemplate* dlg, bool modal,
                      WindowProcedure procedure)
{
    // False here looks the same to the caller as a cancelled dialog.
    if (!dlg || !terminal)
        return false;
    KitWindow* before = focusedWindow;
    // The dialog lies within the desktop, off the menu bar; a larger
    // terminal gives it back what it had to give up.
    const Rect asked = askedDialogRect(parent, dlg);
    KitWindow* w = createWindowAt(cls, dlg->title, boxRectWithin(asked), nullptr, parent, procedure,
                                  0, [&](KitWindow* d) {
                                      d->dialogTemplate = dlg;
                                      d->modal = modal;
                                      d->helpTopic = dlg->helpTopic ? dlg->helpTopic : "";
                                      d->unfittedRect = asked;
                                  });
    // For a modeless dialog true means only that it was opened; no answer exists yet.
    if (!modal)
        return true;
    runModalLoop(w);
    // Taken before destroyWindow, while the window's fields are still valid. A loop that ended
    // without endDialog counts as false.
    const bool result = w->dialogResult && w->dialogEnded;
    // The focus returns to the window that had it, or to the parent if that one was closed in the
    // meantime.
    KitWindow* back =
        before && !before->closed ? before : (parent && !parent->closed ? parent : nullptr);
    if (back)
        giveFocus(back);
    destroyWindow(w);
    return result;
}

} // namespace kit

bool runDialogBox(KitWindow* parent, const DialogTemplate* dlg, bool modal,
                  WindowProcedure procedure)
{
    return kit::runDialogOfClass(DIALOG, parent, dlg, modal, procedure);
}

KitWindow* findControlWindow(KitWindow* dialog, int command, WindowClass cls)
{
    if (!dialog)
        return nullptr;
    // The class is part of the match because a label may carry the same command as the field it
    // names.
    for (KitWindow* c : dialog->children)
        if (c->isControl && c->command == command && c->cls == cls)
            return c;
    return nullptr;
}

namespace {

// The control that holds the value of `command`: a field, list or box
// before a label of the same command.
KitWindow* valueControl(KitWindow* dialog, int command)
{
    if (!dialog)
        return nullptr;
    KitWindow* label = nullptr;
    for (KitWindow* c : dialog->children) {
        if (!c->isControl || c->command != command)
            continue;
        // A label is only remembered, so in a pair of TEXT and EDITBOX with one command the edit
        // box is found whichever comes first. With no such partner the label itself is returned,
        // which lets a program change its text.
        if (c->cls == TEXT || c->cls == BOX) {
            if (!label)
                label = c;
            continue;
        }
        return c;
    }
    return label;
}

} // namespace

void putDialogItemText(KitWindow* dialog, int command, const char* text)
{
    KitWindow* c = valueControl(dialog, command);
    if (!c)
        return;
    if (isWindowOfClass(c, EDITBOX)) {
        kit::setEditText(c, text ? text : "");
        // A field opens with its preset text selected: the first printable
        // key replaces it, a cursor key keeps it.
        if (!(c->attributes & MULTILINE) && !c->text.empty()) {
            kit::setCursorOffset(c, c->text.size());
            kit::markRange(c, 0, c->text.size());
        }
    } else
        c->text = text ? text : "";
    invalidateScreen();
}

std::string getDialogItemText(KitWindow* dialog, int command)
{
    KitWindow* c = valueControl(dialog, command);
    if (!c)
        return "";
    // Lists and spin buttons answer with the selected entry. A combo box is not among them, since
    // its value is the text in its field, which may match no entry.
    if ((c->cls == LISTBOX || c->cls == SPINBUTTON) && c->selection >= 0 &&
        c->selection < static_cast<int>(c->items.size()))
        return c->items[c->selection];
    return c->text;
}

void getDialogItemText(KitWindow* dialog, int command, char* buffer, int maxLength)
{
    if (!buffer || maxLength < 0)
        return;
    const std::string s = getDialogItemText(dialog, command);
    // maxLength excludes the terminating zero: a limit of 10 can write 11 bytes, so the buffer
    // needs maxLength + 1. A limit of 0 gives an empty string.
    const size_t n = std::min(s.size(), static_cast<size_t>(maxLength));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
}

void addComboBoxListItem(KitWindow* dialog, int command, const char* text)
{
    // The three kinds of list are tried in turn, so one call serves whichever the template uses
    // for this command.
    KitWindow* c = findControlWindow(dialog, command, COMBOBOX);
    if (!c)
        c = findControlWindow(dialog, command, LISTBOX);
    if (!c)
        c = findControlWindow(dialog, command, SPINBUTTON);
    if (c)
        sendWindowMessage(c, ADDTEXT, reinterpret_cast<long>(text), 0);
}

bool isDialogItemChecked(KitWindow* dialog, int command)
{
    KitWindow* c = findControlWindow(dialog, command, CHECKBOX);
    // A missing check box reads as unchecked.
    return c && c->checked;
}

void checkDialogItem(KitWindow* dialog, int command, bool checked)
{
    if (KitWindow* c = findControlWindow(dialog, command, CHECKBOX)) {
        // Sets the state without sending LB_SELECTION, so a program can preset a box without its
        // dialog taking that for a user's toggle.
        c->checked = checked;
        invalidateScreen();
    }
}
