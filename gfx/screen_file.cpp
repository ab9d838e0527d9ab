// The screen file: an area of up to 255 x 255 pixels from the top-left
// corner, moved in blocks of 100 rows through the clip rectangle.

#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "platform/core/dos_file.h"
#include "platform/core/safe_file.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int BLOCK_ROWS = 100;
constexpr int LARGEST_SIDE = 255;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int16_t s16(int v)
{
    return static_cast<int16_t>(v);
}

} // namespace

int16_t saveScreenFile(int16_t width, int16_t height, const char* path)
{
    // The header keeps each side in one byte, and only the screen can be read.
    if (width < 0 || height < 0 || width > LARGEST_SIDE || height > LARGEST_SIDE ||
        width > screenWidth || height > screenHeight)
        return 6;
    // The file takes the place of an earlier one only when it is whole.
    dos::SafeFile file;
    if (!file.open(path))
        return 1;
    if (std::fputc(width, file.file()) == EOF || std::fputc(height, file.file()) == EOF)
        return 6;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(width) * BLOCK_ROWS + 1]);
    if (!buffer)
        return 6;
    for (int top = 0; top < height; top += BLOCK_ROWS) {
        int rows = std::min(BLOCK_ROWS, height - top);
        setClipRect(0, s16(top), width, s16(top + rows));
        getImage(buffer.get());
        size_t bytes = size_t(width) * rows;
        if (std::fwrite(buffer.get(), 1, bytes, file.file()) != bytes)
            return 6;
    }
    return file.commit() ? 0 : 6;
}

int16_t loadScreenFile(int16_t& width, int16_t& height, const char* path)
{
    File file(dos::openFile(path, "rb"));
    if (!file)
        return 1;
    int w = std::fgetc(file.get());
    int h = std::fgetc(file.get());
    if (w == EOF || h == EOF)
        return 3;
    width = s16(w);
    height = s16(h);
    // A picture larger than the screen cannot be put back as it was.
    if (w > screenWidth || h > screenHeight)
        return 3;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(w) * BLOCK_ROWS + 1]);
    if (!buffer)
        return 3;
    for (int top = 0; top < h; top += BLOCK_ROWS) {
        int rows = std::min(BLOCK_ROWS, h - top);
        size_t bytes = size_t(w) * rows;
        if (std::fread(buffer.get(), 1, bytes, file.get()) != bytes)
            return 3;
        setClipRect(0, s16(top), s16(w), s16(top + rows));
        putImage(buffer.get());
    }
    return 0;
}
