/*
 * Answers questions about folders and paths through direct system calls, and changes the current
 * folder. kindOf turns a stat mode into an EntryKind for entryKind, which listFolder in turn asks
 * about each entry. The current folder belongs to the whole process, so changeFolder alters what
 * relative paths mean everywhere in it.
 */
#include "platform/core/dos_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {
namespace {

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

} // namespace

EntryKind entryKind(const std::string& hostPath, LinkRule links)
{
    struct stat st;
    const int found =
        links == LinkRule::Follow ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st);
    return found == 0 ? kindOf(st.st_mode) : EntryKind::None;
}

bool listFolder(const std::string& hostPath, std::vector<FolderEntry>& entries, int& error)
{
    const std::string folder = hostPath.empty() ? "." : hostPath;
    // Cleared before the folder is opened, so a failed call leaves the list empty rather than with
    // old entries.
    entries.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        error = errno;
        return false;
    }
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Links are followed, so a dangling one is still listed, with the kind None.
        entries.push_back({name, entryKind(prefix + name)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    error = 0;
    return true;
}

std::string currentFolder()
{
    std::string buffer(4096, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        // ERANGE means the buffer was too small; it doubles from 4096 bytes up to 1 MiB before the
        // search is given up.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
}

bool changeFolder(const std::string& hostPath, int& error)
{
    if (::chdir(hostPath.c_str()) != 0) {
        error = errno;
        return false;
    }
    error = 0;
    return true;
}

bool changeFolder(const std::string& hostPath)
{
    int ignored = 0;
    return changeFolder(hostPath, ignored);
}

int writeAccessError(const std::string& hostPath)
{
    if (::access(hostPath.c_str(), F_OK) == 0)
        return ::access(hostPath.c_str(), W_OK) == 0 ? 0 : errno;
    // A name the file system cannot hold (too long, a file where a folder
    // should be) says so here.
    if (errno != ENOENT)
        return errno;
    const size_t cut = hostPath.find_last_of('/');
    // The parent of a/new is a, of new the current folder, and of /new the root, where cutting at
    // 0 would leave an empty path.
    const std::string folder = cut == std::string::npos ? "."
                               : cut == 0               ? "/"
                                                        : hostPath.substr(0, cut);
    // Creating an entry needs both write and search permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string programPath()
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
    // incomplete and counts as unknown.
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
        return "";
    path.resize(static_cast<size_t>(n));
    return path;
}

} // namespace dos
