#pragma once
// DOS folder services on a Linux file system: what is at a path, the entries
// of a folder, the current folder and changing it, whether a file may be
// written, and the program's own path. Every path here is a host path (the
// DOS name lookup in dos_file.h gives one).

#include <string>
#include <vector>

#include "platform/core/dos_file.h"

namespace dos {

// What a directory entry is.
enum class EntryKind {
    None,   // nothing there, or it cannot be looked at
    File,   // a regular file
    Folder, // a directory
    Link,   // a symbolic link (only when links are not followed)
    Other,  // a device, a pipe or a socket
};

// What is at `hostPath`. With LinkRule::Follow a link is looked through (a
// dangling one is None); with LinkRule::Refuse a link is reported as Link.
EntryKind entryKind(const std::string& hostPath, LinkRule links = LinkRule::Follow);

struct FolderEntry {
    std::string name;
    EntryKind kind; // links followed
};

// The entries of the folder `hostPath` ("" is the current folder), without
// "." and "..", sorted by name. False with `error` set to the errno when the
// folder cannot be read.
bool listFolder(const std::string& hostPath, std::vector<FolderEntry>& entries, int& error);

// The current folder, "/" when it cannot be found out.
std::string currentFolder();

// Makes `hostPath` the current folder. False with `error` set on failure;
// the current folder is then as it was.
bool changeFolder(const std::string& hostPath, int& error);
bool changeFolder(const std::string& hostPath);

// 0 when a file may be written at `hostPath`: an existing entry the user may
// write, or a new name that is valid and whose folder takes new files.
// Otherwise the errno that says why not.
int writeAccessError(const std::string& hostPath);

// The host path of the running program, "" when it cannot be found out.
std::string programPath();

} // namespace dos
