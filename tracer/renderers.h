#pragma once
// The four renderers as the Render command calls them: each builds the
// status window with its CANCEL button and the preview window, hides the
// pointer, computes the picture (render_work.h) and writes its rows to the
// open file, finishes the file (TraceImageFile::finish), then waits for OK;
// a stop ends it at once.

#include <cstdint>

#include "tracer/stored_sample.h"

using Renderer = void (*)(int16_t width, int16_t height, TraceImageFile& file);

void renderFirstHit(int16_t width, int16_t height, TraceImageFile& file);
void renderRecursive(int16_t width, int16_t height, TraceImageFile& file);
void renderSuperSample(int16_t width, int16_t height, TraceImageFile& file);
void renderIntelligent(int16_t width, int16_t height, TraceImageFile& file);

constexpr int RENDERER_COUNT = 4;
// In this order, indexed by the current renderer of the Render command.
extern Renderer renderers[RENDERER_COUNT];
// The same order, then a null entry.
extern const char* rendererNames[RENDERER_COUNT + 1];

// Every previewStep-th pixel of every previewStep-th row is shown; set by
// each renderer at its start.
extern int16_t previewStep;
// Non-zero: the first three renderers diffuse the preview's quantisation
// error; the "Dither Picture" check of the Render dialog.
extern int16_t ditherPicture;
