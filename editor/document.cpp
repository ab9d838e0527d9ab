// Document windows: opening files from the command line and the Open
// dialog, loading and saving DOS text, deleting, closing and the status line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "editor/config_file.h"
#include "editor/editor_app.h"
#include "editor/help_window.h"
#include "platform/core/dos_file.h"
#include "platform/core/dos_folder.h"
#include "platform/core/safe_file.h"

// The last cascade position handed out; 0 means that the next document takes the first place.
int16_t documentCascade = 0;
// Refers to the window without owning it; closeDocument and forgetDocuments clear it so that it
// does not outlive the document.
KitWindow* lastDocumentWindow = nullptr;

namespace {

// Valid only for a window whose extension was set by openDocumentWindow. Check other windows with
// isDocumentWindow first.
DocumentInfo* infoOf(const KitWindow* w)
{
    return static_cast<DocumentInfo*>(w->extension);
}

void closeBox(KitWindow* box)
{
    if (box)
        sendWindowMessage(box, CLOSE_WINDOW, 0, 0);
}

std::string reasonFor(int error)
{
    return std::strerror(error);
}

// The next place on the desktop's diagonal.
int16_t advanceCascade()
{
    // Hands out 2, 4 and so on up to 18, then 2 again; 20 is never returned.
    documentCascade = static_cast<int16_t>(documentCascade + 2);
    if (documentCascade == 20)
        documentCascade = 2;
    return documentCascade;
}

// Sets the path and the title together so that the two cannot disagree. This invalidates the
// string contents seen through an earlier documentPath pointer.
void setDocumentPath(KitWindow* document, std::string path)
{
    DocumentInfo* info = infoOf(document);
    info->path = std::move(path);
    changeWindowTitle(document, findBaseFileName(info->path->c_str()));
}

} // namespace

const char* findBaseFileName(const char* path)
{
    return path + dos::folderOf(path).size();
}

// The extension is part of the test because closeDocument and forgetDocuments free it and set it
// to null; from then on the window no longer counts as a document.
bool isDocumentWindow(const KitWindow* w)
{
    return w && !w->closed && w->procedure == handleDocumentMessage && w->extension;
}

// Null for an untitled document as well as for other windows. The pointer refers into the window's
// DocumentInfo, so it must not be kept past the closing of the window.
const std::string* documentPath(const KitWindow* document)
{
    if (!isDocumentWindow(document) || !infoOf(document)->path)
        return nullptr;
    return &*infoOf(document)->path;
}

// Gives different spellings of one file the same path, which findDocumentWindow needs to notice
// that the file is already open.
std::string canonicalDocumentPath(std::string_view name)
{
    namespace fs = std::filesystem;
    // A DOS name finds its file ignoring case; a new one keeps its spelling.
    const std::string host = dos::findPath(name).value_or(dos::creationPath(name));
    std::error_code error;
    // The weak form resolves links in the part of the path that exists and accepts a rest that
    // does not, as for a file about to be created.
    fs::path p = fs::weakly_canonical(fs::absolute(host, error), error);
    // When the path cannot be resolved, "." and ".." are removed by text alone, so "/a/b/../c"
    // becomes "/a/c" and links stay as written.
    if (error)
        p = fs::absolute(host, error).lexically_normal();
    return p.string();
}

// Compares the strings exactly, so the path must come from canonicalDocumentPath, as the paths
// given to the document windows here do.
KitWindow* findDocumentWindow(KitWindow* parent, const std::string& canonicalPath)
{
    if (!parent)
        return nullptr;
    for (KitWindow* w : parent->children)
        if (const std::string* p = documentPath(w); p && *p == canonicalPath)
            return w;
    return nullptr;
}

bool loadDocumentText(const std::string& path, std::string& text, dos::LineEnds& ends,
                      std::string& error)
{
    // The kit's memory, grown as the file is read; the text has no size limit
    // of its own.
    size_t capacity = 0, length = 0;
    char* buffer = nullptr;
    dos::FileRead read;
    try {
        dispatchNonInputMessages();
        read = dos::readRegularFile(path, dos::LinkRule::Follow, [&](std::string_view block) {
            if (capacity - length < block.size()) {
                capacity = capacity ? capacity * 2 : 65536;
                buffer = static_cast<char*>(reallocateMemory(buffer, capacity));
            }
            std::memcpy(buffer + length, block.data(), block.size());
            length += block.size();
            dispatchNonInputMessages();
        });
    } catch (const MemoryExhausted&) {
        freeMemory(buffer);
        error = "The file is too large to edit\n" + path;
        return false;
    }
    if (read.status != dos::ReadStatus::Read) {
        freeMemory(buffer);
        const bool missing = read.status == dos::ReadStatus::Missing &&
                             (read.error == ENOENT || read.error == ENOTDIR);
        // A read error is told as an I/O error, whatever the system said.
        const int why = read.status == dos::ReadStatus::ReadFailed ? EIO : read.error;
        error =
            missing ? "No such file as\n" + path : "Cannot read\n" + path + "\n" + reasonFor(why);
        return false;
    }
    const std::string_view bytes(buffer, length);
    ends = dos::firstLineEnd(bytes);
    text = dos::fromDosText(bytes);
    freeMemory(buffer);
    if (text.find('\0') != std::string::npos) {
        error = "The file holds NUL characters\nand cannot be edited:\n" + path;
        return false;
    }
    return true;
}

// The document goes into a temporary file, synced to the disk, that replaces
// the file on disk only when all of it is there: a full disk leaves the
// earlier file whole.
bool writeDocumentText(const std::string& path, std::string_view text, dos::LineEnds ends,
                       std::string& error)
{
    int why = 0;
    if (!dos::writeWholeFile(path, dos::encodeText(text, ends), why, dos::NameKind::Host,
                             dos::FileSync::BeforeRename)) {
        error = "Cannot save\n" + path + "\n" + reasonFor(why);
        return false;
    }
    return true;
}

namespace {

// A document window at the next place of the cascade, with the text and
// line ends of its file (a null path: an untitled document).
KitWindow* createDocumentWindow(KitWindow* parent, const std::string* path, const std::string& text,
                                dos::LineEnds ends)
{
    const int c = advanceCascade();
    auto* info = new DocumentInfo;
    if (path)
        info->path = *path;
    info->lineEnds = ends;
    const char* title = path ? findBaseFileName(path->c_str()) : UNTITLED_TITLE;
    KitWindow* w = createWindow(EDITBOX, title, 2 * c - 2, c, DOCUMENT_ROWS, DOCUMENT_COLUMNS, info,
                                parent, handleDocumentMessage, DOCUMENT_ATTRIBUTES);
    if (!text.empty())
        sendWindowMessage(w, SETTEXT, reinterpret_cast<long>(text.data()),
                          static_cast<long>(text.size()));
    lastDocumentWindow = w;
    sendWindowMessage(w, SETFOCUS, 1, 0);
    return w;
}

bool hasWildcards(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// A single name on the command line that no search found: when something is
// there that the search leaves out (a hidden file, a folder), opening it says
// what it is; when nothing is, a new empty document that Save writes there.
void openSingleName(KitWindow* app, const std::string& full)
{
    const std::string_view name = findBaseFileName(full.c_str());
    if (name.empty() || hasWildcards(name))
        return;
    const std::string path = canonicalDocumentPath(full);
    if (findDocumentWindow(app, path))
        return;
    if (dos::findPath(full)) {
        openDocumentWindow(app, &path);
        return;
    }
    if (const int why = dos::writeAccessError(path)) {
        showEditorError("No such file as\n" + path + "\nIt cannot be created:\n" + reasonFor(why));
        return;
    }
    createDocumentWindow(app, &path, "", dos::LineEnds::CrLf);
}

} // namespace

KitWindow* openDocumentWindow(KitWindow* parent, const std::string* path)
{
    std::string text;
    dos::LineEnds ends = dos::LineEnds::CrLf;
    if (path) {
        std::string error;
        KitWindow* watch = showWatchIcon();
        const bool loaded = loadDocumentText(*path, text, ends, error);
        closeBox(watch);
        if (!loaded) {
            showEditorError(error);
            return nullptr;
        }
    }
    return createDocumentWindow(parent, path, text, ends);
}

KitWindow* newDocument(KitWindow* parent)
{
    return openDocumentWindow(parent, nullptr);
}

void chooseAndOpenDocument(KitWindow* parent)
{
    std::string chosen;
    if (!openFileDialog("*.*", chosen))
        return;
    const std::string path = canonicalDocumentPath(chosen);
    // A file that is already open gets its window focused and is not loaded again, so unsaved text
    // in that window is kept and no second copy can be edited.
    if (KitWindow* open = findDocumentWindow(parent, path)) {
        sendWindowMessage(open, SETFOCUS, 1, 0);
        sendWindowMessage(open, RESTORE, 0, 0);
        return;
    }
    openDocumentWindow(parent, &path);
}

void openFilesMatching(KitWindow* app, std::string_view fileSpec)
{
    const std::string full = expandFileSpec(fileSpec);
    const std::string directory = dos::folderOf(full, dos::PathStyle::Host);
    FileSearch search;
    std::string name;
    bool found;
    while (!(found = findFirstFile(full, search, name))) {
        switch (checkCriticalError()) {
        case 0: // no match
            openSingleName(app, full);
            return;
        case 1: // retry
            break;
        default: // the user cancelled
            return;
        }
    }
    for (; found; found = findNextFile(search, name)) {
        const std::string path = canonicalDocumentPath(directory + name);
        if (!findDocumentWindow(app, path))
            openDocumentWindow(app, &path);
    }
}

bool saveDocument(KitWindow* document, bool saveAs)
{
    if (!isDocumentWindow(document))
        return false;
    if (!documentPath(document) || saveAs) {
        std::string chosen;
        if (!saveAsFileDialog("*.*", nullptr, chosen))
            return false;
        const std::string path = canonicalDocumentPath(chosen);
        KitWindow* other = findDocumentWindow(document->parent, path);
        if (other && other != document) {
            // Two windows saving over one file would lose the text of one.
            showEditorError("The file is open in another window:\n" + path);
            return false;
        }
        setDocumentPath(document, path);
        sendWindowMessage(document, BORDER, 0, 0);
    }
    KitWindow* box = showMomentaryMessage("Saving the file");
    std::string error;
    const bool saved = writeDocumentText(*documentPath(document), document->text,
                                         infoOf(document)->lineEnds, error);
    closeBox(box);
    if (!saved) {
        showEditorError(error);
        return false;
    }
    document->textChanged = false;
    return true;
}

// Untitled documents have no file and are ignored. The window closes only after the file is gone,
// and by the ordinary close message, so changed text is still asked about.
void deleteDocumentFile(KitWindow* document)
{
    const std::string* path = documentPath(document);
    if (!path)
        return;
    const std::string question = std::string("Delete ") + findBaseFileName(path->c_str()) + "?";
    if (!askEditorQuestion(question))
        return;
    if (std::remove(path->c_str()) != 0) {
        showEditorError("Cannot delete\n" + *path + "\n" + reasonFor(errno));
        return;
    }
    sendWindowMessage(document, CLOSE_WINDOW, 0, 0);
}

// Frees the document data without asking about changed text. With the extension null, a later
// CLOSE_WINDOW goes straight to the base class, so nothing is asked or deleted twice.
void forgetDocuments(KitWindow* app)
{
    if (!app)
        return;
    for (KitWindow* w : app->children)
        if (isDocumentWindow(w)) {
            delete infoOf(w);
            w->extension = nullptr;
        }
    lastDocumentWindow = nullptr;
}

void showCursorPosition(KitWindow* document)
{
    // The cursor counts from 0 and the display from 1: the start of the text shows as "Line:   1
    // Column:  1".
    char status[64];
    std::snprintf(status, sizeof status, "Line:%4d  Column: %2d", document->cursorLine + 1,
                  document->cursorColumn + 1);
    sendWindowMessage(document->parent, ADDSTATUS, reinterpret_cast<long>(status), 0);
}

namespace {

// A command of the Edit menu runs only when what it works on is there, as
// the menu showed it; a key may arrive after things changed.
bool commandApplies(KitWindow* w, long command)
{
    switch (command) {
    case ID_CUT:
    case ID_COPY:
    case ID_CLEAR:
    case ID_DELETETEXT:
        return isTextMarked(w);
    case ID_PASTE:
        return clipboardText && !(w->attributes & READONLY);
    case ID_UNDO:
        return hasUndoText(w);
    default:
        return true;
    }
}

// Answers false to veto the closing. Declining to save discards the changes; accepting closes only
// if the save succeeds.
bool closeDocument(KitWindow* w)
{
    if (w->textChanged) {
        // Brings the document to the front of the user's attention before the question about it is
        // asked.
        sendWindowMessage(w, SETFOCUS, 1, 0);
        if (askEditorQuestion(w->title + "\nText changed. Save it?") && !saveDocument(w, false))
            return false; // not saved: the window stays with its text
    }
    // The next document opened starts again at the first cascade position.
    documentCascade = 0;
    delete infoOf(w);
    w->extension = nullptr;
    if (lastDocumentWindow == w)
        lastDocumentWindow = nullptr;
    return true;
}

} // namespace

// Adds the document's behaviour on top of the base class. Messages that end in `break` go on to
// the base class, while a return from a case decides the result here.
int handleDocumentMessage(KitWindow* w, Message message, long p1, long p2)
{
    switch (message) {
    case SETFOCUS: {
        if (p1) {
            // Insert mode and word wrap are shared settings kept in the menu. Reading them on each
            // gain of focus brings a change made in one document to the others.
            w->insertMode = isMenuCommandChecked(&editorMainMenu, ID_INSERT);
            setEditWordWrap(w, isMenuCommandChecked(&editorMainMenu, ID_WRAP));
        }
        // The base class goes first, so the position shown afterwards is the current one. Losing
        // the focus clears the status text.
        const int r = baseClassProcedure(w, message, p1, p2);
        if (p1)
            showCursorPosition(w);
        else if (w->parent)
            sendWindowMessage(w->parent, ADDSTATUS, 0, 0);
        return r;
    }
    case KEYBOARD_CURSOR: {
        const int r = baseClassProcedure(w, message, p1, p2);
        showCursorPosition(w);
        return r;
    }
    case CLOSE_WINDOW:
        // Without an extension the document data is already freed, so there is nothing left to
        // save or ask about.
        if (!w->extension)
            return baseClassProcedure(w, message, p1, p2);
        // Returning without the base class is what keeps the window open.
        if (!closeDocument(w))
            return 0;
        return baseClassProcedure(w, message, p1, p2);
    case COMMAND:
        if (p2 != 0)
            break;
        // A command that does not apply is reported as handled and has no effect.
        if (!commandApplies(w, p1))
            return 1;
        switch (p1) {
        case ID_CUT:
            // The copy must come before the deletion. The mark is not cleared as it is for
            // ID_COPY, because ID_DELETETEXT passes through commandApplies again, which needs
            // marked text.
            copyMarkedTextToClipboard(w);
            sendWindowMessage(w, COMMAND, ID_DELETETEXT, 0);
            sendWindowMessage(w, PAINT, 0, 0);
            return 1;
        case ID_COPY:
            copyMarkedTextToClipboard(w);
            clearTextBlock(w);
            sendWindowMessage(w, PAINT, 0, 0);
            return 1;
        case ID_PASTE:
            pasteIntoEditBox(w, clipboardText, clipboardLength);
            sendWindowMessage(w, PAINT, 0, 0);
            return 1;
        case ID_CLEAR:
        case ID_DELETETEXT: {
            const int r = baseClassProcedure(w, message, p1, p2);
            sendWindowMessage(w, PAINT, 0, 0);
            return r;
        }
        case ID_SEARCH:
            runSearchDialog(w);
            return 1;
        case ID_REPLACE:
            runReplaceDialog(w);
            return 1;
        case ID_SEARCHNEXT:
            searchNextMatch(w);
            return 1;
        case ID_INSERT:
            // The parent gets the command first; the window then takes its mode from
            // editorConfiguration, so the order matters. ID_WRAP works the same way.
            sendWindowMessage(w->parent, COMMAND, ID_INSERT, 0);
            w->insertMode = editorConfiguration.insertMode != 0;
            sendWindowMessage(nullptr, SHOW_CURSOR, w->insertMode, 0);
            return 1;
        case ID_WRAP:
            sendWindowMessage(w->parent, COMMAND, ID_WRAP, 0);
            setEditWordWrap(w, editorConfiguration.wordWrap != 0);
            return 1;
        case ID_HELP:
            // If the topic cannot be shown, the command falls through to the base class.
            if (displayHelpTopic(w, "EDITORDOC"))
                return 1;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return baseClassProcedure(w, message, p1, p2);
}
