// The Open and Save as dialogs.

#include "textkit/file_dialogs.h"

#include <cstring>
#include <optional>

#include "platform/core/dos_file.h"
#include "platform/core/dos_folder.h"
#include "textkit/boxes.h"
#include "textkit/dialogs.h"
#include "textkit/files.h"
#include "textkit/internal.h"

namespace {

const DialogTemplate openDialog(const char* title)
{
    return {
        "ID_FILEDIALOG",
        title,
        -1,
        -1,
        20,
        58,
        {
            {TEXT, "~File name:", 1, 1, 1, 11, ID_FILENAME, "ID_FILENAME"},
            {EDITBOX, nullptr, 13, 1, 1, 41, ID_FILENAME, "ID_FILENAME"},
            {TEXT, "Directory:", 1, 3, 1, 11, 0, nullptr},
            {TEXT, nullptr, 13, 3, 1, 41, ID_PATH, nullptr},
            {TEXT, "F~iles:", 1, 5, 1, 7, ID_FILES, "ID_FILES"},
            {TEXT, "~Directories:", 30, 5, 1, 13, ID_DIRECTORY, "ID_DIRECTORY"},
            {LISTBOX, nullptr, 1, 6, 10, 27, ID_FILES, "ID_FILES"},
            {LISTBOX, nullptr, 30, 6, 10, 24, ID_DIRECTORY, "ID_DIRECTORY"},
            {BUTTON, "   ~OK   ", 9, 16, 1, 8, ID_OK, "ID_OK"},
            {BUTTON, " ~Cancel ", 23, 16, 1, 8, ID_CANCEL, "ID_CANCEL"},
            {BUTTON, "  ~Help  ", 37, 16, 1, 8, ID_HELP, "ID_HELP"},
        },
    };
}

// The state of the one file dialog that runs.
struct FileDialogState {
    std::string pattern;
    std::string initial;
    std::string chosen;
    bool saving = false;
} state;

bool hasWildcard(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos;
}

bool changeDirectory(const std::string& dir)
{
    const auto host = dos::findPath(dir);
    return host && dos::changeFolder(*host);
}

void fill(KitWindow* w)
{
    KitWindow* path = findControlWindow(w, ID_PATH, TEXT);
    if (path) {
        path->text = dos::currentFolder();
        path->literalText = true;
    }
    KitWindow* files = findControlWindow(w, ID_FILES, LISTBOX);
    KitWindow* dirs = findControlWindow(w, ID_DIRECTORY, LISTBOX);
    if (files) {
        sendWindowMessage(files, CLEARTEXT, 0, 0);
        for (const std::string& n : listDirectory("", state.pattern, false))
            sendWindowMessage(files, ADDTEXT, reinterpret_cast<long>(n.c_str()), 0);
    }
    if (dirs) {
        sendWindowMessage(dirs, CLEARTEXT, 0, 0);
        if (dos::currentFolder() != "/")
            sendWindowMessage(dirs, ADDTEXT, reinterpret_cast<long>(".."), 0);
        for (const std::string& n : listDirectory("", "*", true))
            sendWindowMessage(dirs, ADDTEXT, reinterpret_cast<long>(n.c_str()), 0);
    }
    invalidateScreen();
}

// A name as a message shows it: a very long one is cut short.
std::string shownName(const std::string& name)
{
    constexpr size_t MOST = 48;
    return name.size() <= MOST ? name : name.substr(0, MOST - 3) + "...";
}

// Why a file of this name cannot be saved in the current directory, or
// nothing when it can. `found` is the existing entry of that name, if any.
std::string whyNotSaveable(const std::string& name, const std::optional<std::string>& found)
{
    if (found && !dos::isRegularFile(*found))
        return "It is not a regular file";
    // A new name must be one the directory can hold (not too long) and the
    // directory must take new files.
    const int error = dos::writeAccessError(found ? *found : name);
    return error == 0 ? "" : std::strerror(error);
}

// Says why the name in the field cannot be used and offers it again,
// selected, in the field.
void rejectName(KitWindow* w, const std::string& why)
{
    showGenericMessageBox(applicationWindow, "Error", why.c_str(), "   OK   ", nullptr,
                          handleErrorBoxMessage);
    putDialogItemText(w, ID_FILENAME, getDialogItemText(w, ID_FILENAME).c_str());
    kit::giveFocus(findControlWindow(w, ID_FILENAME, EDITBOX));
}

// Lists what matches the pattern and offers the pattern again, selected.
void showPattern(KitWindow* w)
{
    putDialogItemText(w, ID_FILENAME, state.pattern.c_str());
    fill(w);
}

// OK with the name in the field: a pattern or a directory changes the lists;
// a file name ends the dialog, in its directory. A name that cannot be used
// is said so, and the dialog stays.
bool accept(KitWindow* w)
{
    std::string name = getDialogItemText(w, ID_FILENAME);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    if (name.empty()) {
        showPattern(w);
        return false;
    }
    name = dos::slashes(name);
    const std::string dir = dos::folderOf(name);
    std::string last = dos::lastPart(name);
    if (!dir.empty()) {
        if (!changeDirectory(dir)) {
            rejectName(w, "No such directory as\n" + shownName(dir));
            return false;
        }
        // The lists follow the new directory whatever becomes of the name.
        fill(w);
        putDialogItemText(w, ID_FILENAME, last.c_str());
    }
    const std::optional<std::string> found = last.empty() ? std::nullopt : dos::findPath(last);
    if (last.empty() || hasWildcard(last) ||
        (found && dos::entryKind(*found) == dos::EntryKind::Folder)) {
        if (hasWildcard(last))
            state.pattern = last;
        else if (found)
            changeDirectory(last);
        showPattern(w);
        return false;
    }
    if (state.saving) {
        const std::string why = whyNotSaveable(last, found);
        if (!why.empty()) {
            rejectName(w, "Cannot save\n" + shownName(last) + "\n" + why);
            return false;
        }
    }
    if (found) {
        last = dos::lastPart(*found, dos::PathStyle::Host);
        if (state.saving && !showGenericMessageBox(applicationWindow, nullptr,
                                                   (last + " exists.\nReplace it?").c_str(),
                                                   "  Yes   ", "   No   ", handleYesNoBoxMessage)) {
            putDialogItemText(w, ID_FILENAME, getDialogItemText(w, ID_FILENAME).c_str());
            return false;
        }
    }
    state.chosen = last;
    return true;
}

int fileDialogProcedure(KitWindow* w, Message m, long p1, long p2)
{
    switch (m) {
    case CREATE_WINDOW: {
        const int r = baseClassProcedure(w, m, p1, p2);
        putDialogItemText(w, ID_FILENAME, state.initial.c_str());
        fill(w);
        return r;
    }
    case COMMAND:
        if (p1 == ID_FILES && p2 == LB_SELECTION) {
            putDialogItemText(w, ID_FILENAME, getDialogItemText(w, ID_FILES).c_str());
            return 1;
        }
        if (p1 == ID_FILES && p2 == LB_CHOOSE) {
            putDialogItemText(w, ID_FILENAME, getDialogItemText(w, ID_FILES).c_str());
            return sendWindowMessage(w, COMMAND, ID_OK, 0);
        }
        if (p1 == ID_DIRECTORY && p2 == LB_CHOOSE) {
            changeDirectory(getDialogItemText(w, ID_DIRECTORY));
            fill(w);
            return 1;
        }
        if (p1 == ID_OK && p2 == 0 && !accept(w))
            return 1;
        break;
    default:
        break;
    }
    return baseClassProcedure(w, m, p1, p2);
}

bool run(const char* title, const char* pattern, const char* initial, bool saving,
         std::string& chosen)
{
    state.pattern = pattern && *pattern ? pattern : "*.*";
    state.initial = initial && *initial ? initial : state.pattern;
    state.chosen.clear();
    state.saving = saving;
    const std::string start = dos::currentFolder();
    const DialogTemplate dlg = openDialog(title);
    if (!runDialogBox(applicationWindow, &dlg, true, fileDialogProcedure) || state.chosen.empty()) {
        // When the directory went away meanwhile, the dialog's last one stays.
        dos::changeFolder(start);
        return false;
    }
    chosen = state.chosen;
    return true;
}

} // namespace

bool openFileDialog(const char* pattern, std::string& chosen)
{
    return run("Open File", pattern, nullptr, false, chosen);
}

bool saveAsFileDialog(const char* pattern, const char* oldName, std::string& chosen)
{
    return run("Save As", pattern, oldName, true, chosen);
}
