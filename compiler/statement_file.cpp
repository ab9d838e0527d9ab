/*
 * Moves statement text between memory and disk, and cuts its lines into words. Both file functions
 * convert the whole text in one step and turn a failure into one line of text for the caller to
 * show. They share only the file name.
 */
#include "compiler/statement_file.h"

#include <cstring>

#include "platform/core/dos_file.h"
#include "platform/core/safe_file.h"

bool writeStatementFile(const std::string& text, std::string& error)
{
    dos::SafeFile file;
    if (file.open(STATEMENT_FILE_NAME)) {
        const std::string bytes = dos::toDosText(text);
        std::fwrite(bytes.data(), 1, bytes.size(), file.file());
        if (file.commit())
            return true;
    }
    // A failed open and a failed commit both end up here; the step recorded in `file` picks the
    // wording.
    const char* reason = std::strerror(file.error());
    switch (file.failedStep()) {
    case dos::SafeFileStep::Create:
        error = std::string("cannot create a temporary file: ") + reason;
        break;
    case dos::SafeFileStep::Write:
    case dos::SafeFileStep::Sync:
        error = std::string("write failed: ") + reason;
        break;
    case dos::SafeFileStep::Close:
        error = std::string("close failed: ") + reason;
        break;
    case dos::SafeFileStep::Rename:
        error = "cannot replace " + file.path() + ": " + reason;
        break;
    }
    return false;
}

bool readStatementFile(std::string& text, std::string& error)
{
    auto path = dos::findPath(STATEMENT_FILE_NAME);
    if (!path) {
        error = "file not found";
        return false;
    }
    // Blocks are gathered undecoded, so a CR LF pair split between two blocks is still decoded as
    // one. `text` changes only on success.
    std::string bytes;
    const dos::FileRead read = dos::readRegularFile(
        *path, dos::LinkRule::Refuse, [&](std::string_view block) { bytes += block; });
    switch (read.status) {
    case dos::ReadStatus::Read:
        text = dos::fromDosText(bytes);
        return true;
    case dos::ReadStatus::NotRegular:
        error = "not a regular file";
        break;
    case dos::ReadStatus::ReadFailed:
        error = std::string("read error: ") + std::strerror(read.error);
        break;
    // The file can still vanish between the lookup above and the read.
    case dos::ReadStatus::Missing:
    case dos::ReadStatus::CannotOpen:
        error = std::strerror(read.error);
        break;
    }
    return false;
}

std::vector<std::string> statementWords(const std::string& line, size_t from)
{
    std::vector<std::string> words;
    size_t pos = from;
    while (pos < line.size()) {
        size_t end = line.find_first_of(" \t", pos);
        if (end == std::string::npos)
            end = line.size();
        // A run of separators yields no empty words: in "a  b" the second blank gives end == pos
        // == 2 and is skipped.
        if (end > pos)
            words.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}
