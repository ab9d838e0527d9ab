// The screen size, for a build without the screen layer.
#include "tracer/scene_links.h"

int16_t screenWidth = 640;
int16_t screenHeight = 480;
