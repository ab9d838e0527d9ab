#pragma once
// Sphere: the SPHERE primitive and the BOUNDINGSPHERE bounding object. It has
// no frame; rotations move only its centre.

#include "scene/fixed_point.h"
#include "scene/primitive_base.h"

class Sphere : public Base {
public:
    Sphere(const Vector3& centre, double radius, const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    double radius;
};

// The latitude and longitude net of the sphere's preview, which the ellipsoid
// shares: the upper pole, n - 1 rings of n vertices from the top down and the
// lower pole, joined by 2n triangles at the poles and n·(n - 2)
// quadrilaterals. Below coarseness 2 it is the two poles alone.
int16_t latitudeNetVertexCount(int16_t coarseness);
int16_t latitudeNetPolygonCount(int16_t coarseness);
// Appends the net with semi-axes a, b, c (preview units) along local X, Y, Z:
// each local vertex turned by the frame when there is one, then moved to
// centre.
void addLatitudeNet(PolygonWorld& chunk, int16_t coarseness, const LongVector& centre, int32_t a,
                    int32_t b, int32_t c, const FixedMatrix* frame);
