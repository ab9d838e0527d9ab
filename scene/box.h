#pragma once
// Box: the rectangular solid, a centre, three half sizes and a frame. Its ray
// test is the slab method over the three pairs of faces; as a bounding box it
// answers the same way.

#include "scene/axis.h"
#include "scene/primitive_base.h"

class Box : public Base, public Axis {
public:
    // Full sizes along local X, Y and Z.
    Box(const Vector3& centre, double sizeX, double sizeY, double sizeZ, const Colour& rgb);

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

    double halfSize[3];   // along rows 0, 1, 2
    double slabCentre[3]; // row[k] · position

private:
    void placeSlabs();
};
