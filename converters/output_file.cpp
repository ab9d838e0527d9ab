/*
 * Gathers write failures in one flag, so callers can write without checks and look only at the
 * result of close(), which commits the file or abandons it.
 */
#include "converters/output_file.h"

#include "platform/core/dos_file.h"

namespace converters {

bool OutputFile::open(std::string_view name)
{
    failed = !file.open(name);
    return !failed;
}

void OutputFile::write(const void* data, size_t size)
{
    // After a failed open or a short write, later writes do nothing.
    if (failed || size == 0)
        return;
    if (std::fwrite(data, 1, size, file.file()) != size)
        failed = true;
}

void OutputFile::write(std::string_view bytes)
{
    write(bytes.data(), bytes.size());
}

void OutputFile::writeText(std::string_view text)
{
    write(dos::toDosText(text));
}

bool OutputFile::close()
{
    if (!file.file())
        return false;
    if (failed) {
        file.abandon();
        return false;
    }
    return file.commit();
}

void writeConsole(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Progress text has no line feed, so a line-buffered console could hold it back.
    std::fflush(stdout);
}

bool isExistingRegularFile(std::string_view name)
{
    auto path = dos::findPath(name);
    return path && dos::isRegularFile(*path);
}

bool wouldOverwrite(std::string_view input, std::string_view output)
{
    return dos::sameFile(input, output);
}

} // namespace converters
