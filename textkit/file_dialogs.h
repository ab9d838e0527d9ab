#pragma once
// The Open and Save as dialogs. Both list the files that match the pattern
// and the directories, change directory as the user moves, and leave the
// chosen file's directory as the current one, so `chosen` is a bare name.

#include <string>

bool openFileDialog(const char* pattern, std::string& chosen);
// `oldName` (may be null) is offered first; an existing file is replaced only
// after the user agrees.
bool saveAsFileDialog(const char* pattern, const char* oldName, std::string& chosen);
