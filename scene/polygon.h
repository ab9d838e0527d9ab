#pragma once
// Polygon: a flat polygon of 3 to 13 vertices, kept as two-dimensional
// coordinates in a frame of its plane. A hit point is inside when the
// triangles it forms with the edges add up to the polygon's own area. Like a
// plane it is hit from both sides, its back reported as leaving.

#include <memory>
#include <optional>

#include "scene/axis.h"
#include "scene/primitive_base.h"

// The unit normal a polygon of these n vertices gets: from the closing edge
// and the first edge not parallel to it. None when the two edges' cross
// product is zero (the vertices lie on one line, up to rounding).
std::optional<Vector3> polygonNormal(int16_t n, const Vector3* vertices);

class Polygon : public Base, public Axis {
public:
    Polygon(int16_t n, const Vector3* vertices, const Colour& rgb);
    // A copy with a vertex block of its own; links, highlight brightness and
    // flags take their construction defaults.
    Polygon(const Polygon& other);
    ~Polygon() override;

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

    int16_t numVertices;
    double* localX;     // along row0, relative to the position (first half of the block)
    double* localY;     // along row1 (second half)
    double planeOffset; // D of row2 · p = D
    double doubleArea;  // twice the area of the local polygon

private:
    void measureArea();
};
