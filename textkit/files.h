#pragma once
// File names and the directory search: full paths from DOS or Linux file
// names with wildcards, and matching names against wildcards as DOS does.

#include <string>
#include <string_view>
#include <vector>

// The full path of a file name (wildcards allowed): '\' becomes '/', a drive
// letter is dropped, a relative name is taken from the current directory, and
// "." and ".." are resolved. An empty name gives the current directory.
std::string expandFileSpec(std::string_view spec);

// DOS wildcard matching, ignoring case: '*' any run, '?' any one character;
// "*.*" matches every name.
bool matchesWildcard(std::string_view name, std::string_view pattern);

// A directory search for "dir/pattern": the regular files that match,
// sorted by name, without directories and hidden entries (a leading '.').
struct FileSearch {
    std::string directory; // with a trailing '/', or empty for the current one
    std::vector<std::string> names;
    size_t next = 0;
};
// Starts a search; false when nothing matches (or the directory cannot be
// read: checkCriticalError then asks the user).
bool findFirstFile(std::string_view spec, FileSearch& search, std::string& name);
bool findNextFile(FileSearch& search, std::string& name);

// The sorted names of a directory's entries: regular files matching a
// pattern, or subdirectories; hidden ones left out.
std::vector<std::string> listDirectory(const std::string& directory, std::string_view pattern,
                                       bool directories);
