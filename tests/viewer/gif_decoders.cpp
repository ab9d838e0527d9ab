/*
 * Turns GIF files on disk into DecodedGif records through two independent decoders and compares
 * them with the picture that was written. The giflib route decodes in process; the PIL route runs
 * a Python script once for a batch and reads back the .pil file expected beside each input. Both
 * report failure in the error string, which expectDecodesTo checks before it looks at any other
 * field.
 */
#include "gif_decoders.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <iterator>

DecodedGif decodeWithGiflib(const std::string& path)
{
    DecodedGif result;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        result.error = std::string("open: ") + GifErrorString(error);
        return result;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        result.error = std::string("slurp: ") + GifErrorString(gif->Error);
    } else if (gif->ImageCount != 1) {
        result.error = "image count " + std::to_string(gif->ImageCount);
    } else {
        const SavedImage& image = gif->SavedImages[0];
        result.width = image.ImageDesc.Width;
        result.height = image.ImageDesc.Height;
        // Only the global colour table is read; without one the palette stays empty and
        // expectDecodesTo stops at its size check.
        if (gif->SColorMap) {
            for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
                const GifColorType& c = gif->SColorMap->Colors[i];
                result.palette.insert(result.palette.end(), {c.Red, c.Green, c.Blue});
            }
        }
        size_t count = size_t(result.width) * size_t(result.height);
        result.indices.assign(image.RasterBits, image.RasterBits + count);
    }
    // Closing frees the raster and colour map, so both are copied out before this point, and every
    // branch above has to reach it.
    DGifCloseFile(gif, &error);
    return result;
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterator skips no whitespace, and a file that cannot be opened gives an
    // empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<DecodedGif> decodeWithPil(const std::vector<std::string>& paths)
{
    std::vector<DecodedGif> results(paths.size());
    std::string command = "/usr/bin/python3 " LUMO_SOURCE_DIR "/tests/viewer/pil_decode.py";
    for (const std::string& path : paths) {
        // Removes output left by an earlier run, which would otherwise be taken for this run's
        // result.
        std::remove((path + ".pil").c_str());
        command += " '" + path + "'";
    }
    int status = std::system(command.c_str());
    for (size_t i = 0; i < paths.size(); ++i) {
        DecodedGif& result = results[i];
        std::vector<uint8_t> bytes = readBytes(paths[i] + ".pil");
        // The status covers the whole batch, so one nonzero exit marks every file as failed.
        if (status != 0 || bytes.size() < 12) {
            result.error = "PIL could not decode (status " + std::to_string(status) + ")";
            continue;
        }
        // Three 32-bit values: width, height and palette size in bytes. A 640 x 480 picture with
        // 768 palette bytes needs 12 + 768 + 307200 = 307980 bytes.
        uint32_t header[3];
        std::memcpy(header, bytes.data(), sizeof header);
        result.width = int(header[0]);
        result.height = int(header[1]);
        size_t count = size_t(result.width) * size_t(result.height);
        if (bytes.size() != 12 + header[2] + count) {
            result.error = "PIL output of the wrong size";
            continue;
        }
        result.palette.assign(bytes.begin() + 12, bytes.begin() + 12 + header[2]);
        result.indices.assign(bytes.begin() + 12 + header[2], bytes.end());
    }
    return results;
}

void expectDecodesTo(const DecodedGif& decoded, const TestPicture& picture, const char* decoder)
{
    SCOPED_TRACE(std::string(decoder) + " on " + picture.label);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, picture.width);
    EXPECT_EQ(decoded.height, picture.height);
    size_t entries = size_t(1) << picture.bits;
    // The palette may be longer than the depth needs, but not shorter; the loop below relies on
    // this.
    ASSERT_GE(decoded.palette.size(), 3 * entries);
    for (size_t i = 0; i < entries; ++i) {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(decoded.palette[3 * i + c], picture.palette[i][c]) << "entry " << i;
    }
    ASSERT_EQ(decoded.indices.size(), picture.indices.size());
    for (size_t i = 0; i < picture.indices.size(); ++i)
        ASSERT_EQ(decoded.indices[i], picture.indices[i]) << "pixel " << i;
}
