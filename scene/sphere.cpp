/*
 * Finds where a ray meets a sphere and builds the sphere's preview net. intersect solves a
 * quadratic for both crossings and reports those ahead of the origin. addLatitudeNet computes its
 * polygon indices from the order in which it appends vertices, so the two parts must change
 * together, and the count functions with them.
 */
#include "scene/sphere.h"

#include <numbers>
#include <optional>

#include "platform/core/checked_math.h"
#include "scene/polygon_world.h"

using runtime::checkedCos;
using runtime::checkedSin;
using runtime::checkedSqrt;

Sphere::Sphere(const Vector3& centre, double radius, const Colour& rgb)
    : Base(centre, rgb), radius(radius)
{
}

int16_t Sphere::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                          Vector3& normal2)
{
    // Offset from the centre and the direction made unit length again
    Vector3 oc = ray.origin - position;
    Vector3 d = ray.unitDirection;

    // Discriminant of |oc + t·d|² = radius²
    double b = 2.0 * dot(oc, d);
    double c = dot(oc, oc) - radius * radius;
    // The direction has unit length, so the coefficient of t² is 1. From 5 units away, straight at
    // a sphere of radius 1, b = -10 and c = 24 give disc = 4 and the distances 6 and 4.
    double disc = b * b - 4.0 * c;
    if (disc < 0.0)
        return 0;

    // Both roots, the larger first
    double s = checkedSqrt(disc);
    t1 = (-b + s) / 2.0;
    t2 = (-b - s) / 2.0;
    // The negated comparisons also reject a distance that is not a number.
    if (!(t1 >= HIT_EPSILON) && !(t2 >= HIT_EPSILON))
        return 0;

    // Normals point away from the centre. A sphere too small for its
    // radius to count is met only at its centre, where the normal has no
    // direction: it is not seen.
    int16_t flags = 0;
    if (t1 >= HIT_EPSILON) {
        std::optional<Vector3> n = unitIfAny(oc + t1 * d);
        if (!n)
            return 0;
        normal1 = *n;
        flags += HIT_FIRST;
    }
    if (t2 >= HIT_EPSILON) {
        std::optional<Vector3> n = unitIfAny(oc + t2 * d);
        if (!n)
            return 0;
        normal2 = *n;
        flags += HIT_SECOND;
    }
    // t1 is never the smaller, so it is the exit, also when the origin lies inside and t2 is
    // behind it. A tangent ray has equal distances and marks the second.
    flags += t1 > t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    return flags;
}

void Sphere::scale(double s)
{
    radius = radius * sizeFactor(s);
    PrimitiveBase::scale(s);
}

int16_t Sphere::vertexCount(int16_t coarseness)
{
    return latitudeNetVertexCount(coarseness);
}

int16_t Sphere::polygonCount(int16_t coarseness)
{
    return latitudeNetPolygonCount(coarseness);
}

void Sphere::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    int32_t r = truncate32(radius * UNITS_PER_WORLD_UNIT);
    addLatitudeNet(chunk, coarseness, toPreviewPoint(position), r, r, r, nullptr);
}

int16_t latitudeNetVertexCount(int16_t coarseness)
{
    int16_t n = meshCoarseness(coarseness);
    return n < 2 ? 2 : static_cast<int16_t>(n * (n - 1) + 2);
}

int16_t latitudeNetPolygonCount(int16_t coarseness)
{
    int16_t n = meshCoarseness(coarseness);
    // 2n triangles and n·(n - 2) quadrilaterals add up to n²; the largest n, 181, gives 32761,
    // which still fits int16_t.
    return n < 2 ? 0 : static_cast<int16_t>(n * n);
}

void addLatitudeNet(PolygonWorld& chunk, int16_t coarseness, const LongVector& centre, int32_t a,
                    int32_t b, int32_t c, const FixedMatrix* frame)
{
    const double pi = std::numbers::pi;
    int16_t n = meshCoarseness(coarseness);
    // Must be read before the first vertex is appended, since the indices below count from here.
    int16_t first = chunk.verticesAdded;
    auto place = [&](const LongVector& local) {
        chunk.addVertex(centre + (frame ? transformTransposed(local, *frame) : local));
    };

    // Vertices: upper pole, the rings from the top down, lower pole
    place({0, b, 0});
    int16_t rings = n < 2 ? 0 : static_cast<int16_t>(n - 1);
    for (int i = 0; i < rings; ++i) {
        // Starting from i + 1 leaves out the poles: n = 4 puts rings at 45, 90 and 135 degrees.
        double theta = (i + 1) * pi / n;
        double sinTheta = checkedSin(theta);
        double cosTheta = checkedCos(theta);
        for (int j = 0; j < n; ++j) {
            double phi = 2.0 * pi * j / n;
            place({truncate32(a * sinTheta * checkedSin(phi)), truncate32(b * cosTheta),
                   truncate32(c * sinTheta * checkedCos(phi))});
        }
    }
    // Widened to 64 bits first, because the negated lowest int32_t value does not fit in 32 bits.
    place({0, saturate32(-int64_t{b}), 0});
    if (rings == 0)
        return;

    // Polygons: the triangles at both poles, then the bands between rings
    auto ring = [&](int i, int j) { return static_cast<int16_t>(first + 1 + i * n + j); };
    // With n = 4 and first = 10, ring(1, 2) is 10 + 1 + 4 + 2 = 17 and the lower pole is 10 + 12 +
    // 1 = 23.
    int16_t lowerPole = static_cast<int16_t>(first + n * (n - 1) + 1);
    int last = n - 2;
    for (int j = 0; j < n; ++j) {
        int next = (j + 1) % n;
        int16_t upper[3] = {first, ring(0, j), ring(0, next)};
        chunk.addPolygon(3, upper);
        int16_t lower[3] = {lowerPole, ring(last, n - 1 - j), ring(last, n - 1 - next)};
        chunk.addPolygon(3, lower);
    }
    // There is one band fewer than rings, so n = 2, with its single ring, has none.
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < n; ++j) {
            int next = (j + 1) % n;
            int16_t band[4] = {ring(i, j), ring(i, next), ring(i + 1, next), ring(i + 1, j)};
            chunk.addPolygon(4, band);
        }
    }
}
