/*
 * Cuts names into folder, last part and extension purely as text, without touching the file
 * system. Each function first finds where the last part starts, so that a dot in a folder name is
 * never taken for an extension.
 */
#include "platform/core/dos_path.h"

namespace dos {
namespace {

// Where the last part of `name` starts.
size_t lastPartStart(std::string_view name, PathStyle style)
{
    const size_t cut = name.find_last_of(style == PathStyle::Dos ? "/\\" : "/");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

// Where the extension of the last part starts, or npos.
size_t extensionStart(std::string_view name)
{
    const size_t start = lastPartStart(name, PathStyle::Dos);
    const size_t dot = name.find_last_of('.');
    // The dot must lie beyond the first character of the last part: ".CFG" has no extension, nor
    // has "A.B\PIC", whose dot at 1 is before the start at 4.
    return dot != std::string_view::npos && dot > start ? dot : std::string_view::npos;
}

} // namespace

std::string folderOf(std::string_view name, PathStyle style)
{
    return std::string(name.substr(0, lastPartStart(name, style)));
}

std::string lastPart(std::string_view name, PathStyle style)
{
    return std::string(name.substr(lastPartStart(name, style)));
}

std::string baseName(std::string_view name)
{
    const size_t start = lastPartStart(name, PathStyle::Dos);
    std::string_view last = name.substr(start);
    const size_t colon = last.find(':');
    // A colon counts as a drive mark only without a separator, as in "C:PIC.BIN"; otherwise the
    // cut at the separator has already dropped the drive.
    if (start == 0 && colon != std::string_view::npos)
        last = last.substr(colon + 1);
    const size_t dot = last.find_last_of('.');
    if (dot != std::string_view::npos && dot != 0)
        last = last.substr(0, dot);
    return std::string(last);
}

bool hasExtension(std::string_view name)
{
    return extensionStart(name) != std::string_view::npos;
}

std::string replaceExtension(std::string_view name, std::string_view ext)
{
    // Without an extension the start is npos and substr keeps the whole name, so `ext`, which
    // brings its own dot, is appended.
    std::string result(name.substr(0, extensionStart(name)));
    result += ext;
    return result;
}

std::string outputName(std::string_view name, std::string_view ext)
{
    // Searching forward from the last part finds its first dot: "A.B\PIC.X.BIN" with ".GIF" gives
    // "A.B\PIC.GIF".
    const size_t dot = name.find('.', lastPartStart(name, PathStyle::Dos));
    std::string result(name.substr(0, dot));
    result += ext;
    return result;
}

} // namespace dos
