#pragma once
// Disk: the flat circular or elliptic disk, also the end cap of closed
// cylinders and cones. One-sided: a hit on its back is reported as leaving.
// Its preview is one polygon along the rim.

#include "scene/axis.h"
#include "scene/primitive_base.h"

class Disk : public Base, public Axis {
public:
    // A circular disk facing along normal.
    Disk(const Vector3& normal, const Vector3& centre, double radius);
    // An elliptic disk facing +Y, semi-axis a along X and b along Z.
    Disk(const Vector3& centre, double a, double b);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void translate(const Vector3& d) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    double planeOffset;   // D of row2 · p = D
    double radius;        // semi-axis along row0
    double axisRatio;     // semi-axis along row0 over the one along row1
    double radiusSquared; // bound of the inside test
};
