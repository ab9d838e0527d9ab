#include "scene/box.h"

#include <cmath>

#include "scene/polygon_world.h"

Box::Box(const Vector3& centre, double sizeX, double sizeY, double sizeZ, const Colour& rgb)
    : Base(centre, rgb), halfSize{sizeX / 2.0, sizeY / 2.0, sizeZ / 2.0}
{
    placeSlabs();
}

void Box::placeSlabs()
{
    for (int k = 0; k < 3; ++k)
        slabCentre[k] = dot(rows[k], position);
}

int16_t Box::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                       Vector3& normal2)
{
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    bool started = false;
    for (int k = 0; k < 3; ++k) {
        double u = dot(d, rows[k]);
        double w = dot(o, rows[k]);

        // A slab the ray runs parallel to bounds nothing along the ray; the
        // ray misses when it lies outside it
        if (-PLANE_EPSILON <= u && u <= PLANE_EPSILON) {
            if (std::fabs(w - slabCentre[k]) > std::fabs(halfSize[k]))
                return 0;
            continue;
        }

        // Where the ray crosses the slab's two faces
        double a = (slabCentre[k] - halfSize[k] - w) / u;
        double b = (slabCentre[k] + halfSize[k] - w) / u;
        if (started && ((t2 < a && t2 < b) || (t1 > a && t1 > b)))
            return 0;
        Vector3 entering = -rows[k];
        Vector3 leaving = rows[k];
        if (a > b) {
            std::swap(a, b);
            std::swap(entering, leaving);
        }

        // Narrow the interval to the slab. A slab that only touches the
        // interval at one end (the ray passes through the line of an edge)
        // narrows it to that point; leaving the interval as it was would let
        // the ray hit far off the box along that line.
        if (!started) {
            t1 = a;
            t2 = b;
            normal1 = entering;
            normal2 = leaving;
            started = true;
        } else if (t1 < a && a <= t2) {
            t1 = a;
            normal1 = entering;
            if (b < t2) {
                t2 = b;
                normal2 = leaving;
            }
        } else if (t1 <= b && b < t2) {
            t2 = b;
            normal2 = leaving;
        }
    }
    if (!started)
        return 0;
    if (t2 < PLANE_EPSILON)
        return 0;
    if (t1 >= PLANE_EPSILON)
        return HIT_FIRST | HIT_SECOND | HIT_SECOND_EXIT;
    return HIT_SECOND | HIT_SECOND_EXIT;
}

void Box::translate(const Vector3& d)
{
    for (int k = 0; k < 3; ++k)
        slabCentre[k] += dot(rows[k], d);
    PrimitiveBase::translate(d);
}

void Box::scale(double s)
{
    for (double& half : halfSize)
        half *= sizeFactor(s);
    PrimitiveBase::scale(s);
    placeSlabs();
}

void Box::rotateX(double angle)
{
    rotateFramed(*this, *this, WorldAxis::X, angle);
    placeSlabs();
}

void Box::rotateY(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Y, angle);
    placeSlabs();
}

void Box::rotateZ(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Z, angle);
    placeSlabs();
}

int16_t Box::vertexCount(int16_t)
{
    return 24;
}

int16_t Box::polygonCount(int16_t)
{
    return 6;
}

void Box::addPolygons(PolygonWorld& chunk, int16_t)
{
    LongVector centre = toPreviewPoint(position);
    int32_t hx = truncate32(halfSize[0] * UNITS_PER_WORLD_UNIT);
    int32_t hy = truncate32(halfSize[1] * UNITS_PER_WORLD_UNIT);
    int32_t hz = truncate32(halfSize[2] * UNITS_PER_WORLD_UNIT);
    FixedMatrix frame = fixedFrame();

    // Each face by its four corners, as signs of the half sizes
    static const int8_t faces[6][4][3] = {
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    };
    auto signed32 = [](int8_t sign, int32_t half) {
        return sign < 0 ? saturate32(-int64_t{half}) : half;
    };
    for (const auto& face : faces) {
        int16_t corners[4];
        for (int c = 0; c < 4; ++c) {
            LongVector local = {signed32(face[c][0], hx), signed32(face[c][1], hy),
                                signed32(face[c][2], hz)};
            corners[c] = chunk.verticesAdded;
            chunk.addVertex(transformTransposed(local, frame) + centre);
        }
        chunk.addPolygon(4, corners);
    }
}
