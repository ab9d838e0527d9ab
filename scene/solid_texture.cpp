/*
 * Works out the colour of a two-colour pattern at a point in space. colourAt moves the point into
 * the texture's frame, derives a blend weight s from turbulence alone or from a sine wave shifted
 * by turbulence, and mixes the colours by it. renderTurbulence must be set before colourAt is
 * called.
 */
#include "scene/solid_texture.h"

#include <algorithm>

#include "platform/core/checked_math.h"
#include "scene/noise.h"

using runtime::checkedPow;
using runtime::checkedSin;
using runtime::checkedSqrt;

namespace {

constexpr double TWO_PI = 6.283185307179586;

// The turbulence of the current render at the local point L seen at the
// given period, clamped to 0 .. 1.
double turbulenceAt(const Vector3& L, double period)
{
    double w = renderTurbulence->turbulence(static_cast<float>((L.x + TEXTURE_OFFSET) / period),
                                            static_cast<float>((L.y + TEXTURE_OFFSET) / period),
                                            static_cast<float>((L.z + TEXTURE_OFFSET) / period));
    return std::clamp(w, 0.0, 1.0);
}

int16_t patternOf(int16_t number)
{
    // In C++ the remainder of a negative number is not positive, so 4 is added before the second
    // remainder: -1 gives 3, and 5 gives 1.
    return static_cast<int16_t>((number % TEXTURE_PATTERNS + TEXTURE_PATTERNS) % TEXTURE_PATTERNS);
}

} // namespace

SolidTexture::SolidTexture(const Colour& colourA, const Colour& colourB, double wavelength)
    : SolidTexture(colourA, colourB, wavelength, 1.0, 0.0, TEXTURE_NOISE)
{
}

// Dividing by 2·pi makes the sine of v / period in colourAt repeat once per wavelength. The period
// is a divisor there, so the wavelength must not be 0.
SolidTexture::SolidTexture(const Colour& colourA, const Colour& colourB, double wavelength,
                           double turbulenceScale, double turbulenceAmount, int16_t pattern)
    : PrimitiveBase({0.0, 0.0, 0.0}), colourA(colourA), colourB(colourB),
      period(wavelength / TWO_PI), turbulenceScale(turbulenceScale),
      turbulenceAmount(turbulenceAmount), pattern(patternOf(pattern))
{
}

int16_t SolidTexture::intersect(const IntersectRay&, double&, double&, Vector3&, Vector3&)
{
    return 0;
}

void SolidTexture::scale(double s)
{
    PrimitiveBase::scale(s);
    period = period * s;
}

void SolidTexture::rotateX(double angle)
{
    rotateFrameX(angle);
}
void SolidTexture::rotateY(double angle)
{
    rotateFrameY(angle);
}
void SolidTexture::rotateZ(double angle)
{
    rotateFrameZ(angle);
}

Vector3 SolidTexture::colourAt(const Vector3& point) const
{
    // The point in the texture's frame
    Vector3 L = toLocal(point - position);

    double s;
    if (pattern == TEXTURE_NOISE) {
        s = turbulenceAt(L, period);
    } else {
        // The distance the pattern repeats along
        double v;
        if (pattern == TEXTURE_PLANES)
            v = L.x;
        else if (pattern == TEXTURE_CYLINDERS)
            v = checkedSqrt(L.x * L.x + L.z * L.z);
        else
            v = checkedSqrt(L.x * L.x + L.y * L.y + L.z * L.z);

        // A sine wave along it, its phase shifted by the turbulence
        double w = turbulenceAt(L, turbulenceScale * period);
        // The phase shift runs from -turbulenceAmount at w = 0 to +turbulenceAmount at w = 1; the
        // sine is then moved from -1 .. 1 to 0 .. 1.
        s = (checkedSin(v / period + turbulenceAmount * (2.0 * w - 1.0)) + 1.0) / 2.0;

        // Sharpen the wave into rings or bands
        if (pattern == TEXTURE_CYLINDERS) {
            s = checkedSin(30.0 * s) / 8.0 + 0.75 * (s * s * s);
            if (s > 1.0)
                s = 1.0;
            // The ripple can outweigh the cube when s is small: s = 0.157 gives about -0.125 +
            // 0.003 = -0.122, a negative weight.
            if (s < 0.0)
                s = 0.0;
        } else {
            // Keeps 0, 0.5 and 1 in place and pulls values between them towards 0.5: 0.75 becomes
            // about 0.516.
            s = (checkedPow(2.0 * s - 1.0, 5.0) + 1.0) / 2.0;
        }
    }

    // Blend the two colours
    return {colourB.red * (1.0 - s) / 255.0 + colourA.red * s / 255.0,
            colourB.green * (1.0 - s) / 255.0 + colourA.green * s / 255.0,
            colourB.blue * (1.0 - s) / 255.0 + colourA.blue * s / 255.0};
}
