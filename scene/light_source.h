#pragma once
// LightSource: a point light. Its position is the light's position and its
// colour the light's colour; it is never hit and has no preview mesh.

#include "scene/primitive_base.h"

class LightSource : public Base {
public:
    LightSource(const Vector3& position, const Colour& rgb);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;

    LightSource* nextLight = nullptr; // next older light of the scene's light list
};
