#pragma once
// Axis: the local frame of an oriented object, three rows that are its local
// X, Y and Z axes in world coordinates.

#include "scene/fixed_point.h"
#include "scene/primitive_base.h"
#include "scene/vector3.h"

class Axis {
public:
    Axis(); // the identity frame

    // (v · row0, v · row1, v · row2): a world direction, or a point's offset
    // from the object's position, in local coordinates.
    Vector3 toLocal(const Vector3& v) const;
    // v.x · row0 + v.y · row1 + v.z · row2: a local direction in world
    // coordinates.
    Vector3 toWorld(const Vector3& v) const;

    // Turn every row as the matching PrimitiveBase rotation turns a point's
    // offset from its pivot, then divide each row by its own length. The rows
    // are not made orthogonal again.
    void rotateFrameX(double angle);
    void rotateFrameY(double angle);
    void rotateFrameZ(double angle);

    // The frame in 2.14 fixed point, for building preview meshes.
    FixedMatrix fixedFrame() const;

    // The frame of a flat object facing along `normal`: row2 the unit normal,
    // row1 = row2 x q where q is the unit normal with its components shifted
    // one place (unit(row2 x q) when unitRows), row0 = row2 x row1. A normal
    // parallel to (1, 1, 1), for which q lies along the normal, takes the
    // world X axis as q instead.
    void setFromNormal(const Vector3& normal, bool unitRows);

    // The frame of a tube or cone along `axis` (the difference of its end
    // points): row1 the unit axis; row0 the unit part, square to row1, of the
    // unit axis with its components shifted one place; row2 = row1 x row0.
    // An axis parallel to (1, 1, 1), along which that shifted vector lies,
    // takes the world X axis in its place.
    void setFromAxis(const Vector3& axis);

    Vector3 rows[3];
};

enum class WorldAxis { X, Y, Z };

// The rotation of a framed object: its frame turns first, then its position
// about the reference point, by the same rotation, so every local point stays
// on the turned object.
void rotateFramed(PrimitiveBase& object, Axis& frame, WorldAxis axis, double angle);
