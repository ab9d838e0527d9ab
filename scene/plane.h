#pragma once
// Plane: the infinite flat primitive. Hit from both sides, but a ray that
// meets its back gets a hit marked as leaving, so the tracer shows it only
// from the side its normal faces. It has no preview mesh.

#include "scene/axis.h"
#include "scene/primitive_base.h"

class Plane : public Base, public Axis {
public:
    Plane(const Vector3& normal, double offset);
    Plane(const Vector3& normal, const Vector3& point);
    Plane(const Vector3& p1, const Vector3& p2, const Vector3& p3);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void translate(const Vector3& d) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;

    double planeOffset; // D of row2 · p = D
};

// The one-sided flat test that planes, disks and polygons share: the distance
// along the ray to the plane row2 · p = offset goes to t; returns 0 when the
// ray runs parallel (|d · normal| below PLANE_EPSILON), else d · normal.
double flatDistance(const ShadowRay& ray, const Vector3& normal, double offset, double& t);

// The rotation of a flat object: frame and position turn together, then the
// plane's offset follows the turned position.
void rotateFlat(PrimitiveBase& object, Axis& frame, double& planeOffset, WorldAxis axis,
                double angle);

// The flags of a flat hit: a ray meeting the back (d · normal > 0) leaves.
inline int16_t flatHitFlags(double dn)
{
    return dn > 0.0 ? int16_t(HIT_FIRST | HIT_FIRST_EXIT) : HIT_FIRST;
}
