#pragma once
// The two keyword tables of the world-file language and the function table
// of its expressions. Each table is closed by a null entry; a lookup
// upper-cases the word in place and returns its index or -1.

#include <cstdint>
#include <string>

constexpr int PRIMITIVE_KEYWORD_COUNT = 17;
constexpr int MODIFIER_KEYWORD_COUNT = 17;
constexpr int FUNCTION_NAME_COUNT = 3;

// Indices of the keywords the passes treat specially.
constexpr int KEYWORD_BOUNDINGSPHERE = 10;
constexpr int KEYWORD_BOUNDINGBOX = 13;

extern const char* const primitiveKeywords[PRIMITIVE_KEYWORD_COUNT + 1];
extern const char* const modifierKeywords[MODIFIER_KEYWORD_COUNT + 1];
extern const char* const functionNames[FUNCTION_NAME_COUNT + 1];

using FunctionHandler = int16_t (*)(double x, double* out);
extern const FunctionHandler functionHandlers[FUNCTION_NAME_COUNT];

int16_t evalSqrt(double x, double* out);
int16_t evalSin(double x, double* out);
int16_t evalCos(double x, double* out);

// Upper-cases ASCII letters in place.
void upperCase(std::string& text);

int16_t findPrimitiveKeyword(std::string& word);
int16_t findModifierKeyword(std::string& word);
int16_t findFunctionName(std::string& word);
