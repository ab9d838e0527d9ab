#include "scene/torus.h"

#include <numbers>
#include <optional>
#include <utility>

#include "platform/core/checked_math.h"
#include "scene/polygon_world.h"
#include "scene/root_solver.h"

using runtime::checkedCos;
using runtime::checkedSin;
using runtime::checkedSqrt;

namespace {

// The few roots of a quartic in ascending order.
void sortRoots(double* roots, int count)
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && compareRoots(&roots[j - 1], &roots[j]) > 0; --j)
            std::swap(roots[j - 1], roots[j]);
}

} // namespace

Torus::Torus(const Vector3& centre, double majorRadius, double tubeRadius, double tubeHalfHeight,
             const Colour& rgb)
    : Base(centre, rgb), majorRadius(majorRadius), tubeRadius(tubeRadius),
      tubeHalfHeight(tubeHalfHeight)
{
}

int16_t Torus::intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                         Vector3& normal2)
{
    const double a = majorRadius, b = tubeRadius, c = tubeHalfHeight;

    // The ray in the local frame
    Vector3 O = ray.origin - position;
    Vector3 D = ray.unitDirection;
    ShadowRay local = {toLocal(O), unit(toLocal(D))};
    const Vector3& Lo = local.origin;
    const Vector3& Ld = local.direction;

    // Rays that miss the bounding sphere, or cross it wholly above or below
    // the tube, cannot meet the torus
    double tNear, tFar;
    if (!intersectBoundingSphere(local, b > c ? a + b : a + c, tNear, tFar))
        return 0;
    double y1 = Lo.y + tNear * Ld.y;
    double y2 = Lo.y + tFar * Ld.y;
    if (y1 > c && y2 > c)
        return 0;
    if (y1 < -c && y2 < -c)
        return 0;

    // A tube so thin that the squares of its sizes vanish leaves the quartic
    // below without its leading term (S, for a ray along the axis): nothing
    // is met
    if (c * c == 0.0)
        return 0;

    // The quartic in t of the local point Lo + t·Ld: the surface equation
    // divided by S²
    double k = (b * b) / (c * c);
    double K = 1.0 - Ld.y * Ld.y;
    double S = k * (Ld.y * Ld.y) + K;
    if (S == 0.0)
        return 0;
    double T = 4.0 * a * a / (S * S);
    double P2 = 2.0 * (Lo.x * Ld.x + Lo.z * Ld.z);
    double Q2 = Lo.x * Lo.x + Lo.z * Lo.z;
    double p = (2.0 * k * Ld.y * Lo.y + P2) / S;
    double q = (k * (Lo.y * Lo.y) + Q2 + a * a - b * b) / S;
    double coeffs[5] = {q * q - Q2 * T, 2.0 * p * q - P2 * T, p * p + 2.0 * q - K * T, 2.0 * p,
                        1.0};
    double roots[4];
    int16_t count = solveQuartic(coeffs, roots);

    // Keep the roots ahead of the origin, in the solver's order
    int16_t left = 0;
    for (int i = 0; i < count; ++i)
        if (roots[i] >= TORUS_ROOT_EPSILON)
            roots[left++] = roots[i];
    if (left == 0)
        return 0;
    if (left > 2)
        sortRoots(roots, left);

    // The normal: the offset from the tube's centre circle, its height
    // stretched back by b / c. On the axis itself (a tube wider than the ring)
    // the nearest circle point is taken as the centre. A point on the centre
    // circle (a tube too thin for its size to count) has no normal.
    auto normalAt = [&](double t) -> std::optional<Vector3> {
        Vector3 P = Lo + t * Ld;
        Vector3 Q = {P.x, 0.0, P.z};
        Vector3 u = unitIfAny(Q).value_or(Q);
        Vector3 N = P - a * u;
        N.y = N.y * b / c;
        std::optional<Vector3> n = unitIfAny(N);
        if (!n)
            return std::nullopt;
        return toWorld(*n);
    };

    int16_t flags = HIT_FIRST;
    t1 = roots[0];
    std::optional<Vector3> n1 = normalAt(t1);
    if (!n1)
        return 0;
    normal1 = *n1;
    if (left >= 2) {
        t2 = roots[1];
        std::optional<Vector3> n2 = normalAt(t2);
        if (!n2)
            return 0;
        normal2 = *n2;
        flags += HIT_SECOND;
    }

    // An odd number of crossings ahead means the ray starts inside the tube,
    // so the nearest one leaves it; otherwise the farther of the pair does
    if (left % 2 == 1)
        flags += HIT_FIRST_EXIT;
    else
        flags += t1 > t2 ? HIT_FIRST_EXIT : HIT_SECOND_EXIT;
    return flags;
}

int16_t Torus::intersectBoundingSphere(const ShadowRay& localRay, double radius, double& tNear,
                                       double& tFar)
{
    double h = dot(localRay.origin, localRay.direction);
    double disc = h * h - (dot(localRay.origin, localRay.origin) - radius * radius);
    if (disc < 0.0)
        return 0;
    double root = checkedSqrt(disc);
    tNear = -h - root;
    tFar = -h + root;
    return 1;
}

void Torus::scale(double s)
{
    double f = sizeFactor(s);
    majorRadius = majorRadius * f;
    tubeRadius = tubeRadius * f;
    tubeHalfHeight = tubeHalfHeight * f;
    PrimitiveBase::scale(s);
}

void Torus::rotateX(double angle)
{
    rotateFramed(*this, *this, WorldAxis::X, angle);
}
void Torus::rotateY(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Y, angle);
}
void Torus::rotateZ(double angle)
{
    rotateFramed(*this, *this, WorldAxis::Z, angle);
}

int16_t Torus::vertexCount(int16_t coarseness)
{
    int16_t n = meshCoarseness(coarseness);
    return static_cast<int16_t>(n * n);
}

int16_t Torus::polygonCount(int16_t coarseness)
{
    return vertexCount(coarseness);
}

void Torus::addPolygons(PolygonWorld& chunk, int16_t coarseness)
{
    const double pi = std::numbers::pi;
    int16_t n = meshCoarseness(coarseness);
    LongVector centre = toPreviewPoint(position);
    int32_t A = toPreviewUnits(majorRadius);
    int32_t Bt = toPreviewUnits(tubeRadius);
    int32_t Ct = toPreviewUnits(tubeHalfHeight);
    FixedMatrix frame = fixedFrame();
    int16_t first = chunk.verticesAdded;

    // Vertices: n circles of the tube, each of n points, around the ring
    for (int p = 0; p < n; ++p) {
        double phi = 2.0 * pi * p / n;
        for (int q = 0; q < n; ++q) {
            double theta = 2.0 * pi * q / n;
            int32_t rho = truncate32(Bt * checkedCos(theta) + A);
            LongVector local = {truncate32(rho * checkedSin(phi)),
                                truncate32(Ct * checkedSin(theta)),
                                truncate32(rho * checkedCos(phi))};
            chunk.addVertex(centre + transformTransposed(local, frame));
        }
    }

    // Quadrilaterals between neighbouring circles
    auto vertex = [&](int p, int q) { return static_cast<int16_t>(first + p * n + q); };
    for (int p = 0; p < n; ++p) {
        int nextP = (p + 1) % n;
        for (int q = 0; q < n; ++q) {
            int nextQ = (q + 1) % n;
            int16_t quad[4] = {vertex(p, q), vertex(p, nextQ), vertex(nextP, nextQ),
                               vertex(nextP, q)};
            chunk.addPolygon(4, quad);
        }
    }
}
