#include "compiler/statement_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/dos_file.h"

static std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

static bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeStatementFile(const std::string& text, std::string& error)
{
    std::string target = dos::creationPath(STATEMENT_FILE_NAME);
    std::string pattern = folderOf(target) + "/world~~~.XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the usual mode of a new file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool written = writeAll(fd, dos::toDosText(text));
    int writeErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = std::string(!written ? "write failed: " : "close failed: ") +
                std::strerror(written ? errno : writeErrno);
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        error = std::string("cannot replace ") + target + ": " + std::strerror(errno);
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

bool readStatementFile(std::string& text, std::string& error)
{
    auto path = dos::findPath(STATEMENT_FILE_NAME);
    if (!path) {
        error = "file not found";
        return false;
    }
    int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = std::string("read error: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    text = dos::fromDosText(bytes);
    return true;
}
