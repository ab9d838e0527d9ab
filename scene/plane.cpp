/*
 * Builds an infinite plane as a frame whose row 2 is the normal, intersects rays with it and keeps
 * its offset in step as it moves. Translation adds the shift along the normal to the offset, while
 * scaling and rotation recompute it from the position, a point on the plane. flatDistance and
 * rotateFlat hold the parts that other flat objects can use.
 */
#include "scene/plane.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

} // namespace

Plane::Plane(const Vector3& normal, double offset) : Base({0.0, 0.0, 0.0}, WHITE)
{
    setFromNormal(normal, false);
    planeOffset = offset;
    position = planeOffset * rows[2];
}

Plane::Plane(const Vector3& normal, const Vector3& point) : Base({0.0, 0.0, 0.0}, WHITE)
{
    setFromNormal(normal, false);
    planeOffset = dot(rows[2], point);
    position = planeOffset * rows[2];
}

Plane::Plane(const Vector3& p1, const Vector3& p2, const Vector3& p3) : Base({0.0, 0.0, 0.0}, WHITE)
{
    // Normal by the right-hand rule over p1, p2, p3; row1 along the first edge
    rows[2] = unit(cross(p1 - p2, p2 - p3));
    rows[1] = unit(p1 - p2);
    rows[0] = cross(rows[2], rows[1]);
    planeOffset = dot(rows[2], p1);
    position = planeOffset * rows[2];
}

double flatDistance(const ShadowRay& ray, const Vector3& normal, double offset, double& t)
{
    double dn = dot(ray.direction, normal);
    if (-PLANE_EPSILON < dn && dn < PLANE_EPSILON)
        return 0.0;
    // With normal (0, 0, 1), offset 5, origin z 1 and direction z 0.5, t = (5 - 1) / 0.5 = 8.
    t = (offset - dot(normal, ray.origin)) / dn;
    return dn;
}

int16_t Plane::intersect(const IntersectRay& ray, double& t1, double&, Vector3& normal1, Vector3&)
{
    double dn = flatDistance(ray, rows[2], planeOffset, t1);
    // dn is tested first because a parallel ray leaves t1 unset.
    if (dn == 0.0 || t1 < PLANE_EPSILON)
        return 0;
    normal1 = rows[2];
    return flatHitFlags(dn);
}

void Plane::translate(const Vector3& d)
{
    planeOffset += dot(rows[2], d);
    PrimitiveBase::translate(d);
}

void Plane::scale(double s)
{
    PrimitiveBase::scale(s);
    // Must follow the base call, since the offset is taken from the position it leaves.
    planeOffset = dot(rows[2], position);
}

void rotateFlat(PrimitiveBase& object, Axis& frame, double& planeOffset, WorldAxis axis,
                double angle)
{
    rotateFramed(object, frame, axis, angle);
    planeOffset = dot(frame.rows[2], object.position);
}

void Plane::rotateX(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::X, angle);
}
void Plane::rotateY(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Y, angle);
}
void Plane::rotateZ(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Z, angle);
}
