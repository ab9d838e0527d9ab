#pragma once
// The records a ray test reads. Every intersection reads only the origin and
// the direction, which is all the tracer's shadow record holds; the full ray
// extends it with what the tracer gathers along the way.

#include <cstdint>

#include "scene/vector3.h"

struct ShadowRay {
    Vector3 origin;
    Vector3 direction; // unit length
};

// A ray as every intersection takes it: the origin and direction, and the
// direction divided by its own length once more, which the curved primitives
// work along. The tracer makes one for each ray it follows and tests it
// against every object, so that this is worked out once per ray rather than
// once per object.
struct IntersectRay : ShadowRay {
    IntersectRay(const Vector3& origin, const Vector3& direction)
        : ShadowRay{origin, direction}, unitDirection(unit(direction))
    {
    }
    IntersectRay(const ShadowRay& ray) : IntersectRay(ray.origin, ray.direction) {}

    Vector3 unitDirection;
};

struct Ray : ShadowRay {
    Vector3 colour;      // light gathered so far (1.0 full intensity)
    int16_t insideCount; // transparent solids the ray travels inside
    float refrIndex;     // refraction index of the medium it travels in
};

// Bits of the result of PrimitiveBase::intersect.
constexpr int16_t HIT_FIRST = 1;       // t1 and normal1 are valid
constexpr int16_t HIT_SECOND = 2;      // t2 and normal2 are valid
constexpr int16_t HIT_FIRST_EXIT = 4;  // the hit at t1 leaves the solid (or meets a back)
constexpr int16_t HIT_SECOND_EXIT = 8; // the hit at t2 leaves the solid

// Smallest distance a curved solid or a polygon accepts as a hit.
constexpr double HIT_EPSILON = 1e-11;
// Flat objects: the smallest |direction · normal| that is not parallel, and the
// smallest distance accepted.
constexpr double PLANE_EPSILON = 1e-12;
