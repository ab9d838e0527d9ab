#pragma once
// The per-pixel work of the renderers, apart from their windows: the pixels
// traced, stored in row buffers and written to the picture file, the preview
// cells drawn, and the status window polled after every pixel. The screen
// side hands in a RenderHost; tests and benchmarks hand in their own.

#include <cstdint>

#include "scene/vector3.h"
#include "tracer/preview.h"
#include "tracer/stored_sample.h"

// The screen and the status window as the pixel work sees them.
class RenderHost : public PreviewSurface {
public:
    // Polls the status window once; true when the user chose to stop.
    virtual bool stopRequested() = 0;
};

enum class RenderOutcome { Finished, Stopped };

enum class RendererKind { FirstHit, Recursive, SuperSample, Intelligent };

// The colour of pixel (x, y) by each of the first three renderers.
Vector3 firstHitPixel(int x, int y, int16_t width, int16_t height);
Vector3 recursivePixel(int x, int y, int16_t width, int16_t height);
Vector3 superSamplePixel(int x, int y, int16_t width, int16_t height);

// Everything one render's pixel work needs.
struct RenderJob {
    int16_t width;
    int16_t height;
    TraceImageFile& file;
    RenderHost& host;
    PreviewGeometry preview;
    bool dither; // diffuse the preview's quantisation error (first three renderers)
    // Threads that trace: 1 traces on the calling thread alone; more trace
    // rows ahead on that many workers (render_units.h). The file, the cells
    // and the polls come out the same either way.
    int threads = 1;
};

// Computes the picture row by row: each pixel traced, stored, its cell drawn
// when shown, the host polled; each finished row written. A stop leaves the
// row in progress unwritten.
RenderOutcome computeRows(RendererKind kind, const RenderJob& job);
