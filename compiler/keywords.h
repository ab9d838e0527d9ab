#pragma once
// The keywords of the world-file language in one table, a row per keyword
// with its name, its kind and its handler, and the function names of its
// expressions with theirs. A lookup upper-cases the word in place and
// returns the row, or null.

#include <cstdint>
#include <span>
#include <string>

// Makes the statement's objects; returns how many (0 or more) or -1 with
// errorMessage set. n numbers.
using PrimitiveHandler = int16_t (*)(int16_t n, double* numbers);
// Changes the k newest objects; returns the number of objects made (1 for
// SOLIDTEXTURE, else 0) or -1 with errorMessage set.
using ModifierHandler = int16_t (*)(int16_t k, int16_t n, double* numbers);

enum class KeywordKind : uint8_t {
    Primitive, // makes objects: a primitive or a light
    Bounding,  // makes the bounding object of the group it stands in
    Ambient,   // sets the ambient light
    Modifier,  // changes the objects of the statement or group before it
};

struct Keyword {
    const char* name;
    KeywordKind kind;
    PrimitiveHandler build; // every kind but Modifier
    ModifierHandler apply;  // Modifier only

    // The primitive keywords of the language, as the passes tell them from
    // the modifiers.
    bool isPrimitive() const { return kind != KeywordKind::Modifier; }
};

// Every keyword; defined with the handlers (keyword_handlers.cpp).
std::span<const Keyword> keywordTable();

using FunctionHandler = int16_t (*)(double x, double* out);

struct FunctionName {
    const char* name;
    FunctionHandler handler;
};

int16_t evalSqrt(double x, double* out);
int16_t evalSin(double x, double* out);
int16_t evalCos(double x, double* out);

// Upper-cases ASCII letters in place.
void upperCase(std::string& text);

// The keyword named `word`, a primitive keyword (any kind but Modifier) or a
// modifier keyword, or null.
const Keyword* findPrimitiveKeyword(std::string& word);
const Keyword* findModifierKeyword(std::string& word);
const FunctionName* findFunctionName(std::string& word);
