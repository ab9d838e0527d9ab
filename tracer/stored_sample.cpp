/*
 * Turns channel values into stored samples: 0.5 gives 2048, 20.0 gives 65535.
 */
#include "tracer/stored_sample.h"

#include <algorithm>

#include "scene/fixed_point.h"

uint16_t toSample(double v)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(truncate32(v * PIXEL_SCALE), 0, 65535));
}
