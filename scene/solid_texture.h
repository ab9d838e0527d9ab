#pragma once
// SolidTexture: colours the objects it is attached to by their hit points in
// space, as if they were cut from a block of material. A pattern value s from
// 0 to 1, computed in the texture's own frame and disturbed by turbulence,
// blends two colours. It is never hit and has no colour or mesh of its own;
// moving, turning and scaling it places the pattern.

#include "scene/axis.h"
#include "scene/primitive_base.h"

// The pattern of a texture.
constexpr int16_t TEXTURE_NOISE = 0;     // turbulence alone
constexpr int16_t TEXTURE_PLANES = 1;    // bands across local X
constexpr int16_t TEXTURE_CYLINDERS = 2; // rings about local Y
constexpr int16_t TEXTURE_SPHERES = 3;   // shells about the position
constexpr int16_t TEXTURE_PATTERNS = 4;

// Shift of the turbulence lookups away from the lattice's origin.
constexpr double TEXTURE_OFFSET = 10.0;

class SolidTexture : public PrimitiveBase, public Axis {
public:
    // A noise texture.
    SolidTexture(const Colour& colourA, const Colour& colourB, double wavelength);
    // Any pattern; a pattern number outside 0 .. 3 is taken modulo 4.
    SolidTexture(const Colour& colourA, const Colour& colourB, double wavelength,
                 double turbulenceScale, double turbulenceAmount, int16_t pattern);

    int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                      Vector3& normal2) override;
    void scale(double s) override;
    void rotateX(double angle) override;
    void rotateY(double angle) override;
    void rotateZ(double angle) override;

    // The colour at a world point, each channel 0 to 1; reads the lattice of
    // the current render.
    Vector3 colourAt(const Vector3& point) const;

    Colour colourA;          // weight s in the blend
    Colour colourB;          // weight 1 - s
    double period;           // the wavelength over 2·pi
    double turbulenceScale;  // the turbulence is looked up at turbulenceScale·period
    double turbulenceAmount; // amplitude of the phase shift it gives
    int16_t pattern;
};
