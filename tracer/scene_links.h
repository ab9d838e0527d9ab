#pragma once
// What the tracer reads of the rest of the program: the compiled scene
// (sceneRoot, lightList, ambientLevel) and the size of the screen.

#include "gfx/svga.h"
#include "scene/scene_store.h"
