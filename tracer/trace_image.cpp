/*
 * Turns colour values into 16-bit samples and moves rows of them between memory and a picture
 * file, byte by byte so that the host's byte order plays no part. writeTraceImage opens the file,
 * writes the header, lets the callback write or read back rows, and commits last. Failures in row
 * transfers and seeks gather in one flag that is never cleared, so a single check after the
 * callback covers them.
 */
#include "tracer/trace_image.h"

#include <algorithm>

#include "platform/core/safe_file.h"
#include "scene/fixed_point.h"

uint16_t toSample(double v)
{
    // Clamped while still 32 bits wide, before the narrowing cast: 0.5 gives 2048, 20.0 gives
    // 81920 and is stored as 65535, -0.1 gives -409 and is stored as 0.
    return static_cast<uint16_t>(std::clamp<int32_t>(truncate32(v * PIXEL_SCALE), 0, 65535));
}

int64_t traceRowOffset(int width, int64_t row)
{
    // The 64-bit factor comes first, so the whole product is 64-bit. Width 320, row 2: 4 + 6 * 320
    // * 2 = 3844.
    return TRACE_IMAGE_HEADER_BYTES + int64_t{TRACE_PIXEL_BYTES} * width * row;
}

bool TraceImageFile::writeHeader(int16_t width, int16_t height)
{
    const auto w = static_cast<uint16_t>(width);
    const auto h = static_cast<uint16_t>(height);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(w & 0xff), static_cast<unsigned char>(w >> 8),
        static_cast<unsigned char>(h & 0xff), static_cast<unsigned char>(h >> 8)};
    // Two words, two writes: either failing means no header.
    const bool ok = std::fwrite(bytes, 2, 1, file) == 1 && std::fwrite(bytes + 2, 2, 1, file) == 1;
    return ok;
}

void TraceImageFile::writeRow(const RowBuffer& row)
{
    std::vector<unsigned char> bytes(row.size() * 2);
    for (size_t i = 0; i < row.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(row[i] & 0xff);
        bytes[2 * i + 1] = static_cast<unsigned char>(row[i] >> 8);
    }
    // An empty row is skipped, since fwrite returns 0 for a zero size and that would count as a
    // failure.
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file) != 1)
        failedIo = true;
    // A later seek makes a pending write visible to the next read.
    if (std::fflush(file) != 0)
        failedIo = true;
}

void TraceImageFile::writeRowAt(int width, int64_t row, const RowBuffer& samples)
{
    if (!seekTo(traceRowOffset(width, row)))
        return;
    writeRow(samples);
}

void TraceImageFile::readRowAt(int width, int64_t row, RowBuffer& samples)
{
    // Cleared before the seek, so a failed seek also leaves zeros and not the buffer's earlier
    // row. The caller's buffer size sets how much is read.
    std::fill(samples.begin(), samples.end(), uint16_t{0});
    if (!seekTo(traceRowOffset(width, row)))
        return;
    std::vector<unsigned char> bytes(samples.size() * 2, 0);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    if (got != bytes.size())
        failedIo = true;
    // Whole samples that were read; the rest stays 0.
    for (size_t i = 0; i < got / 2; ++i)
        samples[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

bool TraceImageFile::seekTo(int64_t offset)
{
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        failedIo = true;
        return false;
    }
    return true;
}

bool writeTraceImage(const std::string& name, int16_t width, int16_t height,
                     const std::function<void(TraceImageFile&)>& render)
{
    dos::SafeFile picture;
    if (!picture.open(name))
        return false;
    // Only borrows the handle, so picture must outlive it.
    TraceImageFile file(picture.file());
    if (!file.writeHeader(width, height))
        return false;
    render(file);
    // A row that failed, also one read back, means the picture is not whole.
    if (file.failed())
        return false;
    return picture.commit();
}
