#pragma once
// The run-time classes that decide where an object goes: lights and solid
// textures join no group and have no preview mesh.

#include "scene/light_source.h"
#include "scene/primitive_base.h"
#if __has_include("scene/solid_texture.h")
#include "scene/solid_texture.h"
#define LUMO_HAVE_SOLID_TEXTURE 1
#endif

inline bool isLight(PrimitiveBase* object) { return dynamic_cast<LightSource*>(object) != nullptr; }

inline bool isTexture([[maybe_unused]] PrimitiveBase* object)
{
#ifdef LUMO_HAVE_SOLID_TEXTURE
    return dynamic_cast<SolidTexture*>(object) != nullptr;
#else
    return false;
#endif
}
