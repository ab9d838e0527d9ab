#include "scene/ellipse.h"

#include <optional>

#include "scene/polygon_world.h"
#include "scene/sphere.h"

using runtime::checkedSqrt;

Ellipse::Ellipse(const Vector3& centre, double a, double b, double c, const Colour& rgb)
    : Base(centre, rgb), semiAxes{a, b, c}
{
}

int16_t Ellipse::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                           Vector3& normal2)
{
    const double a = semiAxes[0], b = semiAxes[1], c = semiAxes[2];

    // The ray in the local frame
    Vector3 oc = ray.origin - position;
    Vector3 d = ray.unitDirection;
    Vector3 dl = unit(toLocal(d));
    Vector3 ol = toLocal(oc);

    // The ray in the space where the ellipsoid is the unit sphere; w turns
    // distances there back into world distances
    Vector3 os = {ol.x / a, ol.y / b, ol.z / c};
    Vector3 ds = {dl.x / a, dl.y / b, dl.z / c};
    double w = length(ds);
    // Semi-axes so large that the scaled direction vanishes leave the ray
    // no direction to meet the sphere along
    if (w == 0.0)
        return 0;
    Vector3 e = ds / w;

    // Discriminant of |os + u·e|² = 1
    double beta = 2.0 * dot(os, e);
    double gamma = dot(os, os) - 1.0;
    double disc = beta * beta - 4.0 * gamma;
    if (disc < 0.0)
        return 0;

    // Both roots, the larger first, in world units
    double root = checkedSqrt(disc);
    double u1 = (-beta + root) / 2.0;
    double u2 = (-beta - root) / 2.0;
    t1 = u1 / w;
    t2 = u2 / w;
    if (!(t1 >= HIT_EPSILON) && !(t2 >= HIT_EPSILON))
        return 0;

    // Normals: the unit-sphere point turned back by the frame. An ellipsoid
    // far smaller than its distance from the ray's origin can leave that
    // point at zero, in rounding, for a ray through its centre: such a hit
    // has no normal, and the ellipsoid is not seen there, as a sphere is not.
    int16_t flags = 0;
    if (t1 >= HIT_EPSILON) {
        std::optional<Vector3> n = unitIfAny(os + u1 * e);
        if (!n)
            return 0;
        normal1 = toWorld(*n);
        flags += HIT_FIRST;
    }
    if (t2 >= HIT_EPSILON) {
        std::optional<Vector3> n = unitIfAny(os + u2 * e);
        if (!n)
            return 0;
        normal2 = toWorld(*n);
        flags += HIT_SECOND;
    }
    flags += t1 > t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    return flags;
}

void Ellipse::scale(double s)
{
    for (double& semiAxis : semiAxes)
        semiAxis = semiAxis * sizeFactor(s);
    PrimitiveBase::scale(s);
}

void Ellipse::rotateX(double angle)
{
    rotateFramed(*this, *this, WorldAxis::X, angle);
}
void Ellipse::rotateY(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Y, angle);
}
void Ellipse::rotateZ(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Z, angle);
}

int16_t Ellipse::vertexCount(int16_t coarseness)
{
    return latitudeNetVertexCount(coarseness);
}

int16_t Ellipse::polygonCount(int16_t coarseness)
{
    return latitudeNetPolygonCount(coarseness);
}

void Ellipse::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    FixedMatrix frame = fixedFrame();
    addLatitudeNet(chunk, coarseness, toPreviewPoint(position), toPreviewUnits(semiAxes[0]),
                   toPreviewUnits(semiAxes[1]), toPreviewUnits(semiAxes[2]), &frame);
}
