#pragma once
// Cylinder: the open tube of CYLINDER and BOUNDINGCYLINDER (and, with two
// disks, CLOSEDCYLINDER): circular or elliptic, of finite length along its
// local Y axis, without end caps. As the bounding object of a group it only
// answers whether a ray meets its closed volume.

#include "scene/axis.h"
#include "scene/primitive_base.h"

// An axis ratio this close to 1 is a circular tube.
constexpr double CYLINDER_RATIO_TOLERANCE = 1e-12;

class Cylinder : public Base, public Axis {
public:
    // A circular tube along world Y.
    Cylinder(const Vector3& centre, double radius, double length, const Colour& rgb);
    // An elliptic tube along world Y, semi-axis a along X and b along Z.
    Cylinder(const Vector3& centre, double a, double b, double length, const Colour& rgb);
    // A circular tube from end1 to end2.
    Cylinder(const Vector3& end1, const Vector3& end2, double radius, const Colour& rgb);
    // An elliptic tube from end1 to end2, semi-axis a along its local X.
    Cylinder(const Vector3& end1, const Vector3& end2, double a, double b, const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;
    int16_t vertexCount(int16_t coarseness) override;
    int16_t polygonCount(int16_t coarseness) override;
    void addPolygons(PolygonWorld& chunk, int16_t coarseness) override;

    double radius;    // semi-axis along row0
    double axisRatio; // semi-axis along row0 over the one along row2
    double length;    // full length along row1, centred on the position

private:
    // The length and the frame of a tube from end1 to end2.
    void placeBetween(const Vector3& end1, const Vector3& end2);
};

// The ring of quadrilaterals that the previews of tubes and cones share: for
// i = 0 .. n-1 around the axis (local Y, phi = 2·pi·i/n), the vertex
// (trunc(r0·sin phi), y0, trunc(z0·cos phi)) then (trunc(r1·sin phi), y1,
// trunc(z1·cos phi)), turned by the frame and moved to centre, and the
// quadrilateral from each pair to the next.
struct RingMesh {
    int32_t r0, z0, y0; // the first circle: its semi-axes along X and Z, its height
    int32_t r1, z1, y1; // the second circle
};
int16_t ringMeshVertexCount(int16_t coarseness);
int16_t ringMeshPolygonCount(int16_t coarseness);
void addRingMesh(PolygonWorld& chunk, int16_t coarseness, const LongVector& centre,
                 const FixedMatrix& frame, const RingMesh& ring);
