#pragma once
// The scenes the benchmarks render, as world texts compiled through both
// passes of the compiler, and what a render without a screen needs.

#include <cstdint>
#include <string>

#include "tracer/render_work.h"

struct BenchScene {
    const char* name;
    const char* world; // the world file's text
};

// Spheres, a floor and a box with reflection and refraction; ten balls on a
// floor, one of glass; a textured scene; many objects under bounding groups.
extern const BenchScene BENCH_SCENES[];
extern const int BENCH_SCENE_COUNT;

// Starts expanded memory and the noise lattice once, compiles the scene into
// the scene globals and sets the camera of the initial view for a picture
// of the given height (the screen height follows the picture, so that every
// size shows the same view). Ends the program with a message on failure.
void prepareScene(const BenchScene& scene, int16_t pictureHeight);

// The same for a world file on disk, compiled as the Compile command does it
// (the statement file "world~~~.tmp" is written into the current folder, and
// includes are found from there). Returns false after printing the error.
bool prepareWorldFile(const char* path, int16_t pictureHeight);

// A render without a screen: cells go nowhere and nobody stops it.
class NullRenderHost : public RenderHost {
public:
    uint8_t getPixel(int16_t, int16_t) override { return 0; }
    void putPixel(int16_t, int16_t, uint8_t) override {}
    bool stopRequested() override { return false; }
};

// Renders the prepared scene into the open file (its header written here),
// tracing on `threads` threads.
RenderOutcome renderToFile(RendererKind kind, int16_t width, int16_t height, std::FILE* out,
                           int threads = 1);
