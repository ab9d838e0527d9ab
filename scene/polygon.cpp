#include "scene/polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/plane.h"
#include "scene/polygon_world.h"

namespace {

// The inside test accepts a point whose edge triangles sum to the polygon's
// double area within this much, absolute for small polygons and relative for
// large ones, whose sums carry rounding in proportion to their size.
constexpr double POLYGON_AREA_TOLERANCE = 5e-12;
constexpr double POLYGON_AREA_RELATIVE_TOLERANCE = 1e-10;

constexpr double PARALLEL_TOLERANCE = 1e-12;

bool parallel(const Vector3& w, const Vector3& u)
{
    auto same = [](const Vector3& a, const Vector3& b) {
        return std::fabs(a.x - b.x) < PARALLEL_TOLERANCE &&
               std::fabs(a.y - b.y) < PARALLEL_TOLERANCE &&
               std::fabs(a.z - b.z) < PARALLEL_TOLERANCE;
    };
    return same(w, u) || same(w, -u);
}

} // namespace

std::optional<Vector3> polygonNormal(int16_t n, const Vector3* v)
{
    Vector3 u = unit(v[n - 1] - v[0]);
    Vector3 w = unit(v[0] - v[1]);
    for (int s = 1; s < n - 1 && parallel(w, u); ++s)
        w = unit(v[s] - v[s + 1]);
    return unitIfAny(cross(u, w));
}

Polygon::Polygon(int16_t n, const Vector3* v, const Colour& rgb)
    : Base({0.0, 0.0, 0.0}, rgb), numVertices(n)
{
    int count = std::max<int16_t>(n, 0);
    localX = new double[2 * count];
    localY = localX + count;

    // Centroid: the vertices summed in order, then divided
    Vector3 sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < count; ++i)
        sum = sum + v[i];
    position = sum / static_cast<double>(n);

    // Vertices on one line (refused by the compiler) keep the frame's Z
    rows[2] = polygonNormal(n, v).value_or(rows[2]);

    // In-plane frame towards vertex 0, or the first vertex off the centroid
    Vector3 towards = v[0] - position;
    for (int i = 1; i < count && isZero(towards); ++i)
        towards = v[i] - position;
    rows[1] = unit(towards);
    rows[0] = cross(rows[2], rows[1]);
    planeOffset = dot(rows[2], position);

    // The vertices in the plane's frame
    for (int i = 0; i < count; ++i) {
        Vector3 offset = v[i] - position;
        localX[i] = dot(offset, rows[0]);
        localY[i] = dot(offset, rows[1]);
    }
    measureArea();
}

Polygon::Polygon(const Polygon& other)
    : Base(other), Axis(other), numVertices(other.numVertices), planeOffset(other.planeOffset),
      doubleArea(other.doubleArea)
{
    listNext = nullptr;
    boundNext = nullptr;
    specBrightness = 255;
    flags = 0;
    int count = std::max<int16_t>(numVertices, 0);
    localX = new double[2 * count];
    localY = localX + count;
    std::copy(other.localX, other.localX + 2 * count, localX);
}

Polygon::~Polygon()
{
    delete[] localX;
}

void Polygon::measureArea()
{
    double sum = 0.0;
    for (int i = 0; i < numVertices; ++i) {
        int next = (i + 1) % numVertices;
        sum += localX[i] * localY[next] - localX[next] * localY[i];
    }
    doubleArea = std::fabs(sum);
}

int16_t Polygon::intersect(const IntersectRay& ray, double& t1, double&, Vector3& normal1, Vector3&)
{
    // Meet the polygon's plane in front of the origin
    double dn = flatDistance(ray, rows[2], planeOffset, t1);
    if (dn == 0.0 || t1 < HIT_EPSILON)
        return 0;

    // The hit point in the plane's frame
    Vector3 q = ray.origin + t1 * ray.direction - position;
    double h = dot(q, rows[0]);
    double l = dot(q, rows[1]);

    // Twice the areas of the triangles from the point to every edge
    double sum = 0.0;
    for (int i = 0; i < numVertices; ++i) {
        int next = (i + 1) % numVertices;
        sum +=
            std::fabs((localX[i] - h) * (localY[next] - l) - (localX[next] - h) * (localY[i] - l));
    }
    double tolerance =
        std::max(POLYGON_AREA_TOLERANCE, POLYGON_AREA_RELATIVE_TOLERANCE * doubleArea);
    if (!(doubleArea - tolerance < sum && sum < doubleArea + tolerance))
        return 0;
    normal1 = rows[2];
    return flatHitFlags(dn);
}

void Polygon::translate(const Vector3& d)
{
    PrimitiveBase::translate(d);
    planeOffset += dot(rows[2], d);
}

void Polygon::scale(double s)
{
    for (int i = 0; i < numVertices; ++i) {
        localX[i] *= s;
        localY[i] *= s;
    }
    PrimitiveBase::scale(s);
    planeOffset = dot(rows[2], position);
    measureArea();
}

void Polygon::rotateX(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::X, angle);
}
void Polygon::rotateY(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Y, angle);
}
void Polygon::rotateZ(double angle)
{
    rotateFlat(*this, *this, planeOffset, WorldAxis::Z, angle);
}

int16_t Polygon::vertexCount(int16_t)
{
    return std::max<int16_t>(numVertices, 0);
}

int16_t Polygon::polygonCount(int16_t)
{
    return 1;
}

void Polygon::addPolygons(PolygonWorld& chunk, int16_t)
{
    LongVector centre = toPreviewPoint(position);
    FixedMatrix frame = fixedFrame();
    int count = std::max<int16_t>(numVertices, 0);
    std::vector<int16_t> corners(count);
    for (int i = 0; i < count; ++i) {
        LongVector local = {toPreviewUnits(localX[i]), toPreviewUnits(localY[i]), 0};
        corners[i] = chunk.verticesAdded;
        chunk.addVertex(transformTransposed(local, frame) + centre);
    }
    chunk.addPolygon(static_cast<int16_t>(count), corners.data());
}
