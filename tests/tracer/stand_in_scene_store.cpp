// The scene globals, for a build without the compiler.
#include "tracer/scene_links.h"

Bound* sceneRoot = nullptr;
LightSource* lightList = nullptr;
double ambientLevel = 0.25;
