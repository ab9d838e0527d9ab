/*
 * Finds keywords and function names by upper-casing the caller's word and scanning a table from
 * the front, and computes the functions that expressions can call. Primitive and modifier lookups
 * share one scan that skips rows of the other sort, so a word of the wrong sort yields null, just
 * like an unknown one.
 */
#include "compiler/keywords.h"

#include <cmath>

#include "compiler/compiler_error.h"

namespace {

const FunctionName FUNCTION_NAMES[] = {
    {"SQRT", evalSqrt},
    {"SIN", evalSin},
    {"COS", evalCos},
};

const Keyword* findKeyword(std::string& word, bool primitive)
{
    upperCase(word);
    for (const Keyword& keyword : keywordTable())
        if (keyword.isPrimitive() == primitive && word == keyword.name)
            return &keyword;
    return nullptr;
}

} // namespace

// x is passed by value, so out may point at the variable x came from. On failure *out is left
// untouched.
int16_t evalSqrt(double x, double* out)
{
    if (x < 0)
        return static_cast<int16_t>(fail("Square Root of negative number."));
    *out = std::sqrt(x);
    return 0;
}

int16_t evalSin(double x, double* out)
{
    *out = std::sin(x);
    return 0;
}

int16_t evalCos(double x, double* out)
{
    *out = std::cos(x);
    return 0;
}

void upperCase(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

const Keyword* findPrimitiveKeyword(std::string& word)
{
    return findKeyword(word, true);
}

const Keyword* findModifierKeyword(std::string& word)
{
    return findKeyword(word, false);
}

const FunctionName* findFunctionName(std::string& word)
{
    upperCase(word);
    for (const FunctionName& function : FUNCTION_NAMES)
        if (word == function.name)
            return &function;
    return nullptr;
}
