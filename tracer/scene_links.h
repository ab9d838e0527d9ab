#pragma once
// What the tracer reads of the rest of the program: the compiled scene and
// the size of the screen.

#include <cstdint>

#include "scene/bound.h"
#include "scene/light_source.h"

#if __has_include("compiler/scene_store.h")
#include "compiler/scene_store.h"
#else
extern Bound* sceneRoot;
extern LightSource* lightList;
extern double ambientLevel;
#endif

#if __has_include("gfx/svga.h")
#include "gfx/svga.h"
#else
extern int16_t screenWidth;
extern int16_t screenHeight;
#endif
