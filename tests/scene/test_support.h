#pragma once
// Helpers shared by the scene tests: vector comparison with a tolerance, a
// preview chunk over a buffer of its own, and random numbers from a seed.

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "scene/polygon_world.h"
#include "scene/vector3.h"

inline std::ostream& operator<<(std::ostream& out, const Vector3& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline ::testing::AssertionResult near(const Vector3& a, const Vector3& b, double tolerance = 1e-9)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

// A chunk laid out in a 64 KB buffer of its own, with a guard zone behind it
// that must stay untouched; handle 0 frees nothing.
struct TestChunk {
    static constexpr uint8_t GUARD = 0xA5;
    std::vector<uint8_t> bytes;
    std::unique_ptr<PolygonWorld> chunk;

    TestChunk(int16_t vertices, int16_t polygons)
        : bytes(PREVIEW_CHUNK_BYTES + 4096, GUARD),
          chunk(std::make_unique<PolygonWorld>(vertices, polygons, 960, 0, bytes.data()))
    {
    }
    bool guardIntact() const
    {
        for (size_t i = PREVIEW_CHUNK_BYTES; i < bytes.size(); ++i)
            if (bytes[i] != GUARD)
                return false;
        return true;
    }
    // The indices of stored polygon p.
    std::vector<int16_t> polygon(int p) const
    {
        const int16_t* cursor = chunk->indices;
        for (int i = 0; i < p; ++i)
            cursor += chunk->polygonSizes[i];
        return std::vector<int16_t>(cursor, cursor + chunk->polygonSizes[p]);
    }
};

inline Vector3 randomUnit(std::mt19937& rng)
{
    std::normal_distribution<double> g;
    Vector3 v = {g(rng), g(rng), g(rng)};
    return v / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline Vector3 randomPoint(std::mt19937& rng, double extent)
{
    std::uniform_real_distribution<double> u(-extent, extent);
    return {u(rng), u(rng), u(rng)};
}
