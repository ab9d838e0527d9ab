#pragma once
// The language-support layer of the pre-compile pass: tokens read from
// character streams, the symbol list with its `Define` records, the reading
// of definitions, the evaluation of symbols to number text and the
// arithmetic expression evaluator. Everything works on text; numbers travel
// as decimal text and are converted only where a value is computed.
//
// Operations that can fail return 0 or -1 with `errorMessage` set; nothing
// here shows a message.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/text_stream.h"

// The text up to the earliest character of `delimiters`; returns that
// character, left in the stream, or the first delimiter of the list when the
// input ends first.
int readToken(std::string& out, TextStream& stream, const char* delimiters);

// Takes spaces, tabs and line feeds; returns the next character (or
// TextStream::END) without taking it.
int skipBlanks(TextStream& stream);

// Removes trailing spaces, tabs and line feeds, never below one character.
void trimRight(std::string& text);

int countChar(std::string_view text, char c);

// The read position in an expression text.
class StringCursor {
public:
    explicit StringCursor(std::string_view text) : text_(text) {}

    // Skips spaces and tabs, copies up to the next delimiter character into
    // `out`, steps past it and returns it; 0 at the end of the text.
    int nextToken(std::string& out, const char* delimiters);

    bool atEnd() const { return current_ >= text_.size(); }
    int peek() const { return atEnd() ? 0 : static_cast<unsigned char>(text_[current_]); }
    void step() { ++current_; }

private:
    std::string_view text_;
    size_t current_ = 0;
};

// After an opening bracket: the text up to the matching ')' into `out`;
// returns ')' or 0 when the text ends first.
int readBracketed(StringCursor& cursor, std::string& out);

// A symbol of the world-file language: a definition (with or without
// parameters) or a value symbol (variable, bound call argument, include
// guard). Names, bodies and values are kept upper-cased.
struct Define {
    int paramCount = 0;
    std::string name;
    // A definition's body with every parameter replaced by its key, or a
    // value symbol's value text.
    std::string body;
    // Key of parameter P of definition D: "D|P".
    std::vector<std::string> paramKeys;
    Define* next = nullptr;
    // Increases with every record made, so that a definition call can remove
    // exactly the records made since it began.
    uint64_t serial;
    // False when the stream ended before the "{" of the body.
    bool complete = true;

    // A definition read from the stream, positioned just after its name.
    Define(const std::string& name, TextStream& stream);
    // A value symbol.
    Define(const std::string& name, const std::string& value);
};

// The serial number the next record will get.
uint64_t nextDefineSerial();

// Upper-cases `name` in place; the newest record of that name or null.
Define* findDefine(Define** list, std::string& name);

int parseDefine(Define** list, TextStream& stream);
int defineSymbol(Define** list, const std::string& name, const std::string& value);
int assignVariable(Define** list, const std::string& name, const std::string& valueText);
void popDefine(Define** list);
void removeDefine(Define** list, const std::string& name);
void freeDefines(Define** list);

// The number text of a symbol or of RANDOM into `out`.
int evaluateSymbol(Define** list, const std::string& name, std::string& out);

// Appends the value of an arithmetic expression as "%.10f" and one blank.
int evaluateExpression(Define** list, const std::string& text, std::string& out);

// Limits that keep hostile input from exhausting the stack or memory.
constexpr int MAX_EVALUATION_DEPTH = 200;
constexpr size_t MAX_VALUE_TEXT = 65536;
