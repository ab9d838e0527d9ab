// The tracer's samples of the picture file: truncated and pinned to 16 bits.
// The file's layout and its writer are tested in tests/traceimage.

#include <gtest/gtest.h>

#include "tracer/stored_sample.h"

TEST(TraceImage, SamplesAreTruncatedAndPinnedToSixteenBits)
{
    struct Case {
        double v;
        uint16_t want;
    } cases[] = {
        {1.0, 4096},      {0.5, 2048},   {0.0, 0},       {1.9999, 8191}, {0.00012, 0}, {1.5, 6144},
        {15.9999, 65535}, {16.0, 65535}, {1e300, 65535}, {-0.5, 0},      {-1e300, 0},  {-0.0001, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toSample(c.v), c.want) << c.v;
}
