#pragma once
// The noise lattice of solid textures: 40 × 40 × 40 random bytes in four
// pages of expanded memory, read with trilinear interpolation (EMSnoise3D),
// and four octaves of that noise summed (EMSturbulence3D). The lattice bytes
// come from the run-time library's generator, which the scene language's
// RANDOM shares.

#include <cstdint>
#include <vector>

constexpr int NOISE_LATTICE_SIZE = 40;
constexpr int16_t NOISE_PAGES = 4;
// 1 + 1/2 + 1/4 + 1/8: the largest sum of the four octaves' weights.
constexpr double TURBULENCE_NORM = 1.875;

class EMSnoise3D {
public:
    // Fills a new lattice from the generator seeded with `seed`; ends the
    // program when expanded memory has no room for it.
    explicit EMSnoise3D(int16_t seed);
    ~EMSnoise3D();
    EMSnoise3D(const EMSnoise3D&) = delete;
    EMSnoise3D& operator=(const EMSnoise3D&) = delete;

    // The value at lattice point (x, y, z), each 0 .. 39: 0 to 255/256. The
    // page frame is shared, so every read maps the lattice's pages first.
    double lattice(int16_t x, int16_t y, int16_t z);
    // Interpolated noise, 0 to 255/256, of period 1 in each coordinate.
    double noise(float x, float y, float z);

    // For a render on worker threads, which must not call the expanded-memory
    // manager: maps the lattice once and keeps a copy of it that noise()
    // reads, unmapped and unchanged, until release(). Renders on the
    // program's own thread read the page frame as before.
    void holdCopy();
    void release();

    int16_t emsHandle;

private:
    void mapPages() const;
    // A lattice value read with the pages already mapped.
    double mappedLattice(int16_t x, int16_t y, int16_t z) const;

    std::vector<uint8_t> copy; // the lattice held by holdCopy, else empty
};

class EMSturbulence3D : public EMSnoise3D {
public:
    using EMSnoise3D::EMSnoise3D;

    // Four octaves of noise, each of half the weight and twice the
    // frequency of the one before: 0 to 255/256.
    double turbulence(float x, float y, float z);
};

// The lattice of the current render; set by the Render command while it runs.
extern EMSturbulence3D* renderTurbulence;
