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
#include "scene/primitive_base.h"
#include "scene/vector3.h"
#include "tests/support/expanded_memory.h"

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

// One ray of an edge-case table and what the object must answer.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    int16_t flags;
    double t1;
    Vector3 normal1;
    double t2;
    Vector3 normal2;
};

// Checks what the flags mark valid, and the stored t2 where a case gives it.
inline void expectHit(PrimitiveBase& object, const RayCase& c)
{
    double t1 = NAN, t2 = NAN;
    Vector3 n1 = {NAN, NAN, NAN}, n2 = {NAN, NAN, NAN};
    ShadowRay ray = {c.origin, c.direction};
    int16_t flags = object.intersect(ray, t1, t2, n1, n2);
    EXPECT_EQ(flags, c.flags) << c.name;
    if (c.flags & HIT_FIRST) {
        EXPECT_NEAR(t1, c.t1, 1e-12) << c.name;
        EXPECT_TRUE(near(n1, c.normal1, 1e-12)) << c.name;
    }
    if (c.flags & HIT_SECOND) {
        EXPECT_NEAR(t2, c.t2, 1e-12) << c.name;
        EXPECT_TRUE(near(n2, c.normal2, 1e-12)) << c.name;
    }
}
