#pragma once
// Edit boxes: the clipboard, search and replace, and what an application asks
// of a box. The text, cursor, modes and flags are fields of KitWindow.

#include <string>

#include "textkit/window.h"

// The clipboard: null when empty.
extern char* clipboardText;
extern unsigned clipboardLength;

// Copies the marked block to the clipboard; false when nothing is marked.
bool copyMarkedTextToClipboard(KitWindow* box);
// Inserts `length` characters at the cursor (replacing a marked block).
bool pasteIntoEditBox(KitWindow* box, const char* text, unsigned length);

void runSearchDialog(KitWindow* box);
void runReplaceDialog(KitWindow* box);
// Finds the next match of the last search after the cursor.
void searchNextMatch(KitWindow* box);

bool isTextMarked(const KitWindow* box);
void clearTextBlock(KitWindow* box);
// The marked block as offsets [start, end) of the text, or false.
bool markedRange(const KitWindow* box, size_t& start, size_t& end);
// True when Undo has something to restore.
bool hasUndoText(const KitWindow* box);
bool isMultiLineEditBox(const KitWindow* w);
int editBoxLineCount(const KitWindow* box);
// Moves the cursor (clamped to the text) and scrolls it into view.
void setEditCursor(KitWindow* box, int line, int column);
// Word wrap on or off: long lines folded onto the rows below, or the box
// scrolling sideways. Only the screen changes, never the text.
void setEditWordWrap(KitWindow* box, bool on);
