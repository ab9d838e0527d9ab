/*
 * Intersects a ray with a flat circular or elliptic disk and builds its preview polygon. The ray
 * test first meets the plane row2 · p = planeOffset, then checks the hit point against the rim in
 * local coordinates. Moving, scaling or turning the disk must therefore keep planeOffset in step
 * with position and row2.
 */
#include "scene/disk.h"

#include <numbers>
#include <vector>

#include "platform/core/checked_math.h"
#include "scene/plane.h"
#include "scene/polygon_world.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

} // namespace

Disk::Disk(const Vector3& normal, const Vector3& centre, double radius)
    : Base(centre, WHITE), radius(radius), axisRatio(1.0), radiusSquared(radius * radius)
{
    setFromNormal(normal, true);
    planeOffset = dot(rows[2], centre);
}

Disk::Disk(const Vector3& centre, double a, double b)
    : Base(centre, WHITE), radius(a), axisRatio(a / b), radiusSquared(a * a)
{
    rows[0] = {1.0, 0.0, 0.0};
    rows[1] = {0.0, 0.0, -1.0};
    rows[2] = {0.0, 1.0, 0.0};
    planeOffset = dot(rows[2], centre);
}

int16_t Disk::intersect(const IntersectRay& ray, double& t1, double&, Vector3& normal1, Vector3&)
{
    // Meet the disk's plane in front of the origin
    double dn = flatDistance(ray, rows[2], planeOffset, t1);
    if (dn == 0.0 || t1 < PLANE_EPSILON)
        return 0;
    // Written before the rim test, so t1 and normal1 change even when the result is a miss.
    normal1 = rows[2];

    // Inside the rim, in the disk's own two axes
    Vector3 local = toLocal(ray.origin + t1 * ray.direction - position);
    double u = local.x;
    // Stretching local Y by a / b turns the ellipse into a circle of radius a: with a = 2, b = 1,
    // the rim point (0, 1) gives v = 2, and 4 > 4 fails, so the rim itself counts as a hit.
    double v = local.y * axisRatio;
    if (u * u + v * v > radiusSquared)
        return 0;
    return flatHitFlags(dn);
}

void Disk::translate(const Vector3& d)
{
    planeOffset += dot(rows[2], d);
    PrimitiveBase::translate(d);
}

void Disk::scale(double s)
{
    radius = radius * sizeFactor(s);
    radiusSquared = radiusSquared * (s * s);
    PrimitiveBase::scale(s);
    // Taken from position after the base class has scaled, as the offset depends on where the
    // centre ends up.
    planeOffset = dot(rows[2], position);
}

void Disk::rotateX(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::X, angle);
}
void Disk::rotateY(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Y, angle);
}
void Disk::rotateZ(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Z, angle);
}

int16_t Disk::vertexCount(int16_t coarseness)
{
    return meshCoarseness(coarseness);
}

int16_t Disk::polygonCount(int16_t)
{
    return 1;
}

void Disk::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    const double pi = std::numbers::pi;
    int16_t n = meshCoarseness(coarseness);
    LongVector centre = toPreviewPoint(position);
    int32_t r = truncate32(radius * UNITS_PER_WORLD_UNIT);
    // radius / axisRatio is a / (a / b) = b, the semi-axis along row1.
    int32_t ry = truncate32(radius * UNITS_PER_WORLD_UNIT / axisRatio);
    FixedMatrix frame = fixedFrame();

    // The rim, one vertex per step round the centre
    std::vector<int16_t> rim(n);
    for (int i = 0; i < n; ++i) {
        double phi = (static_cast<double>(i) / n) * pi * 2.0;
        LongVector local = {truncate32(r * runtime::checkedSin(phi)),
                            truncate32(ry * runtime::checkedCos(phi)), 0};
        // The count before the vertex is added serves as its index in the chunk.
        rim[i] = chunk.verticesAdded;
        chunk.addVertex(transformTransposed(local, frame) + centre);
    }
    chunk.addPolygon(n, rim.data());
}
