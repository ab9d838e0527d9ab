#include "traceimage/trace_image_file.h"

#include <algorithm>
#include <vector>

#include "platform/core/dos_file.h"
#include "platform/core/safe_file.h"

TraceImageFile::TraceImageFile(dos::SafeFile& picture) : file(picture.file()), picture(&picture) {}

void TraceImageFile::finish()
{
    if (done)
        return;
    done = true;
    if (!picture)
        return;
    // A row that failed, also one read back, means the picture is not whole:
    // the earlier picture stays.
    if (failedIo)
        picture->abandon();
    else
        inPlace = picture->commit();
    file = nullptr;
}

bool TraceImageFile::writeHeader(int16_t width, int16_t height)
{
    if (!file)
        return false;
    uint8_t bytes[TRACE_IMAGE_HEADER_BYTES];
    encodeTraceImageHeader(width, height, bytes);
    // Two words, two writes: either failing means no header.
    const bool ok = std::fwrite(bytes, 2, 1, file) == 1 && std::fwrite(bytes + 2, 2, 1, file) == 1;
    return ok;
}

void TraceImageFile::writeRow(const RowBuffer& row)
{
    // After finish() the file is gone: a late row is a failed write.
    if (!file) {
        failedIo = true;
        return;
    }
    std::vector<uint8_t> bytes(row.size() * TRACE_SAMPLE_BYTES);
    encodeSamples(row.data(), row.size(), bytes.data());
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
    std::fill(samples.begin(), samples.end(), uint16_t{0});
    if (!seekTo(traceRowOffset(width, row)))
        return;
    // Whole samples that were read; the rest stays 0.
    if (readSamples(file, samples.data(), samples.size()) != samples.size())
        failedIo = true;
}

bool TraceImageFile::seekTo(int64_t offset)
{
    if (!file || !dos::seekFile(file, offset)) {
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
    TraceImageFile file(picture);
    if (!file.writeHeader(width, height))
        return false;
    render(file);
    file.finish();
    return file.committed();
}
