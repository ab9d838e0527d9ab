/*
 * Keeps a local frame as three rows, the local axes in world coordinates. toLocal takes dot
 * products with the rows and toWorld sums the rows weighted by the components, so the two undo
 * each other only while the rows are orthonormal.
 */
#include "scene/axis.h"

#include "platform/core/checked_math.h"

namespace {

template <typename Turn> void turnRows(Vector3 rows[3], double angle, Turn turn)
{
    double c = runtime::checkedCos(angle);
    double s = runtime::checkedSin(angle);
    // Rescaling keeps rounding errors from building up in the row lengths over many turns.
    for (int i = 0; i < 3; ++i)
        rows[i] = unit(turn(rows[i], c, s));
}

} // namespace

Axis::Axis() : rows{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

Vector3 Axis::toLocal(const Vector3& v) const
{
    return {dot(v, rows[0]), dot(v, rows[1]), dot(v, rows[2])};
}

Vector3 Axis::toWorld(const Vector3& v) const
{
    return v.x * rows[0] + v.y * rows[1] + v.z * rows[2];
}

void Axis::rotateFrameX(double angle)
{
    turnRows(rows, angle, turnX);
}
void Axis::rotateFrameY(double angle)
{
    turnRows(rows, angle, turnY);
}
void Axis::rotateFrameZ(double angle)
{
    turnRows(rows, angle, turnZ);
}

FixedMatrix Axis::fixedFrame() const
{
    return toFixedMatrix(rows);
}

void Axis::setFromNormal(const Vector3& normal, bool unitRows)
{
    double len = length(normal);
    Vector3 q = Vector3{normal.y, normal.z, normal.x} / len;
    rows[2] = normal / len;
    Vector3 side = cross(rows[2], q);
    // A normal with equal components, such as (1, 1, 1), is its own cyclic shift and gives no side
    // direction.
    if (isZero(side))
        side = cross(rows[2], Vector3{1.0, 0.0, 0.0});
    // Without unitRows, rows 1 and 0 keep the sine of the angle between normal and shift as their
    // length: about 0.866 for (1, 1, 0).
    rows[1] = unitRows ? unit(side) : side;
    rows[0] = cross(rows[2], rows[1]);
}

void Axis::setFromAxis(const Vector3& axis)
{
    // Below this length the square part of the shifted axis has no usable
    // direction left.
    constexpr double PARALLEL_TOLERANCE = 1e-6;
    double len = length(axis);
    rows[1] = axis / len;
    Vector3 p = Vector3{axis.y, axis.z, axis.x} / len;
    Vector3 side = p - dot(p, rows[1]) * rows[1];
    if (length(side) < PARALLEL_TOLERANCE) {
        p = {1.0, 0.0, 0.0};
        side = p - dot(p, rows[1]) * rows[1];
    }
    rows[0] = unit(side);
    rows[2] = cross(rows[1], rows[0]);
}

void rotateFramed(PrimitiveBase& object, Axis& frame, WorldAxis axis, double angle)
{
    switch (axis) {
    case WorldAxis::X:
        frame.rotateFrameX(angle);
        // The qualified call runs the base-class turn even if a derived class has its own rotateX.
        object.PrimitiveBase::rotateX(angle);
        break;
    case WorldAxis::Y:
        frame.rotateFrameY(angle);
        object.PrimitiveBase::rotateY(angle);
        break;
    case WorldAxis::Z:
        frame.rotateFrameZ(angle);
        object.PrimitiveBase::rotateZ(angle);
        break;
    }
}
