/*
 * Replays the same draws for the same seed; from state 1 the first is 346.
 */
#include "platform/core/runtime_random.h"

namespace runtime {
namespace {
uint32_t state = 1;
}

void seedRandom(uint32_t seed)
{
    state = seed;
}

int nextRandom()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

uint32_t randomState()
{
    return state;
}

} // namespace runtime
