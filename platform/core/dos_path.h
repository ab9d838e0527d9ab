#pragma once
// The parts of a file name: its folder, its last part and its extension. DOS
// names take '\' and '/' alike as separators; host paths (what the file
// system hands back) only '/', as a Linux name may hold a '\'.

#include <string>
#include <string_view>

namespace dos {

enum class PathStyle {
    Dos,  // '\' and '/' separate
    Host, // only '/' separates
};

// Everything up to and including the last separator, "" when there is none:
// "A\\B\\PIC.BIN" -> "A\\B\\".
std::string folderOf(std::string_view name, PathStyle style = PathStyle::Dos);

// Everything after the last separator, the whole name when there is none:
// "A\\B\\PIC.BIN" -> "PIC.BIN".
std::string lastPart(std::string_view name, PathStyle style = PathStyle::Dos);

// The base name without folders and without its extension, a drive letter
// also dropped: "C:\\A.B\\PIC.BIN" -> "PIC".
std::string baseName(std::string_view name);

// `name` with the extension of its last part replaced by `ext` (".GIF"), or
// added when it has none. The extension starts at the last '.', and a name
// that starts with its only '.' has none.
std::string replaceExtension(std::string_view name, std::string_view ext);

// True when the last part of `name` has an extension (as above).
bool hasExtension(std::string_view name);

// The name of a file a program writes from the file `name`: `name` cut at the
// first '.' of its last part, with `ext` in its place ("A.B.BIN" -> "A.GIF").
std::string outputName(std::string_view name, std::string_view ext);

} // namespace dos
