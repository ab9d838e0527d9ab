/*
 * Gives scene objects their shared placement and the defaults for a class with no colour or mesh.
 * Translation carries the reference point along; scaling and turning leave it fixed and move the
 * position about it. Base replaces the colour defaults with a stored colour.
 */
#include "scene/primitive_base.h"

#include "platform/core/checked_math.h"

namespace {

template <typename Turn> void turnAboutReference(PrimitiveBase& object, double angle, Turn turn)
{
    double c = runtime::checkedCos(angle);
    double s = runtime::checkedSin(angle);
    Vector3 offset = object.position - object.referencePoint;
    // Adding the reference point back makes it the centre of the turn instead of the world origin.
    object.position = object.referencePoint + turn(offset, c, s);
}

} // namespace

int16_t meshCoarseness(int16_t coarseness)
{
    if (coarseness < 0)
        return 0;
    if (coarseness > MAX_MESH_COARSENESS)
        return MAX_MESH_COARSENESS;
    return coarseness;
}

PrimitiveBase::PrimitiveBase(const Vector3& position) : position(position) {}

void PrimitiveBase::translate(const Vector3& d)
{
    position = position + d;
    referencePoint = referencePoint + d;
}

void PrimitiveBase::scale(double s)
{
    // With the reference point at x = 1 and the position at x = 3, s = 2 gives 5 and s = -1 gives
    // -1.
    position = referencePoint + s * (position - referencePoint);
}

void PrimitiveBase::rotateX(double angle)
{
    turnAboutReference(*this, angle, turnX);
}
void PrimitiveBase::rotateY(double angle)
{
    turnAboutReference(*this, angle, turnY);
}
void PrimitiveBase::rotateZ(double angle)
{
    turnAboutReference(*this, angle, turnZ);
}

Colour* PrimitiveBase::colour()
{
    return nullptr;
}

void PrimitiveBase::setColour(const Colour&) {}

int16_t PrimitiveBase::vertexCount(int16_t)
{
    return 0;
}

int16_t PrimitiveBase::polygonCount(int16_t)
{
    return 0;
}

void PrimitiveBase::addPolygons(PolygonWorld&, int16_t) {}

Base::Base(const Vector3& position, const Colour& rgb) : PrimitiveBase(position), rgb(rgb) {}

Colour* Base::colour()
{
    // Points into the object, so writing through it recolours the object.
    return &rgb;
}

void Base::setColour(const Colour& rgb)
{
    this->rgb = rgb;
}
