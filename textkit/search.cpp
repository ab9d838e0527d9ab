// Search and replace in an edit box: the two dialogs and the search itself.

#include <algorithm>
#include <cctype>
#include <string>

#include "textkit/boxes.h"
#include "textkit/dialogs.h"
#include "textkit/editbox.h"
#include "textkit/internal.h"

namespace {

// Asks for search and replacement texts and applies them to an edit box. Both dialogs share
// searchProcedure, which fills its fields from the variables here on creation and stores them back
// on OK; the search itself reads only these variables. A dialog therefore has to finish before
// findText is of use, and searchNextMatch can repeat the last search without asking again. A hit
// is shown by putting the cursor at its end and marking it.
std::string lastSearch;
std::string lastReplacement;
bool matchCase = false;
bool replaceEvery = false;

const DialogTemplate searchDialog = {
    "ID_SEARCH",
    "Search Text",
    -1,
    -1,
    10,
    50,
    {
        {TEXT, "~Search for:", 1, 1, 1, 12, ID_SEARCHFOR, "ID_SEARCHFOR"},
        {EDITBOX, nullptr, 15, 1, 1, 31, ID_SEARCHFOR, "ID_SEARCHFOR"},
        {CHECKBOX, "~Match upper/lower case", 1, 3, 1, 30, ID_MATCHCASE, "ID_MATCHCASE"},
        {BUTTON, "   ~OK   ", 7, 6, 1, 8, ID_OK, "ID_OK"},
        {BUTTON, " ~Cancel ", 20, 6, 1, 8, ID_CANCEL, "ID_CANCEL"},
        {BUTTON, "  ~Help  ", 33, 6, 1, 8, ID_HELP, "ID_HELP"},
    },
};

const DialogTemplate replaceDialog = {
    "ID_REPLACE",
    "Replace Text",
    -1,
    -1,
    12,
    50,
    {
        {TEXT, "~Search for:", 1, 1, 1, 12, ID_SEARCHFOR, "ID_SEARCHFOR"},
        {EDITBOX, nullptr, 15, 1, 1, 31, ID_SEARCHFOR, "ID_SEARCHFOR"},
        {TEXT, "~Replace with:", 1, 3, 1, 14, ID_REPLACEWITH, "ID_REPLACEWITH"},
        {EDITBOX, nullptr, 15, 3, 1, 31, ID_REPLACEWITH, "ID_REPLACEWITH"},
        {CHECKBOX, "~Match upper/lower case", 1, 5, 1, 30, ID_MATCHCASE, "ID_MATCHCASE"},
        {CHECKBOX, "Replace ~every match", 1, 6, 1, 30, ID_REPLACEALL, "ID_REPLACEALL"},
        {BUTTON, "   ~OK   ", 7, 8, 1, 8, ID_OK, "ID_OK"},
        {BUTTON, " ~Cancel ", 20, 8, 1, 8, ID_CANCEL, "ID_CANCEL"},
        {BUTTON, "  ~Help  ", 33, 8, 1, 8, ID_HELP, "ID_HELP"},
    },
};

int searchProcedure(KitWindow* w, Message m, long p1, long p2)
{
    if (m == CREATE_WINDOW) {
        const int r = baseClassProcedure(w, m, p1, p2);
        putDialogItemText(w, ID_SEARCHFOR, lastSearch.c_str());
        putDialogItemText(w, ID_REPLACEWITH, lastReplacement.c_str());
        checkDialogItem(w, ID_MATCHCASE, matchCase);
        checkDialogItem(w, ID_REPLACEALL, replaceEvery);
        return r;
    }
    // The fields are read before the base procedure gets the OK, while the dialog's controls are
    // still there to ask.
    if (m == COMMAND && p1 == ID_OK && p2 == 0) {
        lastSearch = getDialogItemText(w, ID_SEARCHFOR);
        // The label and the edit box share one ID, so the class picks the box. The plain search
        // dialog has no such box, and the last replacement text then survives.
        if (findControlWindow(w, ID_REPLACEWITH, EDITBOX))
            lastReplacement = getDialogItemText(w, ID_REPLACEWITH);
        matchCase = isDialogItemChecked(w, ID_MATCHCASE);
        replaceEvery = isDialogItemChecked(w, ID_REPLACEALL);
    }
    return baseClassProcedure(w, m, p1, p2);
}

size_t findText(const std::string& text, size_t from)
{
    // An empty search text would match at every position and keep a replace-all running forever. A
    // start equal to the text's size is allowed and finds nothing.
    if (lastSearch.empty() || from > text.size())
        return std::string::npos;
    if (matchCase)
        return text.find(lastSearch, from);
    const auto it = std::search(text.begin() + static_cast<long>(from), text.end(),
                                lastSearch.begin(), lastSearch.end(), [](char a, char b) {
                                    // tolower is undefined for negative values, which a plain char
                                    // above 127 can have, hence the casts.
                                    return std::tolower(static_cast<unsigned char>(a)) ==
                                           std::tolower(static_cast<unsigned char>(b));
                                });
    return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

// Dialogs float over the application window when there is one.
KitWindow* dialogParent(KitWindow* box)
{
    return applicationWindow ? applicationWindow : box;
}

void noMatch(KitWindow* box)
{
    showGenericMessageBox(dialogParent(box), nullptr, "No match found", "   OK   ", nullptr,
                          handleMessageBoxMessage);
}

// Marks the next match after the cursor; false (and says so) when there is none.
bool findNext(KitWindow* box)
{
    // The cursor was left behind the previous hit, so repeating moves on: "ab" in "abab" is found
    // at 0, then at 2. The search does not wrap to the start.
    const size_t at = findText(box->text, kit::cursorOffset(box));
    if (at == std::string::npos) {
        noMatch(box);
        return false;
    }
    kit::setCursorOffset(box, at + lastSearch.size());
    kit::markRange(box, at, at + lastSearch.size());
    kit::cursorMoved(box);
    return true;
}

} // namespace

namespace kit {

void resetSearchState()
{
    lastSearch.clear();
    lastReplacement.clear();
    matchCase = false;
    replaceEvery = false;
}

} // namespace kit

void runSearchDialog(KitWindow* box)
{
    if (!box)
        return;
    if (runDialogBox(dialogParent(box), &searchDialog, true, searchProcedure) &&
        !lastSearch.empty())
        findNext(box);
}

void runReplaceDialog(KitWindow* box)
{
    if (!box)
        return;
    if (!runDialogBox(dialogParent(box), &replaceDialog, true, searchProcedure) ||
        lastSearch.empty())
        return;
    // The dialog's answers are already stored by now; a read-only box keeps its text unchanged.
    if (box->attributes & READONLY)
        return;
    // Every replacement of this run carries the same group, which ties them together for undo.
    const int group = kit::newUndoGroup(box);
    size_t from = replaceEvery ? 0 : kit::cursorOffset(box);
    size_t last = std::string::npos;
    int count = 0;
    for (;;) {
        const size_t at = findText(box->text, from);
        if (at == std::string::npos)
            break;
        kit::replaceRange(box, at, at + lastSearch.size(), lastReplacement, group);
        last = at;
        ++count;
        // Goes on behind the inserted text, never inside it. Replacing "a" with "aa" in "aba" hits
        // 0, then 3, and ends with "aabaa"; restarting at the hit would match its own output
        // without end.
        from = at + lastReplacement.size();
        if (!replaceEvery)
            break;
    }
    if (count == 0) {
        noMatch(box);
        return;
    }
    // Replacements run forwards, so the last offset is not shifted by an earlier one. A single
    // replacement is left marked, while replacing every match clears the mark.
    kit::setCursorOffset(box, last + lastReplacement.size());
    if (replaceEvery)
        clearTextBlock(box);
    else
        kit::markRange(box, last, last + lastReplacement.size());
    kit::cursorMoved(box);
}

void searchNextMatch(KitWindow* box)
{
    if (!box)
        return;
    // With nothing searched for yet, the dialog asks first and does the finding itself.
    if (lastSearch.empty())
        runSearchDialog(box);
    else
        findNext(box);
}
