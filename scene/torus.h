#pragma once
// Torus: a ring about the local Y axis whose tube may be elliptic: half as
// wide in the ring plane as tubeRadius, half as high along the axis as
// tubeHalfHeight. Its ray test is a quartic, solved in closed form after a
// bounding-sphere and a height test have turned most rays away.

#include "scene/axis.h"
#include "scene/primitive_base.h"

// Roots below this distance are dropped.
constexpr double TORUS_ROOT_EPSILON = 1e-10;

class Torus : public Base, public Axis {
public:
    Torus(const Vector3& centre, double majorRadius, double tubeRadius, double tubeHalfHeight,
          const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    // The line of a local ray (unit direction) against the sphere of that
    // radius about the local origin: 1 with both crossing distances, which
    // may lie behind the origin, or 0 when the line misses it.
    static int16_t intersectBoundingSphere(const ShadowRay& localRay, double radius, double& tNear,
                                           double& tFar);

    double majorRadius;    // centre to the middle of the tube
    double tubeRadius;     // half width of the tube in the ring plane
    double tubeHalfHeight; // half height of the tube along the axis
};
