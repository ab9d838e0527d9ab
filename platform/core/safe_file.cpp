#include "platform/core/safe_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/dos_file.h"

namespace dos {
namespace {

// The temporary files still open, for removePendingTemporaryFiles(). A slot
// is Free, being Filled or changed by its writer (a signal handler leaves
// it alone then), or Pending with an absolute path.
enum SlotState : int { Free, Filling, Pending };
constexpr int PENDING_SLOTS = 32;
struct PendingSlot {
    std::atomic<int> state{Free};
    pid_t owner = 0; // a forked child leaves its parent's files alone
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
std::array<PendingSlot, PENDING_SLOTS> pendingSlots;

int registerPending(const std::string& path)
{
    // A program that ends through exit() with a file half written leaves
    // no temporary file either.
    static const bool removedAtExit = std::atexit(removePendingTemporaryFiles) == 0;
    (void)removedAtExit;
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return -1;
        absolute = std::string(cwd) + "/" + path;
    }
    if (absolute.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < PENDING_SLOTS; ++i) {
        int expected = Free;
        if (pendingSlots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(pendingSlots[i].path, absolute.c_str(), absolute.size() + 1);
            pendingSlots[i].owner = ::getpid();
            pendingSlots[i].state.store(Pending);
            return i;
        }
    }
    return -1; // the file is still written safely, only not removed on a signal
}

void releasePending(int slot)
{
    if (slot >= 0)
        pendingSlots[slot].state.store(Free);
}

// The counted steps and the planned failures.
constexpr int STEP_COUNT = 5;
constexpr size_t BLOCK_BYTES = 8192;
struct StepFaults {
    int calls = 0;
    int failAt = 0; // the call number that fails, 0 for none
    int error = 0;
};
std::array<StepFaults, STEP_COUNT> stepFaults;

// Counts a step; the planned failure's errno, or 0 when the step goes ahead.
int injectedFailure(SafeFileStep step)
{
    StepFaults& s = stepFaults[static_cast<int>(step)];
    ++s.calls;
    if (s.failAt != 0 && s.calls == s.failAt) {
        s.failAt = 0;
        return s.error;
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string lastComponent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The usual mode of a new file. The process's umask is read where the
// system tells it, so that it is never changed, even for a moment, under
// another thread.
mode_t newFileMode()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return 0666 & ~static_cast<mode_t>(mask);
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// The stream's reads, writes and seeks go straight to the descriptor, so
// that every block is checked when it is written.
struct SafeFileIo {
    // Writes in blocks of at most BLOCK_BYTES, each one checked.
    static ssize_t write(void* cookie, const char* data, size_t size)
    {
        auto* self = static_cast<SafeFile*>(cookie);
        size_t done = 0;
        while (done < size) {
            if (int error = injectedFailure(SafeFileStep::Write)) {
                self->fail(SafeFileStep::Write, error);
                break;
            }
            const size_t block = std::min(size - done, BLOCK_BYTES);
            size_t blockDone = 0;
            while (blockDone < block) {
                ssize_t n = ::write(self->fd, data + done + blockDone, block - blockDone);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    self->fail(SafeFileStep::Write, n < 0 ? errno : ENOSPC);
                    break;
                }
                blockDone += static_cast<size_t>(n);
            }
            done += blockDone;
            if (blockDone < block)
                break;
        }
        if (done < size)
            errno = self->firstError;
        return static_cast<ssize_t>(done);
    }

    static ssize_t read(void* cookie, char* data, size_t size)
    {
        auto* self = static_cast<SafeFile*>(cookie);
        for (;;) {
            ssize_t n = ::read(self->fd, data, size);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    static int seek(void* cookie, off64_t* offset, int whence)
    {
        auto* self = static_cast<SafeFile*>(cookie);
        off64_t at = ::lseek64(self->fd, *offset, whence);
        if (at < 0)
            return -1;
        *offset = at;
        return 0;
    }

    // The descriptor is closed by the SafeFile, where the close is checked.
    static int close(void*) { return 0; }
};

SafeFile::~SafeFile()
{
    abandon();
}

void SafeFile::fail(SafeFileStep step, int error)
{
    if (firstError == 0) {
        firstError = error != 0 ? error : EIO;
        firstFailedStep = step;
    }
}

bool SafeFile::open(std::string_view name, NameKind kind, FileSync syncWanted)
{
    abandon();
    firstError = 0;
    sync = syncWanted;
    destination = kind == NameKind::Dos ? creationPath(name) : std::string(name);
    direct = false;

    // What is at the name now: its mode is kept, a folder would refuse the
    // rename, and a device or a pipe is written as it is.
    struct stat old;
    bool replacing = false;
    if (::lstat(destination.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            fail(SafeFileStep::Rename, EISDIR);
            return false;
        }
        replacing = S_ISREG(old.st_mode);
        direct = !replacing && !S_ISLNK(old.st_mode);
    }

    if (int error = injectedFailure(SafeFileStep::Create)) {
        fail(SafeFileStep::Create, error);
        return false;
    }
    if (direct) {
        fd = ::open(destination.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(destination.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    } else {
        // A hidden name beside the destination, short enough for any folder.
        temporary =
            folderOf(destination) + "/." + lastComponent(destination).substr(0, 40) + ".XXXXXX";
        // No signal comes between making the file and listing it.
        sigset_t all, previous;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous);
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        const int createError = errno;
        if (fd >= 0)
            slot = registerPending(temporary);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = createError;
    }
    if (fd < 0) {
        fail(SafeFileStep::Create, errno);
        temporary.clear();
        return false;
    }
    if (!direct) {
        // A replaced file keeps its owner where that is allowed, and its
        // permission bits; a new one gets the usual mode of a new file
        // (mkostemp made it private).
        if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) [[maybe_unused]]
            int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, replacing ? old.st_mode & 07777 : newFileMode()) != 0) {
            fail(SafeFileStep::Create, errno);
            abandon();
            return false;
        }
    }
    cookie_io_functions_t io{SafeFileIo::read, SafeFileIo::write, SafeFileIo::seek,
                             SafeFileIo::close};
    stream = ::fopencookie(this, "w+", io);
    if (!stream) {
        fail(SafeFileStep::Create, errno);
        abandon();
        return false;
    }
    return true;
}

bool SafeFile::commit()
{
    if (fd < 0) {
        fail(SafeFileStep::Close, EBADF);
        return false;
    }
    if (stream) {
        const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
        if (!flushed)
            fail(SafeFileStep::Write, errno);
        std::fclose(stream);
        stream = nullptr;
    }
    if (firstError == 0 && sync == FileSync::BeforeRename) {
        int error = injectedFailure(SafeFileStep::Sync);
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (error != 0)
            fail(SafeFileStep::Sync, error);
    }
    int closeError = injectedFailure(SafeFileStep::Close);
    if (::close(fd) != 0 && closeError == 0)
        closeError = errno;
    fd = -1;
    if (closeError != 0)
        fail(SafeFileStep::Close, closeError);
    if (firstError != 0) {
        abandon();
        return false;
    }
    if (direct)
        return true;
    int renameError = injectedFailure(SafeFileStep::Rename);
    if (renameError == 0 && ::rename(temporary.c_str(), destination.c_str()) != 0)
        renameError = errno;
    if (renameError != 0) {
        fail(SafeFileStep::Rename, renameError);
        abandon();
        return false;
    }
    releasePending(slot);
    slot = -1;
    temporary.clear();
    return true;
}

void SafeFile::abandon()
{
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    releasePending(slot);
    slot = -1;
}

bool writeWholeFile(std::string_view name, std::string_view bytes, int& error, NameKind kind,
                    FileSync sync)
{
    SafeFile file;
    if (file.open(name, kind, sync)) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file.file());
        if (file.commit())
            return true;
    }
    error = file.error();
    return false;
}

void removePendingTemporaryFiles() noexcept
{
    const pid_t self = ::getpid();
    for (PendingSlot& s : pendingSlots) {
        if (s.state.load() == Pending && s.owner == self)
            ::unlink(s.path);
    }
}

int safeFileStepCount(SafeFileStep step)
{
    return stepFaults[static_cast<int>(step)].calls;
}

void failSafeFileStep(SafeFileStep step, int occurrence, int error)
{
    StepFaults& s = stepFaults[static_cast<int>(step)];
    s.failAt = s.calls + occurrence;
    s.error = error;
}

void resetSafeFileFaults()
{
    stepFaults = {};
}

} // namespace dos
