/*
 * Holds the word tables of the world-file language and the functions behind SQRT, SIN and COS. A
 * lookup returns a word's position, and that position picks the entry of a parallel table, as
 * functionNames pairs with functionHandlers. Moving a word therefore means moving its handler as
 * well.
 */
#include "compiler/keywords.h"

#include <cmath>

#include "compiler/compiler_error.h"

// BOUNDINGSPHERE has to stay at index 10 and BOUNDINGBOX at 13, the values keywords.h gives their
// constants.
const char* const primitiveKeywords[PRIMITIVE_KEYWORD_COUNT + 1] = {
    "LIGHT",
    "SPHERE",
    "ELLIPSOID",
    "POLYGON",
    "CYLINDER",
    "CLOSEDCYLINDER",
    "CONE",
    "PLANE",
    "DISK",
    "CLOSEDCONE",
    "BOUNDINGSPHERE",
    "BOUNDINGCYLINDER",
    "BOUNDINGELLIPSOID",
    "BOUNDINGBOX",
    "TORUS",
    "BOX",
    "AMBIENT",
    nullptr,
};

const char* const modifierKeywords[MODIFIER_KEYWORD_COUNT + 1] = {
    "MOVE",      "ROTATEX",      "ROTATEY",      "ROTATEZ",        "SCALE",      "FLIPX",
    "FLIPY",     "FLIPZ",        "COLOUR",       "SPECULARITY",    "ATTRIBUTES", "REFERENCE",
    "REFRINDEX", "SOLIDTEXTURE", "TRANSPARENCY", "SPECBRIGHTNESS", "METALLIC",   nullptr,
};

const char* const functionNames[FUNCTION_NAME_COUNT + 1] = {"SQRT", "SIN", "COS", nullptr};

const FunctionHandler functionHandlers[FUNCTION_NAME_COUNT] = {evalSqrt, evalSin, evalCos};

int16_t evalSqrt(double x, double* out)
{
    if (x < 0)
        return static_cast<int16_t>(fail("Square Root of negative number."));
    *out = std::sqrt(x);
    return 0;
}

// The angle is in radians, as std::sin takes it.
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

static int16_t findIn(const char* const* table, std::string& word)
{
    // The word stays upper-cased even when nothing matches, so a caller that still needs its
    // spelling passes a copy.
    upperCase(word);
    for (int16_t i = 0; table[i]; ++i) {
        if (word == table[i])
            return i;
    }
    return -1;
}

int16_t findPrimitiveKeyword(std::string& word)
{
    return findIn(primitiveKeywords, word);
}
int16_t findModifierKeyword(std::string& word)
{
    return findIn(modifierKeywords, word);
}
int16_t findFunctionName(std::string& word)
{
    return findIn(functionNames, word);
}
