/*
 * Places a light that every ray misses, leaving distances and normals unset.
 */
#include "scene/light_source.h"

LightSource::LightSource(const Vector3& position, const Colour& rgb) : Base(position, rgb) {}

int16_t LightSource::intersect(const IntersectRay&, double&, double&, Vector3&, Vector3&)
{
    return 0;
}
