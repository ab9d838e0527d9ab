#pragma once
// DOS file services on a Linux file system. DOS names are case-insensitive
// and use '\' as separator; a name is looked up exactly first, then by a
// case-insensitive match of each path component. DOS text is read with every
// CR dropped and a Ctrl-Z ending the file, and written with CR LF line ends.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/dos_path.h"

namespace dos {

// The host path of an existing file or directory named by `name`, or nothing.
std::optional<std::string> findPath(std::string_view name);

// The host path to create `name` at: the existing entry when there is one,
// otherwise the folders resolved and the last component kept as written.
std::string creationPath(std::string_view name);

// `name` with '\' turned into '/'.
std::string slashes(std::string_view name);

// fopen through the DOS name lookup; modes starting with 'r' need an existing
// file, other modes create through creationPath. Null on failure.
std::FILE* openFile(std::string_view name, const char* mode);

bool isRegularFile(const std::string& hostPath);

// Opens the existing regular file `name` (a DOS name) for reading bytes
// ("rb"); null when there is none, when it is a folder, a device or a pipe,
// or when it cannot be opened. A read error later shows in ferror, never as
// the end of the file.
std::FILE* openRegularFile(std::string_view name);

// Moves `file` to byte `offset` from its start (64-bit offsets, so that a
// picture over 2 GB is reached); false when it cannot.
bool seekFile(std::FILE* file, int64_t offset);

// Where `file` stands, in bytes from its start; -1 when that is unknown.
int64_t filePosition(std::FILE* file);

// Whether two names are the same name to DOS, which ignores case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// DOS text decoding and encoding.
std::string fromDosText(std::string_view bytes);
std::string toDosText(std::string_view text);

// The line ends a text file is written back with: CR LF, as DOS text has
// them, or LF alone for a file whose lines were written that way.
enum class LineEnds { CrLf, Lf };
// The line ends of a file's bytes as its first line end shows them: LF alone
// when the first LF (before any Ctrl-Z) has no CR before it, else CR LF (also
// for bytes without a line end).
LineEnds firstLineEnd(std::string_view bytes);
// Text with "\n" line ends as the bytes of a file with `ends`.
std::string encodeText(std::string_view text, LineEnds ends);

// Whether a reader opens a file through a symbolic link.
enum class LinkRule { Follow, Refuse };

enum class ReadStatus {
    Read,
    Missing,    // nothing at the path (error says why)
    NotRegular, // a folder, a device or a pipe (error is EISDIR or EINVAL)
    CannotOpen, // a refused link is ELOOP
    ReadFailed,
};
struct FileRead {
    ReadStatus status = ReadStatus::Read;
    int error = 0; // the errno behind the status
};

// Reads the regular file at the host path `hostPath` to its end, handing
// every block read to `take` (which may throw; the file is closed then).
// A read error is reported, never taken for the end of the file.
FileRead readRegularFile(const std::string& hostPath, LinkRule links,
                         const std::function<void(std::string_view)>& take);

// Reads a whole regular file as DOS text. False with `error` set on failure.
bool readTextFile(std::string_view name, std::string& text, std::string& error);

// Reads a whole file as bytes. False with `error` set on failure.
bool readBinaryFile(std::string_view name, std::string& bytes, std::string& error);

// True when both names resolve to the same existing file.
bool sameFile(std::string_view a, std::string_view b);

} // namespace dos
