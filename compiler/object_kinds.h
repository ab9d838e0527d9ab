#pragma once
// The run-time classes that decide where an object goes: lights (the scene
// store's isLight) and solid textures join no group and have no preview mesh.

#include "scene/primitive_base.h"
#include "scene/scene_store.h"
#include "scene/solid_texture.h"

inline bool isTexture(PrimitiveBase* object)
{
    return dynamic_cast<SolidTexture*>(object) != nullptr;
}
