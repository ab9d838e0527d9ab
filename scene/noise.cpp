#include "scene/noise.h"

#include <initializer_list>

#include "gfx/ems.h"
#include "platform/core/checked_math.h"
#include "platform/core/runtime_random.h"
#include "process/fatal.h"

using runtime::checkedFmod;

EMSturbulence3D* renderTurbulence = nullptr;

namespace {

constexpr int LATTICE_BYTES = NOISE_LATTICE_SIZE * NOISE_LATTICE_SIZE * NOISE_LATTICE_SIZE;

// One coordinate's place in the lattice: the cell, the next cell round the
// period, and the weight of the next.
struct LatticeSpan {
    int16_t cell;
    int16_t next;
    float weight;
};

LatticeSpan spanOf(float coordinate)
{
    float f = static_cast<float>(checkedFmod(coordinate, 1.0));
    if (f < 0.0f)
        f = f + 1.0f;
    // A tiny negative fraction plus 1 can round up to 1 itself: that is cell
    // 0 of the next period
    double scaled = NOISE_LATTICE_SIZE * static_cast<double>(f);
    int16_t cell = static_cast<int16_t>(scaled);
    if (cell >= NOISE_LATTICE_SIZE)
        cell = 0;
    int16_t next = static_cast<int16_t>(cell + 1 >= NOISE_LATTICE_SIZE ? 0 : cell + 1);
    return {cell, next, static_cast<float>(checkedFmod(scaled, 1.0))};
}

} // namespace

EMSnoise3D::EMSnoise3D(int16_t seed)
{
    emsHandle = allocEmsPages(NOISE_PAGES);
    if (emsHandle == 0)
        exitWithError(
            emsShortfallMessage("Not enough Expanded memory to allocate noise array", NOISE_PAGES));

    // The seed is the run-time library's unsigned 16-bit one
    runtime::seedRandom(static_cast<uint16_t>(seed));
    mapPages();
    // Each byte is the top 8 of a draw's 15 bits
    for (int i = 0; i < LATTICE_BYTES; ++i)
        emsFrame[i] = static_cast<uint8_t>(runtime::nextRandom() * 256 / 32768);
}

EMSnoise3D::~EMSnoise3D()
{
    freeEmsPages(emsHandle);
}

void EMSnoise3D::mapPages() const
{
    // The page frame is shared with the preview and saved screen areas, so
    // the lattice maps its pages before every access; failures go unheeded
    for (int16_t page = 0; page < NOISE_PAGES; ++page)
        mapEmsPage(emsHandle, page, page);
}

double EMSnoise3D::lattice(int16_t x, int16_t y, int16_t z)
{
    mapPages();
    return mappedLattice(x, y, z);
}

double EMSnoise3D::mappedLattice(int16_t x, int16_t y, int16_t z) const
{
    int32_t index = x + NOISE_LATTICE_SIZE * y + NOISE_LATTICE_SIZE * NOISE_LATTICE_SIZE * z;
    const uint8_t* bytes = copy.empty() ? emsFrame : copy.data();
    return bytes[index] / 256.0;
}

void EMSnoise3D::holdCopy()
{
    if (emsFrame == nullptr)
        return;
    mapPages();
    copy.assign(emsFrame, emsFrame + LATTICE_BYTES);
}

void EMSnoise3D::release()
{
    copy.clear();
    copy.shrink_to_fit();
}

double EMSnoise3D::noise(float x, float y, float z)
{
    LatticeSpan sx = spanOf(x), sy = spanOf(y), sz = spanOf(z);
    double wx = sx.weight, wy = sy.weight, wz = sz.weight;

    // The eight reads of one interpolation follow each other with nothing
    // between them that could map other pages, so the pages are mapped once
    // for all of them (a held copy needs no mapping)
    if (copy.empty())
        mapPages();

    // Along x at the four (y, z) corners of the cell
    int16_t ys[2] = {sy.cell, sy.next};
    int16_t zs[2] = {sz.cell, sz.next};
    double along[2][2];
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            along[j][k] = mappedLattice(sx.cell, ys[j], zs[k]) * (1.0 - wx) +
                          mappedLattice(sx.next, ys[j], zs[k]) * wx;

    // Then along y and along z
    double b0 = (1.0 - wy) * along[0][0] + wy * along[1][0];
    double b1 = (1.0 - wy) * along[0][1] + wy * along[1][1];
    return (1.0 - wz) * b0 + wz * b1;
}

double EMSturbulence3D::turbulence(float x, float y, float z)
{
    double sum = 0.0;
    for (float octave : {1.0f, 2.0f, 4.0f, 8.0f})
        sum += noise(octave * x, octave * y, octave * z) / octave;
    return sum / TURBULENCE_NORM;
}
