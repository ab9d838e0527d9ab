#pragma once
// Ellipse: the ELLIPSOID primitive and the BOUNDINGELLIPSOID bounding object,
// a unit sphere stretched along the three axes of its own frame. Its ray test
// maps the ray into the space where it is the unit sphere.

#include "scene/axis.h"
#include "scene/primitive_base.h"

class Ellipse : public Base, public Axis {
public:
    // Half lengths a, b, c along local X, Y and Z.
    Ellipse(const Vector3& centre, double a, double b, double c, const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    double semiAxes[3]; // along rows 0, 1, 2
};
