#pragma once
// Cone: the open cone and truncated cone of CONE (and, with disks as caps,
// CLOSEDCONE), part of a double cone whose apex lies on the local Y axis,
// between the base circle at the position and the top circle, without caps.

#include "scene/axis.h"
#include "scene/primitive_base.h"

// The smallest difference of radii: equal radii make a very slender cone, in
// effect a tube.
constexpr double CONE_SLOPE_EPSILON = 1e-10;

class Cone : public Base, public Axis {
public:
    // A pointed cone standing on its base, apex up.
    Cone(const Vector3& apex, double radius, double height, const Colour& rgb);
    // A truncated cone on baseCentre, the larger radius at the base and the
    // smaller length above it along +Y.
    Cone(const Vector3& baseCentre, double r1, double r2, double length, const Colour& rgb);
    // A truncated cone from end1 (the wide end) to end2 (the narrow end).
    Cone(const Vector3& end1, const Vector3& end2, double r1, double r2, const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    double radius; // of the base circle
    double height; // base centre to apex, along row1
    double cut;    // apex back to the top circle; 0 for a pointed cone

private:
    // The larger radius and, from the distance between the two circles, the
    // height and cut of the cone through them.
    void shape(double r1, double r2, double distance);
};
