#include "scene/cone.h"

#include <cmath>
#include <optional>

#include "platform/core/checked_math.h"
#include "scene/cylinder.h"
#include "scene/polygon_world.h"

using runtime::checkedSqrt;

Cone::Cone(const Vector3& apex, double radius, double height, const Colour& rgb)
    : Base(apex - Vector3{0.0, height, 0.0}, rgb), radius(radius), height(height), cut(0.0)
{
    insideShown = true;
}

Cone::Cone(const Vector3& baseCentre, double r1, double r2, double length, const Colour& rgb)
    : Base(baseCentre, rgb)
{
    insideShown = true;
    shape(r1, r2, length);
}

Cone::Cone(const Vector3& end1, const Vector3& end2, double r1, double r2, const Colour& rgb)
    : Base(end1, rgb)
{
    insideShown = true;
    Vector3 e = end2 - end1;
    double L = length(e);
    setFromAxis(e);
    shape(r1, r2, L);
}

void Cone::shape(double r1, double r2, double distance)
{
    radius = r1 > r2 ? r1 : r2;
    double g = std::fabs(r1 - r2);
    if (g < CONE_SLOPE_EPSILON)
        g = CONE_SLOPE_EPSILON;
    height = distance * radius / g;
    cut = height - distance;
}

int16_t Cone::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                        Vector3& normal2)
{
    // The ray in the local frame, from the apex
    Vector3 apex = position + height * rows[1];
    Vector3 q = ray.origin - apex;
    Vector3 d = ray.unitDirection;
    Vector3 D = unit(toLocal(d));
    Vector3 O = toLocal(q);

    // The quadratic of the double cone x² + z² = k·y²
    double k = (radius / height) * (radius / height);
    double a = D.x * D.x + D.z * D.z - k * D.y * D.y;
    double b = 2.0 * (D.x * O.x + D.z * O.z - k * D.y * O.y);
    double c = O.x * O.x + O.z * O.z - k * O.y * O.y;

    // A hit within the height, with the outward normal there. A cone too
    // slender for its slope to count is met only on its axis, where the
    // normal has no direction: such a hit is not taken.
    auto onSurface = [&](double t, Vector3& normal) {
        Vector3 P = O + t * D;
        if (!(-height < P.y && P.y < -cut))
            return false;
        std::optional<Vector3> n = unitIfAny(toWorld({P.x, -k * P.y, P.z}));
        if (!n)
            return false;
        normal = *n;
        return true;
    };

    // A ray parallel to a surface line crosses the double cone once at most
    if (a == 0.0) {
        if (b == 0.0)
            return 0;
        t1 = -c / b;
        t2 = t1;
        if (t1 < HIT_EPSILON || !onSurface(t1, normal1))
            return 0;
        // Leaving where the cone's equation turns positive along the ray
        return b > 0.0 ? HIT_FIRST | HIT_FIRST_EXIT : HIT_FIRST;
    }

    double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;

    // Both roots, stored whatever follows
    double root = checkedSqrt(disc);
    t1 = (-b + root) / (2.0 * a);
    t2 = (-b - root) / (2.0 * a);
    if (t1 < HIT_EPSILON && t2 < HIT_EPSILON)
        return 0;

    int16_t hit = 0;
    if (t1 >= HIT_EPSILON && onSurface(t1, normal1))
        hit = HIT_FIRST;
    if (t2 >= HIT_EPSILON && onSurface(t2, normal2))
        hit += HIT_SECOND;

    // The ray leaves the double cone at the larger root when it crosses one
    // half (a > 0), at the smaller when it crosses both (a < 0)
    if (a > 0.0)
        hit += t1 > t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    else
        hit += t1 < t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    return hit;
}

void Cone::scale(double s)
{
    // A negative factor mirrors the cone through the reference point: the
    // sizes stay positive and the frame turns round, so the apex lands on the
    // mirrored side
    double f = sizeFactor(s);
    radius = radius * f;
    height = height * f;
    cut = cut * f;
    if (s < 0.0)
        for (Vector3& row : rows)
            row = -row;
    PrimitiveBase::scale(s);
}

void Cone::rotateX(double angle)
{
    rotateFramed(*this, *this, WorldAxis::X, angle);
}
void Cone::rotateY(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Y, angle);
}
void Cone::rotateZ(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Z, angle);
}

int16_t Cone::vertexCount(int16_t coarseness)
{
    return ringMeshVertexCount(coarseness);
}

int16_t Cone::polygonCount(int16_t coarseness)
{
    return ringMeshPolygonCount(coarseness);
}

void Cone::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    int32_t R = truncate32(radius * UNITS_PER_WORLD_UNIT);
    int32_t Rt = truncate32(cut / height * radius * UNITS_PER_WORLD_UNIT);
    int32_t H = truncate32((height - cut) * UNITS_PER_WORLD_UNIT);
    addRingMesh(chunk, coarseness, toPreviewPoint(position), fixedFrame(), {R, R, 0, Rt, Rt, H});
}
