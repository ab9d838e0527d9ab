#pragma once
// A picture file in memory of the host: an anonymous temporary file that
// goes with it, its bytes read back at any time.

#include <cstdio>
#include <string>

class TempPicture {
public:
    TempPicture() : file(std::tmpfile()) {}
    // A file holding `bytes`, positioned at its start.
    explicit TempPicture(const std::string& bytes) : TempPicture()
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~TempPicture()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    TempPicture(const TempPicture&) = delete;
    TempPicture& operator=(const TempPicture&) = delete;

    // Everything written so far; the position is kept.
    std::string bytes()
    {
        std::fflush(file);
        const long here = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        std::string out(static_cast<size_t>(std::ftell(file)), '\0');
        std::fseek(file, 0, SEEK_SET);
        out.resize(std::fread(out.data(), 1, out.size(), file));
        std::fseek(file, here, SEEK_SET);
        return out;
    }

    std::FILE* file;
};
