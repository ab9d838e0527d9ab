#pragma once
// Writing a file so that a failure never destroys the one already there.
// The new contents go into a unique temporary file in the destination's
// folder; only after every write, the flush and the close have succeeded
// (and, for a document, the sync) is it renamed over the name. Any failure
// removes the temporary file and leaves the earlier file, or no file, as it
// was. The rename replaces a symbolic link at the name, never its target; a
// replaced file keeps its permission bits, a new one gets the usual mode of a
// new file. A name that is a device or a pipe is written directly, as it
// always was; a folder is refused.

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

namespace dos {

// Whether the contents reach the disk before the rename.
enum class FileSync { No, BeforeRename };

// How the destination is named.
enum class NameKind {
    Dos,  // a DOS name, looked up through the DOS name services
    Host, // a host path, used as it stands
};

// The steps of a safe write; tests count them and make them fail.
enum class SafeFileStep {
    Create, // making the temporary file
    Write,  // one block of up to 8 KB reaching the file
    Sync,
    Close,
    Rename,
};

class SafeFile {
public:
    SafeFile() = default;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Abandons the file unless it was committed.
    ~SafeFile();

    // Makes the temporary file for `name`. False with error() set when it
    // cannot; nothing on disk has changed then.
    bool open(std::string_view name, NameKind kind = NameKind::Dos, FileSync sync = FileSync::No);

    // The temporary file, open for reading and writing ("w+b"), every block
    // written to disk checked; null before open() and after commit().
    std::FILE* file() const { return stream; }

    // Flushes, syncs when asked, closes and renames the file over the name.
    // False with error() set when any of it, or an earlier write, failed;
    // the temporary file is removed then.
    bool commit();

    // Closes and removes the temporary file.
    void abandon();

    // The errno of the first failure, 0 when there was none, and the step
    // that failed. A folder at the name is found by open() and reported as
    // a failed rename, which it would be.
    int error() const { return firstError; }
    SafeFileStep failedStep() const { return firstFailedStep; }

    // The host path of the destination.
    const std::string& path() const { return destination; }

private:
    void fail(SafeFileStep step, int error);

    std::FILE* stream = nullptr;
    int fd = -1;
    int slot = -1;
    bool direct = false;
    FileSync sync = FileSync::No;
    int firstError = 0;
    SafeFileStep firstFailedStep = SafeFileStep::Create;
    std::string destination;
    std::string temporary;
    friend struct SafeFileIo;
};

// Writes `bytes` as the whole new contents of `name`. False with `error` set
// to the errno of the failure.
bool writeWholeFile(std::string_view name, std::string_view bytes, int& error,
                    NameKind kind = NameKind::Dos, FileSync sync = FileSync::No);

// Removes every temporary file that a SafeFile of this process still has
// open. Only unlink(2) is called, so a signal handler may call this before
// the process ends.
void removePendingTemporaryFiles() noexcept;

// Test support: every step is counted, and each can be made to fail.

// Calls of `step` since the last resetSafeFileFaults().
int safeFileStepCount(SafeFileStep step);

// The `occurrence`-th call of `step` from now (1 is the next one) fails with
// `error`, once.
void failSafeFileStep(SafeFileStep step, int occurrence, int error = ENOSPC);

// Clears the counters and the planned failures.
void resetSafeFileFaults();

} // namespace dos
