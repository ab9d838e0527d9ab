#pragma once
// The run-time classes that decide where an object goes: lights and solid
// textures join no group and have no preview mesh.

#include "scene/light_source.h"
#include "scene/primitive_base.h"
#include "scene/solid_texture.h"

inline bool isLight(PrimitiveBase* object)
{
    return dynamic_cast<LightSource*>(object) != nullptr;
}

inline bool isTexture(PrimitiveBase* object)
{
    return dynamic_cast<SolidTexture*>(object) != nullptr;
}
