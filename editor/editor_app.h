#pragma once
// LEditor, the editor for world files: its application window, document
// windows, menus and the Printer Setup dialog on the text-mode window kit.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/dos_file.h"
#include "textkit/textkit.h"

// --- Start and the message loop -------------------------------------------

// The program: starts the kit, opens the files named by the arguments and
// runs until the application window closes. 0 on a normal end, 1 when the
// terminal cannot be used.
int editorMain(int argc, char** argv);
// editorMain in steps, for tests that drive the loop themselves: start
// answers the application window (null when the kit cannot start).
KitWindow* startEditor(int argc, char** argv);
void stopEditor();

// --- Application window ---------------------------------------------------

// The editor's boxes: an error box ("Error", one OK button) and a question
// box (no title, Yes and No; answers true for Yes).
void showEditorError(const std::string& text);
bool askEditorQuestion(const std::string& question);

extern MenuBarTable editorMainMenu;
// A fresh copy of the menu as it is before the first run.
MenuBarTable makeEditorMainMenu();

int handleEditorAppMessage(KitWindow* window, Message message, long p1, long p2);
void prepareFileMenu(KitWindow* focusedBefore);
void prepareEditMenu(KitWindow* focusedBefore);
void prepareSearchMenu(KitWindow* focusedBefore);
// "~Tabs ( )" shows the tab width between its parentheses.
void updateTabsMenuTitle();
void showAboutBox(KitWindow* parent);
// Save options: the record into LEditor.cfg, an error box when that fails.
void saveEditorOptions();

// --- Document windows -----------------------------------------------------

// Where the next document window goes: advanced by 2 before each one, 20
// becoming 2; any close sets it to 0.
extern int16_t documentCascade;
extern KitWindow* lastDocumentWindow;

inline constexpr int DOCUMENT_ROWS = 20;
inline constexpr int DOCUMENT_COLUMNS = 60;
inline constexpr uint16_t DOCUMENT_ATTRIBUTES = 0x6637;
inline constexpr uint16_t APPLICATION_ATTRIBUTES = 0xC406;
inline constexpr const char* UNTITLED_TITLE = "Untitled";

// What a document window keeps in its extension field. A document without
// a path is an untitled one, whatever its title says.
struct DocumentInfo {
    std::optional<std::string> path; // absolute and canonical
    // The line ends the file is saved with: those it had when read, CR LF
    // for a new document.
    dos::LineEnds lineEnds = dos::LineEnds::CrLf;
};

int handleDocumentMessage(KitWindow* window, Message message, long p1, long p2);
bool isDocumentWindow(const KitWindow* w);
// The document's path, or null for an untitled one.
const std::string* documentPath(const KitWindow* document);

void openFilesMatching(KitWindow* app, std::string_view fileSpec);
KitWindow* newDocument(KitWindow* parent);
void chooseAndOpenDocument(KitWindow* parent);
// Opens the file (null path: a new untitled document). Null when no window
// was opened (no such file, unreadable, refused content).
KitWindow* openDocumentWindow(KitWindow* parent, const std::string* path);
// The document window of a file already open, or null.
KitWindow* findDocumentWindow(KitWindow* parent, const std::string& canonicalPath);
// The absolute path of a file name, symbolic links and "." and ".." resolved
// as far as the file exists.
std::string canonicalDocumentPath(std::string_view name);

// Reads a whole DOS text file: CR dropped, Ctrl-Z ends it; `ends` tells the
// line ends of its first line. False with a message for the user when it
// cannot be read or holds a NUL byte.
bool loadDocumentText(const std::string& path, std::string& text, dos::LineEnds& ends,
                      std::string& error);
// Writes the text with the line ends `ends`; false with a message when the
// file cannot be created, written or closed.
bool writeDocumentText(const std::string& path, std::string_view text, dos::LineEnds ends,
                       std::string& error);

// Saves the document (through Save as when it has no path or saveAs is set).
// False when it was not saved (cancelled or failed: an error box was shown
// and the text stays changed).
bool saveDocument(KitWindow* document, bool saveAs);
void deleteDocumentFile(KitWindow* document);
// Frees what the document windows still keep, before the kit closes them
// without asking (its shutdown).
void forgetDocuments(KitWindow* app);
void showCursorPosition(KitWindow* document);
// The part of `path` after its last '/' or '\'.
const char* findBaseFileName(const char* path);

// --- Printing -------------------------------------------------------------

inline constexpr int PRINTER_PORT_COUNT = 7;
extern const char* const printerPortNames[PRINTER_PORT_COUNT + 1];
extern int16_t printLine;
extern int16_t printColumn;

// The port's name as the list spells it, or null when it is not one of them
// (case is ignored).
const char* findPrinterPort(std::string_view name);
// The spool file a port prints into: "<port>.PRN" in the current directory.
std::string printerSpoolFile(const char* port);

int handlePrintSetupMessage(KitWindow* window, Message message, long p1, long p2);
extern const DialogTemplate printSetupDialog;
void printDocument(KitWindow* document);
// One character to the printer with the margins of the configuration.
void printCharacter(std::FILE* printer, char c);
