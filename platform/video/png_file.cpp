// Screenshots as PNG files through libpng. A screenshot replaces an earlier
// file of its name only when it was written whole.

#include "platform/video/scan_out.h"

#include <cstring>
#include <png.h>

#include "platform/core/safe_file.h"

namespace pc {

bool writePng(const std::string& path, const Frame& frame, std::string& error)
{
    if (frame.empty()) {
        error = "no picture to write (the screen is in text mode)";
        return false;
    }
    dos::SafeFile file;
    if (!file.open(path, dos::NameKind::Host)) {
        error = "cannot create " + path + ": " + std::strerror(file.error());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null as well, so this one test covers the failure of either call.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory for the PNG writer";
        return false;
    }
    // A libpng error in the calls below jumps back to this point, where setjmp then returns
    // nonzero, so their cleanup is gathered in this branch. The jump runs no destructors: keep C++
    // objects that need one out of the stretch between here and png_destroy_write_struct.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.abandon();
        error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file.file());
    png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed, width * 3 bytes with no padding, and the cast makes the offset a size_t
    // product instead of an int one.
    for (int y = 0; y < frame.height; ++y)
        png_write_row(png, frame.rgb.data() + size_t(y) * frame.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (!file.commit()) {
        error = "cannot write " + path + ": " + std::strerror(file.error());
        return false;
    }
    return true;
}

} // namespace pc
