#pragma once
// The pre-compile pass: reads the world file and the files it includes,
// expands definitions, FOR loops, variables, expressions and RANDOM, and
// writes the statement file "world~~~.tmp", one plain statement a line,
// with "{" and "}" lines around the statements of each definition call.
// It stops at the first error and shows it in the error box with the file
// name and line number.

#include <cstdint>
#include <string>

#include "compiler/language.h"

constexpr int MAX_FOR_ITERATIONS = 1000;
// Definition calls, FOR loops and include files nested in each other.
constexpr int MAX_NESTING_DEPTH = 100;
// The largest statement file a pass may write.
constexpr size_t MAX_STATEMENT_TEXT = 256u << 20;

// Pass state, set as the pass goes.
extern int16_t inModifierClause;
extern int16_t forDepth;
extern int16_t errorReported;

// The whole pass; 0 on success, -1 after an error box was shown.
int precompileWorldFile(const char* worldFile);

// The pass without the statement file: the statement text of `worldFile`
// into `out`. The symbol list is freed at the end.
int precompileToText(const char* worldFile, std::string& out);

int precompileFile(const char* path, std::string& out, Define** list);
int precompileStatement(std::string& word, TextStream& file, std::string& out, Define** list);
int precompileCommand(Define** list, std::string& word, TextStream& stream, std::string& out);
int precompileBodyFor(Define** list, TextStream& forLine, TextStream& body, std::string& out);
