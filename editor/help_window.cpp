// The kit's help hook for LEditor: look a topic up in the help file and show
// it, with Previous and Next following the topic's links.

#include "editor/help_window.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/config_file.h"
#include "platform/core/dos_file.h"
#include "textkit/textkit.h"

namespace {

// Keeps one parsed help file for the whole program and runs a dialog that shows one of its topics
// at a time. Installing a file also sets or clears the kit's help hook, so the hook stands only
// while there is a file to search. A request stores the index of the topic it found in shownTopic
// and runs the dialog; the message handler fills the window from that index and follows the
// topic's links.
std::optional<HelpFile> helpFile;
int shownTopic = -1;

const char* topicTitle(const HelpTopic& t)
{
    return t.secondText.empty() ? t.name.c_str() : t.secondText.c_str();
}

void showTopicIn(KitWindow* dialog, int index)
{
    shownTopic = index;
    const HelpTopic& t = helpFile->topics()[static_cast<size_t>(index)];
    changeWindowTitle(dialog, topicTitle(t));
    const std::string text = helpFile->topicText(index);
    if (KitWindow* box = findControlWindow(dialog, ID_TEXTLINE, EDITBOX))
        sendWindowMessage(box, SETTEXT, reinterpret_cast<long>(text.c_str()),
                          static_cast<long>(text.size()));
}

int handleHelpWindowMessage(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        // The kit handles creation first; showTopicIn then looks for the edit box among the
        // dialog's controls and skips the text if it finds none.
        const int r = baseClassProcedure(w, m, p1, p2);
        showTopicIn(w, shownTopic);
        return r;
    }
    if (m == COMMAND && p2 == 0 && (p1 == ID_HELPPREVIOUS || p1 == ID_HELPNEXT)) {
        const HelpTopic& t = helpFile->topics()[static_cast<size_t>(shownTopic)];
        const int to = p1 == ID_HELPPREVIOUS ? t.previous : t.next;
        // A negative link means there is no neighbour: the window stays as it is, yet the command
        // counts as handled.
        if (to >= 0)
            showTopicIn(w, to);
        return 1;
    }
    return baseClassProcedure(w, m, p1, p2);
}

int helpHook(KitWindow* window, const char* topic)
{
    return displayHelpTopic(window, topic);
}

} // namespace

void useHelpFile(std::optional<HelpFile> file)
{
    helpFile = std::move(file);
    // Tests helpFile rather than the parameter, since a moved-from optional still reports that it
    // holds a value.
    kitHelpHook = helpFile ? helpHook : nullptr;
}

bool loadHelpFile(const char* applicationName)
{
    const std::string name = applicationName ? applicationName : editorApplicationName;
    // A file that cannot be read to its end is no help file: a part of one
    // would show topics cut short.
    std::string bytes;
    const dos::FileRead read =
        dos::readRegularFile(editorFileFolder() + name + ".hlp", dos::LinkRule::Follow,
                             [&](std::string_view block) { bytes.append(block); });
    if (read.status != dos::ReadStatus::Read) {
        useHelpFile(std::nullopt);
        return false;
    }
    useHelpFile(HelpFile::parse(bytes));
    return helpFile.has_value();
}

int displayHelpTopic(KitWindow* window, const char* topic)
{
    if (!helpFile || !topic)
        return 0;
    const int index = helpFile->findTopic(topic);
    if (index < 0)
        return 0;
    // Help asked for inside a help window comes back to the topic shown there.
    const int outerTopic = shownTopic;
    shownTopic = index;
    DialogTemplate dlg;
    dlg.helpTopic = "Help";
    dlg.title = topicTitle(helpFile->topics()[static_cast<size_t>(index)]);
    // Within the desktop, where the kit puts dialogs.
    const int columns = applicationWindow ? clientRect(applicationWindow).width() : 80;
    const int rows = applicationWindow ? clientRect(applicationWindow).height() : 25;
    dlg.width = std::min(76, columns);
    dlg.height = std::min(22, rows);
    const int inner = dlg.width - 2, lines = dlg.height - 2;
    dlg.controls = {
        {EDITBOX, nullptr, 0, 0, lines - 2, inner, ID_TEXTLINE, nullptr,
         static_cast<uint16_t>(MULTILINE | READONLY | HASBORDER | VSCROLLBAR)},
        {BUTTON, " ~Previous ", inner / 2 - 18, lines - 1, 1, 11, ID_HELPPREVIOUS,
         "ID_HELPPREVIOUS"},
        {BUTTON, "  ~Next  ", inner / 2 - 5, lines - 1, 1, 9, ID_HELPNEXT, "ID_HELPNEXT"},
        {BUTTON, "  ~Close  ", inner / 2 + 7, lines - 1, 1, 10, ID_OK, "ID_OK"},
    };
    runDialogBox(window ? window : applicationWindow, &dlg, true, handleHelpWindowMessage);
    shownTopic = outerTopic;
    return 1;
}
