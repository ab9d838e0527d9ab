/*
 * Turns DOS names into host paths, and opens, reads and converts the files behind them. findPath
 * tries the whole name with its separators turned, and only when that fails splits it and resolves
 * it one component at a time, scanning a directory where the exact spelling is missing.
 * creationPath builds on it for names that may not exist yet. The functions that open or read by
 * DOS name go through one of these two, while isRegularFile and readRegularFile take a host path
 * as it stands. No lookup is cached, so each one sees the directories as they are at that moment.
 */
#include "platform/core/dos_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// seekFile casts its int64_t to off_t; a 32-bit off_t ends at 2147483647 and would cut larger
// offsets.
static_assert(sizeof(off_t) >= 8, "picture files over 2 GB need 64-bit file offsets");

namespace dos {

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, so a char above 0x7F must pass
        // through unsigned char first.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

namespace {

bool exists(const std::string& path)
{
    // lstat looks at the entry itself, so a dangling symbolic link counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& component)
{
    if (folder.empty())
        return component;
    if (folder.back() == '/')
        return folder + component;
    return folder + "/" + component;
}

// The entry of `folder` ("" is the current directory) whose name matches
// `component`: the exact name first, then the first case-insensitive match in
// sorted order, so that the choice does not depend on the directory's order.
std::optional<std::string> matchComponent(const std::string& folder, const std::string& component)
{
    std::string joined = join(folder, component);
    if (exists(joined))
        return joined;
    // opendir fails on an empty path, so the current directory has to be spelled "." here, while
    // the joined result stays without a "./" prefix.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> matches;
    while (dirent* entry = ::readdir(dir)) {
        if (sameNameIgnoringCase(entry->d_name, component))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return std::nullopt;
    // Byte order puts capitals first: with "pic.bin" and "PIC.BIN" both present, "Pic.bin" finds
    // "PIC.BIN".
    std::sort(matches.begin(), matches.end());
    return join(folder, matches.front());
}

struct SplitName {
    std::string root; // "/" for an absolute name, else empty
    std::vector<std::string> components;
};

SplitName split(std::string_view name)
{
    SplitName result;
    std::string path = slashes(name);
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result.root = "/";
        pos = 1;
    }
    // Runs of separators and a trailing one give no empty components: "\A\\B\" becomes root "/"
    // with "A" and "B". Setting pos to next + 1 after the last part moves it past the size and
    // ends the loop.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        if (next > pos)
            result.components.push_back(path.substr(pos, next - pos));
        pos = next + 1;
    }
    return result;
}

// Resolves the first `count` components; nothing when one is missing.
std::optional<std::string> resolve(const SplitName& name, size_t count)
{
    std::string folder = name.root;
    for (size_t i = 0; i < count; ++i) {
        const std::string& component = name.components[i];
        // These are taken as written, without a directory scan; a ".." is not folded away, so
        // links in the folder before it keep their meaning.
        if (component == "." || component == "..") {
            folder = join(folder, component);
            continue;
        }
        auto found = matchComponent(folder, component);
        if (!found)
            return std::nullopt;
        folder = *found;
    }
    // Only a relative name with a count of 0 leaves the folder empty, as when creationPath asks
    // for the folder of a bare file name.
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

std::string slashes(std::string_view name)
{
    std::string path(name);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

std::optional<std::string> findPath(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // The exact path spares the directory scans in the common case and also answers for "/", which
    // has no components to resolve.
    std::string exact = slashes(name);
    if (exists(exact))
        return exact;
    SplitName parts = split(name);
    if (parts.components.empty())
        return std::nullopt;
    return resolve(parts, parts.components.size());
}

std::string creationPath(std::string_view name)
{
    if (auto found = findPath(name))
        return *found;
    SplitName parts = split(name);
    if (parts.components.empty())
        return slashes(name);
    // All components but the last must exist. For "out\New.txt" beside a folder "OUT" this gives
    // "OUT", and the result is "OUT/New.txt".
    auto folder = resolve(parts, parts.components.size() - 1);
    if (!folder)
        return slashes(name);
    // Joining to the root instead of the resolved folder keeps "NEW.TXT" as it is, not
    // "./NEW.TXT".
    if (parts.components.size() == 1)
        return join(parts.root, parts.components.back());
    return join(*folder, parts.components.back());
}

std::FILE* openFile(std::string_view name, const char* mode)
{
    if (mode[0] == 'r') {
        auto path = findPath(name);
        if (!path)
            return nullptr;
        return std::fopen(path->c_str(), mode);
    }
    return std::fopen(creationPath(name).c_str(), mode);
}

bool isRegularFile(const std::string& hostPath)
{
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* openRegularFile(std::string_view name)
{
    auto path = findPath(name);
    if (!path)
        return nullptr;
    // Not blocking, in case a pipe is at the name; what was opened is checked,
    // not the name, so nothing can take the file's place in between.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // O_NONBLOCK served only to get past the open; it is cleared once the descriptor is known to
    // be a regular file, so the stream reads in the ordinary way.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool seekFile(std::FILE* file, int64_t offset)
{
    return offset >= 0 && ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t filePosition(std::FILE* file)
{
    return ::ftello(file);
}

std::string fromDosText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Ctrl-Z ends the text even with bytes after it: "a\r\nb\x1a" followed by "c" gives
        // "a\nb".
        if (c == '\x1a')
            break;
        if (c != '\r')
            text.push_back(c);
    }
    return text;
}

std::string toDosText(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes.push_back('\r');
        // A CR already in the text is kept, so callers pass bare LF line ends: "\r\n" would come
        // out as "\r\r\n".
        bytes.push_back(c);
    }
    return bytes;
}

LineEnds firstLineEnd(std::string_view bytes)
{
    // find gives npos, the largest size_t, when there is no Ctrl-Z, so the minimum is then the
    // whole length.
    const size_t end = std::min(bytes.find('\x1a'), bytes.size());
    const size_t lf = bytes.substr(0, end).find('\n');
    if (lf == std::string_view::npos || (lf > 0 && bytes[lf - 1] == '\r'))
        return LineEnds::CrLf;
    return LineEnds::Lf;
}

std::string encodeText(std::string_view text, LineEnds ends)
{
    return ends == LineEnds::Lf ? std::string(text) : toDosText(text);
}

FileRead readRegularFile(const std::string& hostPath, LinkRule links,
                         const std::function<void(std::string_view)>& take)
{
    struct stat st;
    const int found =
        links == LinkRule::Follow ? ::stat(hostPath.c_str(), &st) : ::lstat(hostPath.c_str(), &st);
    if (found != 0)
        return {ReadStatus::Missing, errno};
    // Only lstat can report a link, so this is reached only under LinkRule::Refuse; ELOOP is also
    // what open gives for a link refused by O_NOFOLLOW.
    if (S_ISLNK(st.st_mode))
        return {ReadStatus::CannotOpen, ELOOP};
    if (!S_ISREG(st.st_mode))
        return {ReadStatus::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    // Not blocking, in case a pipe has taken the file's place since.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == LinkRule::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(hostPath.c_str(), flags);
    if (fd < 0)
        return {ReadStatus::CannotOpen, errno};
    // Closes the descriptor on every return below and when `take` throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {ReadStatus::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that arrives before any byte was read is no error; the read is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {ReadStatus::ReadFailed, errno};
        if (n == 0)
            return {};
        // The view points into the buffer that the next read overwrites, so `take` must copy what
        // it wants to keep.
        take(std::string_view(buffer, static_cast<size_t>(n)));
    }
}

bool readBinaryFile(std::string_view name, std::string& bytes, std::string& error)
{
    auto path = findPath(name);
    if (!path) {
        error = "file not found";
        return false;
    }
    // Cleared only once the name is found; after a later read error `bytes` holds the blocks read
    // up to then.
    bytes.clear();
    const FileRead read =
        readRegularFile(*path, LinkRule::Follow, [&](std::string_view block) { bytes += block; });
    switch (read.status) {
    case ReadStatus::Read:
        return true;
    // Missing can still occur after a successful lookup: findPath accepts a dangling link, which
    // stat then cannot follow.
    case ReadStatus::Missing:
    case ReadStatus::NotRegular:
        error = "not a regular file";
        break;
    case ReadStatus::CannotOpen:
        error = "cannot open file";
        break;
    case ReadStatus::ReadFailed:
        error = "read error";
        break;
    }
    return false;
}

bool readTextFile(std::string_view name, std::string& text, std::string& error)
{
    std::string bytes;
    if (!readBinaryFile(name, bytes, error))
        return false;
    // `text` is assigned only after a complete read, so a failure leaves the caller's old text
    // alone.
    text = fromDosText(bytes);
    return true;
}

bool sameFile(std::string_view a, std::string_view b)
{
    auto pa = findPath(a);
    auto pb = findPath(b);
    if (!pa || !pb)
        return false;
    struct stat sa, sb;
    if (::stat(pa->c_str(), &sa) != 0 || ::stat(pb->c_str(), &sb) != 0)
        return false;
    // Device and inode together identify a file, so two hard links, or a link and its target,
    // count as the same.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace dos
