#include "scene/cylinder.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/core/checked_math.h"
#include "scene/polygon_world.h"

using runtime::checkedCos;
using runtime::checkedSin;
using runtime::checkedSqrt;

Cylinder::Cylinder(const Vector3& centre, double radius, double length, const Colour& rgb)
    : Base(centre, rgb), radius(radius), axisRatio(1.0), length(length)
{
    insideShown = true;
}

Cylinder::Cylinder(const Vector3& centre, double a, double b, double length, const Colour& rgb)
    : Base(centre, rgb), radius(a), axisRatio(a / b), length(length)
{
    insideShown = true;
}

Cylinder::Cylinder(const Vector3& end1, const Vector3& end2, double radius, const Colour& rgb)
    : Base((end1 + end2) / 2.0, rgb), radius(radius), axisRatio(1.0)
{
    insideShown = true;
    placeBetween(end1, end2);
}

Cylinder::Cylinder(const Vector3& end1, const Vector3& end2, double a, double b, const Colour& rgb)
    : Base((end1 + end2) / 2.0, rgb), radius(a), axisRatio(a / b)
{
    insideShown = true;
    placeBetween(end1, end2);
}

void Cylinder::placeBetween(const Vector3& end1, const Vector3& end2)
{
    Vector3 e = end2 - end1;
    length = ::length(e);
    setFromAxis(e);
}

int16_t Cylinder::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                            Vector3& normal2)
{
    // The ray in the local frame
    Vector3 q = ray.origin - position;
    Vector3 d = ray.unitDirection;
    Vector3 D = unit(toLocal(d));
    Vector3 O = toLocal(q);

    // Stretch local Z so that an elliptic tube becomes circular; w is the
    // length of the stretched direction, the scale back to world distances
    double w = 1.0;
    if (axisRatio > 1.0 + CYLINDER_RATIO_TOLERANCE || axisRatio < 1.0 - CYLINDER_RATIO_TOLERANCE) {
        D.z = axisRatio * D.z;
        O.z = axisRatio * O.z;
        w = ::length(D);
        // A ray along a tube flattened to nothing has no direction left
        if (w == 0.0)
            return 0;
        D = D / w;
    }

    // The quadratic of the infinite tube
    double a = 1.0 - D.y * D.y;
    double b = 2.0 * (D.x * O.x + D.z * O.z);
    double c = O.x * O.x + O.z * O.z - radius * radius;

    // A ray along the axis never meets the side; it passes through the
    // closed volume when it runs inside the radius
    if (a <= 0.0) {
        if (flags & FLAG_BOUNDING)
            return c <= 0.0 ? HIT_FIRST : 0;
        return 0;
    }

    double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;

    // Both roots, along D in the stretched space and in world units
    double root = checkedSqrt(disc);
    double r1 = (-b + root) / (2.0 * a);
    double r2 = (-b - root) / (2.0 * a);
    t1 = r1 / w;
    t2 = r2 / w;
    if (t1 < HIT_EPSILON && t2 < HIT_EPSILON)
        return 0;

    // As a bounding object: does the ray's line pass through the closed
    // volume between its two meetings with the infinite tube?
    double halfLength = length / 2.0;
    if (flags & FLAG_BOUNDING) {
        double y1 = O.y + r1 * D.y;
        double y2 = O.y + r2 * D.y;
        if ((y1 < 0.0 && 0.0 < y2) || (y1 > 0.0 && 0.0 > y2) || std::fabs(y1) <= halfLength ||
            std::fabs(y2) <= halfLength)
            return HIT_FIRST;
        return 0;
    }

    // Keep the roots within the length; the normal points away from the
    // axis. A hit on the axis itself (a tube too thin for its radius to
    // count) has no normal and is not taken.
    int16_t hit = 0;
    if (t1 >= HIT_EPSILON) {
        Vector3 P = O + r1 * D;
        std::optional<Vector3> n;
        if (std::fabs(P.y) <= halfLength && (n = unitIfAny(toWorld({P.x, 0.0, P.z})))) {
            hit = HIT_FIRST;
            normal1 = *n;
        }
    }
    if (t2 >= HIT_EPSILON) {
        Vector3 P = O + r2 * D;
        std::optional<Vector3> n;
        if (std::fabs(P.y) <= halfLength && (n = unitIfAny(toWorld({P.x, 0.0, P.z})))) {
            hit += HIT_SECOND;
            normal2 = *n;
        }
    }
    hit += t1 > t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    return hit;
}

void Cylinder::scale(double s)
{
    radius = radius * sizeFactor(s);
    length = length * sizeFactor(s);
    PrimitiveBase::scale(s);
}

void Cylinder::rotateX(double angle)
{
    rotateFramed(*this, *this, WorldAxis::X, angle);
}
void Cylinder::rotateY(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Y, angle);
}
void Cylinder::rotateZ(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Z, angle);
}

int16_t Cylinder::vertexCount(int16_t coarseness)
{
    return ringMeshVertexCount(coarseness);
}

int16_t Cylinder::polygonCount(int16_t coarseness)
{
    return ringMeshPolygonCount(coarseness);
}

void Cylinder::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    int32_t R = truncate32(radius * UNITS_PER_WORLD_UNIT);
    int32_t Rz = truncate32(radius * UNITS_PER_WORLD_UNIT / axisRatio);
    int32_t Lh = truncate32(length * UNITS_PER_WORLD_UNIT);
    int32_t top = Lh / 2;
    int32_t bottom = saturate32(-int64_t{Lh}) / 2;
    addRingMesh(chunk, coarseness, toPreviewPoint(position), fixedFrame(),
                {R, Rz, top, R, Rz, bottom});
}

int16_t ringMeshVertexCount(int16_t coarseness)
{
    return static_cast<int16_t>(2 * meshCoarseness(coarseness));
}

int16_t ringMeshPolygonCount(int16_t coarseness)
{
    return meshCoarseness(coarseness);
}

void addRingMesh(PolygonWorld& chunk, int16_t coarseness, const LongVector& centre,
                 const FixedMatrix& frame, const RingMesh& ring)
{
    const double pi = std::numbers::pi;
    int16_t n = meshCoarseness(coarseness);
    int16_t first = chunk.verticesAdded;

    // Vertices: a pair on the two circles at each step around the axis
    for (int i = 0; i < n; ++i) {
        double phi = static_cast<double>(i) / n * pi * 2.0;
        double s = checkedSin(phi);
        double c = checkedCos(phi);
        LongVector v0 = {truncate32(ring.r0 * s), ring.y0, truncate32(ring.z0 * c)};
        LongVector v1 = {truncate32(ring.r1 * s), ring.y1, truncate32(ring.z1 * c)};
        chunk.addVertex(transformTransposed(v0, frame) + centre);
        chunk.addVertex(transformTransposed(v1, frame) + centre);
    }

    // Quadrilaterals between neighbouring pairs
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int16_t quad[4] = {static_cast<int16_t>(first + 2 * i), static_cast<int16_t>(first + 2 * j),
                           static_cast<int16_t>(first + 2 * j + 1),
                           static_cast<int16_t>(first + 2 * i + 1)};
        chunk.addPolygon(4, quad);
    }
}
