#pragma once
// The pseudo-random generator of the run-time library: one 32-bit state for
// the whole program, 1 at start-up, advanced as state * 22695477 + 1 modulo
// 2^32; each draw returns bits 16-30 of the new state (0..32767).

#include <cstdint>

namespace runtime {

constexpr int RAND_LIMIT = 0x7fff;

void seedRandom(uint32_t seed);
int nextRandom();
uint32_t randomState();

} // namespace runtime
