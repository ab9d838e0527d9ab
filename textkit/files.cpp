// File names with wildcards and the directory search, with the
// critical-error question when a directory cannot be read.

#include "textkit/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/dos_file.h"
#include "platform/core/dos_folder.h"
#include "textkit/boxes.h"
#include "textkit/system.h"

namespace {

// The last directory that could not be read, and why.
struct CriticalError {
    // Set by findFirstFile alone and cleared by checkCriticalError. A second failure before the
    // question is asked overwrites the first.
    bool pending = false;
    std::string directory;
    int code = 0;
} criticalError;

char lower(char c)
{
    // The cast to unsigned char matters: tolower is undefined for a negative value other than EOF,
    // which a plain char above 127 can be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Greedy matching that goes back only to the latest '*'. For "abcbd" against "a*bd" the star first
// takes nothing and 'b' matches, then 'c' fails against 'd'; the star grows to "b", then "bc",
// after which "bd" matches to the end.
bool match(std::string_view name, std::string_view pattern)
{
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can be left over in the
    // pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Splits "dir/pattern" after its last separator.
void splitSpec(std::string_view spec, std::string& directory, std::string& pattern)
{
    const std::string s = dos::slashes(spec);
    directory = dos::folderOf(s);
    pattern = dos::lastPart(s);
    if (directory.size() >= 2 && std::isalpha(static_cast<unsigned char>(directory[0])) &&
        directory[1] == ':')
        directory.erase(0, 2);
    else if (pattern.size() >= 2 && directory.empty() &&
             std::isalpha(static_cast<unsigned char>(pattern[0])) && pattern[1] == ':')
        pattern.erase(0, 2);
}

// The host directory of a DOS directory part ("" is the current one).
std::string hostDirectory(const std::string& directory)
{
    if (directory.empty())
        return ".";
    if (auto found = dos::findPath(directory))
        return *found;
    // An unresolved name is passed on as it stands, so that listFolder fails on it and supplies
    // the error code.
    return directory;
}

// Reads a directory; false with errno kept when it cannot be opened.
bool readDirectory(const std::string& host, std::string_view pattern, bool directories,
                   std::vector<std::string>& names, int& error)
{
    std::vector<dos::FolderEntry> entries;
    if (!dos::listFolder(host, entries, error))
        return false;
    for (const dos::FolderEntry& e : entries) {
        // Hidden entries go before the pattern is looked at, so even ".*" lists none of them.
        if (e.name[0] == '.')
            continue;
        // The pattern filters files only; subdirectories are taken whatever it says.
        const bool wanted = directories ? e.kind == dos::EntryKind::Folder
                                        : e.kind == dos::EntryKind::File && match(e.name, pattern);
        if (wanted)
            names.push_back(e.name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto key = [](const std::string& s) {
            std::string k = s;
            for (char& c : k)
                c = lower(c);
            return k;
        };
        const std::string ka = key(a), kb = key(b);
        // Names that differ only in case fall back to an exact comparison, which keeps the order
        // fixed: "A", "a", "b".
        return ka != kb ? ka < kb : a < b;
    });
    error = 0;
    return true;
}

} // namespace

std::string expandFileSpec(std::string_view spec)
{
    std::string s = dos::slashes(spec);
    if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':')
        s.erase(0, 2);
    // Noted before the parts are split, since splitting loses a final '/'.
    const bool directoryPart = s.empty() || s.back() == '/';
    if (s.empty() || s[0] != '/')
        s = dos::currentFolder() + "/" + s;
    std::vector<std::string> parts;
    size_t start = 0;
    // With "/home/u" current, "..\x.*" becomes "/home/u/../x.*"; ".." removes "u", giving
    // "/home/x.*". A ".." at the root is ignored.
    while (start <= s.size()) {
        const size_t end = std::min(s.find('/', start), s.size());
        const std::string part = s.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    if (out.empty() || directoryPart)
        out += "/";
    return out;
}

bool matchesWildcard(std::string_view name, std::string_view pattern)
{
    // Plain matching would demand a dot and miss a name such as "Makefile".
    if (pattern == "*.*")
        return true;
    return match(name, pattern);
}

std::vector<std::string> listDirectory(const std::string& directory, std::string_view pattern,
                                       bool directories)
{
    std::vector<std::string> names;
    int error = 0;
    // The error is dropped here: an unreadable directory gives an empty list and leaves no
    // question for checkCriticalError.
    readDirectory(hostDirectory(directory), pattern == "*.*" ? "*" : pattern, directories, names,
                  error);
    return names;
}

bool findFirstFile(std::string_view spec, FileSearch& search, std::string& name)
{
    std::string pattern;
    splitSpec(spec, search.directory, pattern);
    if (pattern == "*.*")
        pattern = "*";
    search.names.clear();
    search.next = 0;
    int error = 0;
    const std::string host = hostDirectory(search.directory);
    if (!readDirectory(host, pattern, false, search.names, error)) {
        // A directory that does not exist counts as no match; other errors are kept for the user.
        if (error != ENOENT && error != ENOTDIR) {
            criticalError.pending = true;
            criticalError.directory = search.directory.empty() ? "." : search.directory;
            criticalError.code = error;
        }
        return false;
    }
    return findNextFile(search, name);
}

bool findNextFile(FileSearch& search, std::string& name)
{
    // At the end `name` is left untouched, and further calls keep returning false.
    if (search.next >= search.names.size())
        return false;
    name = search.names[search.next++];
    return true;
}

// Answers 0 when nothing is pending, 1 for Retry and 2 otherwise. Repeating the search is up to
// the caller.
int checkCriticalError()
{
    if (!criticalError.pending)
        return 0;
    // Cleared before the box is shown, so each recorded failure is asked about once.
    criticalError.pending = false;
    const std::string text = "Cannot read the directory\n" + criticalError.directory + "\n" +
                             std::strerror(criticalError.code);
    return showGenericMessageBox(nullptr, "Error", text.c_str(), "  Retry  ", " Cancel ",
                                 handleErrorBoxMessage)
               ? 1
               : 2;
}
