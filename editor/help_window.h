#pragma once
// Help for LEditor: the topics of LEditor.hlp shown in the kit's help
// window, with the topic before and after a button away.

#include <optional>

#include "editor/help_file.h"

struct KitWindow;

// Reads "<program folder><applicationName>.hlp" and makes it the kit's help;
// false (and no help) when it is missing, cannot be read to its end, or does
// not hold together.
bool loadHelpFile(const char* applicationName);
// Makes `file` the help in use (null: no help).
void useHelpFile(std::optional<HelpFile> file);
// Shows the topic in a help window; answers 0 when no topic matches.
int displayHelpTopic(KitWindow* window, const char* topic);

// Commands of the help window's buttons.
enum : int { ID_HELPPREVIOUS = 90, ID_HELPNEXT = 91 };
