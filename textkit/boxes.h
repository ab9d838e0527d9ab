#pragma once
// Message boxes and the small boxes that show work in progress.

#include "textkit/window.h"

// A modal box with `text` (lines split at '\n'), an optional title, a first
// button (ID_OK) and an optional second one (ID_CANCEL). Answers true when it
// ends with ID_OK.
bool showGenericMessageBox(KitWindow* parent, const char* title, const char* text,
                           const char* okButton, const char* cancelButton,
                           WindowProcedure procedure);
// The procedures of the three kinds: Enter is OK and Esc Cancel; a yes/no box
// also takes Y and N; an error box beeps when it opens.
int handleMessageBoxMessage(KitWindow* w, Message m, long p1, long p2);
int handleYesNoBoxMessage(KitWindow* w, Message m, long p1, long p2);
int handleErrorBoxMessage(KitWindow* w, Message m, long p1, long p2);

// A box shown while work goes on; close it with CLOSE_WINDOW.
KitWindow* showMomentaryMessage(const char* text);
KitWindow* showWatchIcon();
// A progress box `width` cells wide: send PAINT with the percentage as p1; it
// answers 0 once the user has cancelled (Esc). Close it with CLOSE_WINDOW.
KitWindow* showSliderBox(int width, const char* title, const char* text);

// A modal window that shows a longer text (help) to scroll through.
void showTextWindow(KitWindow* parent, const char* title, const char* text);
