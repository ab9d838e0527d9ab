#pragma once
// PLEXOR: the fractal program's RAW triangle file to a world file. Each
// record of twelve numbers (colour red, green, blue, then three vertices)
// becomes one POLYGON statement with its COLOUR modifier.

#include <cstdio>
#include <string>
#include <string_view>

namespace converters {

// The entry point: arguments source and destination. Returns the exit status:
// 0 when the world file was written, 1 on any failure.
int convertRawToWorld(int argc, char** argv);

// A RAW file read as DOS text (every CR dropped, a Ctrl-Z ending the file),
// one character at a time, counting lines for the messages.
class RawInput {
public:
    explicit RawInput(std::FILE* file) : file(file) {}
    int peek();
    int get();
    bool atEnd() { return peek() == EOF; }
    bool readFailed() const { return std::ferror(file) != 0; }
    int lineNumber() const { return line; }

private:
    static constexpr int NOTHING_PEEKED = -2;
    std::FILE* file;
    int peeked = NOTHING_PEEKED;
    bool ended = false;
    int line = 1;
};

// Discards the blanks, tabs and line feeds at the read position.
void skipRawWhitespace(RawInput& in);

// The characters up to the next blank, tab, line end or the end of the file.
std::string readRawToken(RawInput& in);

// True when the token is a decimal number: an optional sign, digits with at
// most one decimal point (at least one digit), and an optional exponent.
bool isRawNumber(std::string_view token);

// The token with its sign turned: "-" dropped, "+" made "-", "-" put in front
// of an unsigned token. Copied as text, never converted.
std::string negateRawToken(std::string_view token);

// The source name with ".RAY" added, or the destination with ".WLD", when the
// last component of the name has no extension.
std::string withDefaultExtension(std::string_view name, std::string_view ext);

// The title of the world file's comment line: the destination's last
// component, cut at its first '.', in upper case, without control characters.
std::string worldTitle(std::string_view destination);

} // namespace converters
