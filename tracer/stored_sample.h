#pragma once
// The tracer's side of the TraceImage picture file (traceimage/): a channel
// value of the tracer as a stored sample, and the file the renderers write.

#include <cstdint>

#include "traceimage/trace_image_file.h"

// A channel value as a stored sample: trunc(v · 4096), pinned to 0..65535 so
// that a very bright or a negative value never wraps round.
uint16_t toSample(double v);
