#pragma once
// A scratch picture file for the TraceImage tests, and pictures built byte
// by byte, independently of the code under test.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

// An anonymous temporary file, closed at the end.
class ScratchPicture {
public:
    ScratchPicture() : file(std::tmpfile()) {}
    explicit ScratchPicture(const std::string& bytes) : ScratchPicture()
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~ScratchPicture()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    ScratchPicture(const ScratchPicture&) = delete;
    ScratchPicture& operator=(const ScratchPicture&) = delete;

    // Everything written so far; the position is kept.
    std::string bytes()
    {
        std::fflush(file);
        const long here = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        std::string out(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        out.resize(std::fread(out.data(), 1, out.size(), file));
        std::fseek(file, here, SEEK_SET);
        return out;
    }

    std::FILE* file;
};

// A 16-bit little-endian word.
inline std::string word(unsigned value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// The words one after another: a header, samples, or both.
inline std::string words(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (unsigned v : values)
        bytes += word(v);
    return bytes;
}
