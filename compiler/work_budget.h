#pragma once
// The amount of work one pre-compile pass may do. Loops of 1000 passes nest
// and definitions expand into each other, so a short world file can ask for
// more statements than any machine finishes; the pass stops with a message
// once its budget is spent. One unit is about one statement or one symbol
// evaluation, plus one for every 64 characters of text it reads.

#include <cstddef>
#include <cstdint>

constexpr uint64_t DEFAULT_WORK_BUDGET = 20'000'000;

// The budget each pre-compile pass starts with (lowered by tests).
extern uint64_t precompileWorkBudget;

// Starts a new budget of `units` (a pass calls it with the default).
void resetWorkBudget(uint64_t units = DEFAULT_WORK_BUDGET);

// Spends 1 + textLength / 64 units; false once the budget is spent.
bool spendWork(size_t textLength = 0);

// The message of a spent budget.
extern const char* const WORK_BUDGET_MESSAGE;
