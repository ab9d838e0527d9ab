#pragma once
// The compile pass: reads the statement file, runs the keyword handler of
// each statement, groups the objects into the Bound tree, then normalises
// the scene to unit size and builds the preview mesh at `coarseness`. Returns
// 0, or -1 with errorMessage set (the Compile command shows it).

#include <cstdint>
#include <string>

// At most this many numbers in one statement line.
constexpr int MAX_SYMBOL_ARGUMENTS = 39;
// Groups nested in each other, the root included.
constexpr int MAX_GROUP_LEVELS = 30;

int compileWorldFile(int16_t coarseness);

// The pass over statement text already read (the statement file's contents).
int compileStatements(const std::string& statements, int16_t coarseness);
