#pragma once
// The tracer core: the nearest object along a ray over the Bound tree, how
// much of a light reaches a point, the local shading of a surface point, and
// the recursive trace with reflection and refraction down to a fixed depth.
// Everything is computed in doubles, in the order the shading is written in;
// pictures depend on it bit for bit.

#include <cstdint>

#include "scene/bound.h"
#include "scene/primitive_base.h"
#include "scene/ray.h"
#include "scene/vector3.h"

// Start distance of the nearest-hit search (a single-precision constant).
constexpr float NO_HIT_DISTANCE = 1e6f;
// A light factor whose R + G + B is at or below this counts as fully blocked.
constexpr double SHADOW_CUTOFF = 1e-11;
// A reflection or transparency must exceed this for a child ray.
constexpr double MIN_COEFFICIENT = 1e-12;
// traceRay does nothing at a depth above this.
constexpr int16_t MAX_TRACE_DEPTH = 8;

// Channel-by-channel product of two colours, or of a colour and a factor.
inline Vector3 mul(const Vector3& a, const Vector3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline double channelSum(const Vector3& v)
{
    return v.x + v.y + v.z;
}

// True for the open surfaces whose inside can be seen (cylinders and cones):
// their exit hits count, with the normal turned to face the ray.
bool showsInside(const PrimitiveBase& object);

// The nearest object along the ray over the whole scene, or null. hitPoint is
// origin + distance · direction, computed also when nothing was met.
PrimitiveBase* findNearestHit(const Ray& ray, Vector3& hitPoint, Vector3& normal);

// The factor by which the objects between point and the light filter it.
Vector3 shadowFilter(Vector3 point, Vector3 toLight, Vector3 lightPosition);

// The material of a hit object in the form the shading takes it.
struct SurfaceShading {
    Vector3 colour; // texture colour at the point, or the object's bytes over 255
    double diffuse;
    double highlight;
    double signedTransparency; // negative: object-coloured highlight
    double translucency;
    int16_t specularExponent;
    int16_t transmitExponent;
};

// The colour the object shows at a point: its texture's, or its own.
Vector3 surfaceColour(PrimitiveBase& object, const Vector3& point);
SurfaceShading shadingOf(PrimitiveBase& object, const Vector3& point);

// Sets ray.colour to the light the surface point sends back along the ray
// under the scene's lights and ambient level; a ray inside a transparent
// solid keeps its colour.
void shadeLocal(Ray& ray, const Vector3& normal, const Vector3& point, const Vector3& colour,
                double diffuse, double highlight, double signedTransparency, double translucency,
                int16_t specularExponent, int16_t transmitExponent);
void shadeLocal(Ray& ray, const Vector3& normal, const Vector3& point, const SurfaceShading& s);

// Follows the ray with reflection and refraction; camera rays start at depth 1.
void traceRay(Ray& ray, int16_t depth);

// The ray that leaves point P when `in` meets a surface of index n with the
// outward normal N: refracted, mirrored or straight on.
Ray refractRay(const Ray& in, double n, const Vector3& normal, const Vector3& point);

// Counts of the work the tracer did, for the benchmarks. Each thread counts
// its own; a render's workers add theirs to the program's thread when they
// leave.
struct TracerCounters {
    uint64_t nearestHitSearches = 0; // rays followed to their first surface
    uint64_t shadowSearches = 0;     // shadow rays
};
extern thread_local constinit TracerCounters tracerCounters;
