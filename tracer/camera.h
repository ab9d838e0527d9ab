#pragma once
// The render camera: the eye point, three unit axes and the render scale,
// set by the Render command before each render, and the ray through an image
// position.

#include <cstdint>

#include "scene/ray.h"
#include "scene/vector3.h"

extern Vector3 cameraPosition; // eye point, world units
extern Vector3 cameraRight;    // image x grows along it
extern Vector3 cameraUp;       // image y grows along its negative
extern Vector3 cameraForward;  // viewing direction; the image plane lies at 1 along it
// Scale of the Render dialog; it multiplies the picture size and the focal
// length, so the angle of view does not change with it.
extern int16_t renderScale;

// Gives the camera axes their values at program start.
void initCameraBasis();

// The camera ray through image position (x, y) of a picture width x height;
// (0, 0) is the top-left corner of the top-left pixel.
Ray makePrimaryRay(double x, double y, int16_t width, int16_t height);
