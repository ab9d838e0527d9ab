/*
 * Keeps one count of units, shared by all callers, that spendWork draws down.
 */
#include "compiler/work_budget.h"

const char* const WORK_BUDGET_MESSAGE = "World file expands to too many statements.";

uint64_t precompileWorkBudget = DEFAULT_WORK_BUDGET;

static uint64_t remainingUnits = DEFAULT_WORK_BUDGET;

void resetWorkBudget(uint64_t units)
{
    remainingUnits = units;
}

bool spendWork(size_t textLength)
{
    uint64_t cost = 1 + textLength / 64;
    if (cost > remainingUnits) {
        // Zeroed so that even the cheapest later call fails until a reset.
        remainingUnits = 0;
        return false;
    }
    remainingUnits -= cost;
    return true;
}
