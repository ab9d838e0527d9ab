#include "tracer/camera.h"

#include "tracer/scene_links.h"

Vector3 cameraPosition = {0.0, 0.0, 0.0};
Vector3 cameraRight = {1.0, 0.0, 0.0};
Vector3 cameraUp = {0.0, 1.0, 0.0};
Vector3 cameraForward = {0.0, 0.0, 1.0};
int16_t renderScale = 0;

void initCameraBasis()
{
    cameraRight = {1.0, 0.0, 0.0};
    cameraUp = {0.0, 1.0, 0.0};
    cameraForward = {0.0, 0.0, 1.0};
}

Ray makePrimaryRay(double x, double y, int16_t width, int16_t height)
{
    // The focal length in pixels: the screen height times the render scale
    const double s = static_cast<double>(screenHeight * renderScale);
    // Offsets from the picture centre, halves in integer arithmetic
    const double dx = x - width / 2;
    const double dy = y - height / 2;
    const Vector3 d = cameraForward + cameraRight * (dx / s) - cameraUp * (dy / s);

    Ray ray;
    ray.origin = cameraPosition;
    ray.direction = unit(d);
    ray.colour = {0.0, 0.0, 0.0};
    ray.insideCount = 0;
    ray.refrIndex = 1.0f;
    return ray;
}
