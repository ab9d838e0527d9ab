#pragma once
// The statement file "world~~~.tmp" in the current directory, written by the
// pre-compile pass and read by the compile pass. It is written as DOS text
// into a unique temporary file that is renamed over the old one only after a
// checked close, so a reader never sees half a file; it is read without
// following a symbolic link, and a read error is reported, not taken for the
// end of the file.

#include <string>
#include <vector>

constexpr const char* STATEMENT_FILE_NAME = "world~~~.tmp";

// Writes `text` (line feeds become CR LF). False with `error` set.
bool writeStatementFile(const std::string& text, std::string& error);

// Reads the statement file as DOS text. False with `error` set.
bool readStatementFile(std::string& text, std::string& error);

// The words of a statement line from `from` on, split at blanks and tabs.
std::vector<std::string> statementWords(const std::string& line, size_t from);
