/*
 * Pins the runtime's linear congruential generator to exact draws and states, and shows that
 * seeding again repeats the sequence.
 */
#include "platform/core/runtime_random.h"

#include <gtest/gtest.h>

TEST(RuntimeRandom, FirstDrawsFromStateOne)
{
    runtime::seedRandom(1);
    // 1 * 22695477 + 1 = 22695478; bits 16-30 give 346.
    EXPECT_EQ(runtime::nextRandom(), 346);
    EXPECT_EQ(runtime::randomState(), 22695478u);
    // The state wraps modulo 2^32.
    EXPECT_EQ(runtime::nextRandom(),
              static_cast<int>(((22695478u * 22695477u + 1u) >> 16) & 0x7fff));
}

TEST(RuntimeRandom, SeedZeroRepeats)
{
    // Zero is an ordinary seed: the added 1 moves the state to 1 on the first draw.
    runtime::seedRandom(0);
    int a = runtime::nextRandom();
    int b = runtime::nextRandom();
    runtime::seedRandom(0);
    EXPECT_EQ(runtime::nextRandom(), a);
    EXPECT_EQ(runtime::nextRandom(), b);
}
