#pragma once
// The steps after the compile pass: the scene scaled to unit size, and the
// wire-frame preview mesh built into chunks in expanded memory.

#include <cstdint>

// A chunk is closed once its vertex or polygon count passes this.
constexpr int PREVIEW_CHUNK_LIMIT = 2400;

// Scales the scene so that its largest position coordinate is 1; -1 with
// errorMessage set, and nothing scaled, when an object would leave the
// bounds of numbers the tracer works with.
int normaliseScene();
// Builds the preview chunks with each object's mesh at `coarseness`; -1 with
// errorMessage set when an object's mesh is too large for one chunk.
int buildPreviewData(int16_t coarseness);
