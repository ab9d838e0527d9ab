#include "converters/raw_to_world.h"

#include "converters/output_file.h"
#include "platform/core/dos_file.h"

#include <array>
#include <cctype>

namespace converters {
namespace {

constexpr std::string_view BANNER = "PLEXOR Fractint raw ray-trace to World-file converter.\n";
constexpr std::string_view USAGE = "Usage:-\n\tPLEXOR source destination";
constexpr int RECORD_TOKENS = 12;
constexpr size_t SHOWN_TOKEN_LENGTH = 40;

// A CR needs no test here because RawInput drops it. EOF is not a blank, which is what ends
// skipRawWhitespace at the end of the input.
bool isRawBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// A token as it may be shown on the console: control characters replaced and
// a long token shortened, since it comes from the input file.
std::string shownToken(std::string_view token)
{
    std::string shown;
    for (char c : token.substr(0, SHOWN_TOKEN_LENGTH)) {
        unsigned char u = static_cast<unsigned char>(c);
        shown.push_back(u < 0x20 || u == 0x7f ? '?' : c);
    }
    // A token of exactly 40 characters is shown whole; one of 41 loses its last character and
    // gains the dots.
    if (token.size() > SHOWN_TOKEN_LENGTH)
        shown += "...";
    return shown;
}

std::string lineMessage(std::string_view prefix, int line, std::string_view rest)
{
    return std::string(prefix) + " line " + std::to_string(line) + std::string(rest);
}

// The two lines of one triangle. The second vertex is written first, which
// reverses the vertex order and so keeps the facing once z is mirrored.
std::string triangleStatement(const std::array<std::string, RECORD_TOKENS>& t)
{
    std::string text = "POLYGON ";
    // `first` is the index of a vertex's x. Tokens 0 to 2 are the colour, so the vertices start at
    // 3, 6 and 9; vertex(6) writes t[6], t[7] and the negated t[8].
    auto vertex = [&](int first) {
        text += t[first] + "," + t[first + 1] + "," + negateRawToken(t[first + 2]);
    };
    vertex(6);
    text += ",";
    vertex(3);
    text += ",";
    vertex(9);
    text += "\n\t[COLOUR " + t[0] + "," + t[1] + "," + t[2] + " ]\n";
    return text;
}

enum class Stop {
    EndOfInput, // the input ended between records
    NotANumber, // a record's first token is no number: the data ends there
    BadRecord,  // a later token of a record is no number
    CutShort,   // the input ended inside a record
};

// The token is set only for NotANumber and BadRecord. For CutShort the line is the one where the
// record began.
struct ConversionEnd {
    Stop stop = Stop::EndOfInput;
    int line = 0;
    std::string token;
};

// Converts the records after the header, writing each triangle as it is read.
ConversionEnd convertRecords(RawInput& in, OutputFile& out)
{
    // The header line is skipped whole, whatever its length.
    for (int c = in.get(); c != EOF && c != '\n'; c = in.get()) {
    }
    std::array<std::string, RECORD_TOKENS> tokens;
    for (;;) {
        // Blanks are skipped before the test for the end, so empty lines after the last triangle
        // count as an end between records, not as a record cut short.
        skipRawWhitespace(in);
        if (in.atEnd())
            return {Stop::EndOfInput, 0, {}};
        int recordLine = in.lineNumber();
        for (int k = 0; k < RECORD_TOKENS; ++k) {
            if (k > 0) {
                skipRawWhitespace(in);
                if (in.atEnd())
                    return {Stop::CutShort, recordLine, {}};
            }
            // A record may spread over several lines, so a bad token is reported with its own
            // line, not the record's first.
            int line = in.lineNumber();
            tokens[k] = readRawToken(in);
            if (!isRawNumber(tokens[k]))
                return {k == 0 ? Stop::NotANumber : Stop::BadRecord, line, tokens[k]};
        }
        // Reached only when all twelve tokens passed, so a partial record never gets into the
        // output.
        out.writeText(triangleStatement(tokens));
    }
}

// The messages start with a line feed because "Converting..." leaves its line open. A normal end
// gives an empty text.
std::string stopMessage(const ConversionEnd& end)
{
    std::string token = "\"" + shownToken(end.token) + "\"";
    switch (end.stop) {
    case Stop::EndOfInput:
        return "";
    case Stop::NotANumber:
        return lineMessage("\nStopped at", end.line, ": " + token + " is not a number.");
    case Stop::BadRecord:
        return lineMessage("\nError in", end.line,
                           ": " + token +
                               " is not a number. The record is dropped and the conversion "
                               "stopped.");
    case Stop::CutShort:
        return lineMessage("\nWarning: the record in", end.line,
                           " is cut short by the end of the file and is dropped.");
    }
    return "";
}

} // namespace

// Looks at the next character without consuming it. Once EOF or Ctrl-Z is met, `ended` keeps the
// file from being read again. A CR vanishes wherever it stands, so "1", CR, "2" reads as the token
// "12".
int RawInput::peek()
{
    if (peeked != NOTHING_PEEKED)
        return peeked;
    peeked = EOF;
    while (!ended) {
        int c = std::getc(file);
        if (c == '\r')
            continue;
        if (c == EOF || c == 0x1a) {
            ended = true;
            break;
        }
        peeked = c;
        break;
    }
    return peeked;
}

int RawInput::get()
{
    int c = peek();
    // EOF stays stored, so further calls at the end keep returning it.
    if (c != EOF)
        peeked = NOTHING_PEEKED;
    // Lines are counted when the line feed is consumed, not when it is peeked, so lineNumber()
    // still gives a token's own line after the token was read.
    if (c == '\n')
        ++line;
    return c;
}

void skipRawWhitespace(RawInput& in)
{
    while (isRawBlank(in.peek()))
        in.get();
}

std::string readRawToken(RawInput& in)
{
    std::string token;
    for (int c = in.peek(); c != EOF && !isRawBlank(c); c = in.peek())
        token.push_back(static_cast<char>(in.get()));
    return token;
}

// Consumes the token part by part and accepts it only if nothing is left over. "-1.5e3", "5." and
// ".5" pass; "." has no digit, "1e" has no exponent digits, and "1.2.3" stops at its second point.
bool isRawNumber(std::string_view token)
{
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])))
            ++i;
        return i - start;
    };
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    size_t mantissaDigits = digits();
    if (i < token.size() && token[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

// "-0.5" becomes "0.5", "+2" becomes "-2" and "0" becomes "-0". The token must already have passed
// isRawNumber; an empty one would give a lone "-".
std::string negateRawToken(std::string_view token)
{
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
        std::string rest(token.substr(1));
        return token[0] == '-' ? rest : "-" + rest;
    }
    return "-" + std::string(token);
}

std::string withDefaultExtension(std::string_view name, std::string_view ext)
{
    if (dos::hasExtension(name))
        return std::string(name);
    return std::string(name) + std::string(ext);
}

std::string worldTitle(std::string_view destination)
{
    std::string last = dos::lastPart(destination);
    last = last.substr(0, last.find('.'));
    std::string title;
    for (char c : last) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            continue;
        title.push_back(u < 0x80 ? static_cast<char>(std::toupper(u)) : c);
    }
    return title;
}

int convertRawToWorld(int argc, char** argv)
{
    writeConsole(BANNER);
    if (argc != 3) {
        writeConsole(USAGE);
        return 1;
    }
    std::string source = withDefaultExtension(argv[1], ".RAY");
    std::string destination = withDefaultExtension(argv[2], ".WLD");

    std::FILE* input = isExistingRegularFile(source) ? dos::openFile(source, "rb") : nullptr;
    if (!input) {
        writeConsole("Error opening " + source);
        return 1;
    }
    // Tested before the output is opened, with the extensions already added, so the names compared
    // are the ones really used.
    if (wouldOverwrite(source, destination)) {
        std::fclose(input);
        writeConsole("Error opening " + destination + " (it is the source file)");
        return 1;
    }
    OutputFile out;
    if (!out.open(destination)) {
        std::fclose(input);
        writeConsole("Error opening " + destination);
        return 1;
    }
    writeConsole("Converting...");
    out.writeText("REM Fractint 3D transform " + worldTitle(destination) + "\n\n");

    RawInput in(input);
    ConversionEnd end = convertRecords(in, out);
    // Must be asked before fclose. RawInput treats a read error like the end of the file, so this
    // is the only sign of it.
    bool readFailed = in.readFailed();
    std::fclose(input);
    // The file ends with an empty line. A closing "}" line here would match
    // no "{" and make the world file fail to compile.
    out.writeText("\n");
    bool written = out.close();

    writeConsole(stopMessage(end));
    if (readFailed) {
        writeConsole("\nError reading " + source);
        return 1;
    }
    if (!written) {
        writeConsole("\nError writing " + destination);
        return 1;
    }
    // The other early stops, a first token that is no number and a record cut short, still count
    // as success.
    if (end.stop == Stop::BadRecord)
        return 1;
    writeConsole("\nFinished.");
    return 0;
}

} // namespace converters
