#pragma once
// The converters' output file: opened through the DOS name lookup, every
// write checked, and the close checked too, so that a full disk or a failed
// flush is reported instead of leaving a silently short file. The file
// replaces an earlier one of its name only when it was written whole.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/safe_file.h"

namespace converters {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the new file for `name`, for binary writing. False when it
    // cannot. Until close() nothing of `name` has changed.
    bool open(std::string_view name);

    // Writes the bytes as they are; once a write fails, later ones do nothing.
    void write(std::string_view bytes);
    void write(const void* data, size_t size);

    // Writes DOS text: every line feed goes out as CR LF.
    void writeText(std::string_view text);

    // Closes the file and puts it in place of `name`. False when any write
    // or the close itself failed; `name` is then as it was.
    bool close();

private:
    dos::SafeFile file;
    bool failed = false;
};

// Writes a message or a progress step to standard output and shows it at
// once, also when it does not end its line.
void writeConsole(std::string_view text);

// True when `name` exists and is a regular file (or a link to one).
bool isExistingRegularFile(std::string_view name);

// True when writing `output` would overwrite the file `input` names.
bool wouldOverwrite(std::string_view input, std::string_view output);

} // namespace converters
