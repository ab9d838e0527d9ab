// Objects at the extremes the compiler lets through once a scene is scaled
// to unit size (sizes from 1e-18 to 1e18, a torus tube's sizes within a
// factor 1e4, texture wavelengths from 1e-18), met by rays from as far as
// a ray of a render starts (1e7) in every direction, with the traps of
// LUMO on: no ray test and no texture lookup faults.

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/ellipse.h"
#include "scene/noise.h"
#include "scene/solid_texture.h"
#include "scene/sphere.h"
#include "scene/torus.h"
#include "tests/support/expanded_memory.h"
#include "tests/support/fault_free.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};
constexpr double SMALLEST_SIZE = 1e-18;
constexpr double LARGEST_SIZE = 1e18;
constexpr double REACH = 1e7;

class Draw {
public:
    explicit Draw(unsigned seed) : rng(seed) {}

    // Log-uniform between the bounds, with either sign now and then.
    double size(double low = SMALLEST_SIZE, double high = LARGEST_SIZE)
    {
        std::uniform_real_distribution<double> e(std::log10(low), std::log10(high));
        return std::pow(10.0, e(rng));
    }
    double signedSize() { return (pick(4) == 0 ? -1.0 : 1.0) * size(); }
    double unit() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng); }
    Vector3 direction()
    {
        std::normal_distribution<double> g;
        Vector3 d = {g(rng), g(rng), g(rng)};
        // Now and then straight along an axis
        if (pick(4) == 0)
            d = pick(3) == 0 ? Vector3{0, 1, 0} : pick(2) ? Vector3{1, 0, 0} : Vector3{0, 0, -1};
        return d / std::sqrt(dot(d, d));
    }
    Vector3 position() { return {unit(), unit(), unit()}; }
    // An origin anywhere within the reach of a render's rays, near the
    // object or far from it
    Vector3 origin(const Vector3& near)
    {
        const double r = pick(3) == 0 ? 0.0 : size(1e-12, REACH);
        return near + r * direction();
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

private:
    std::mt19937 rng;
};

std::unique_ptr<PrimitiveBase> makeObject(Draw& d, int kind)
{
    const Vector3 c = d.position();
    switch (kind) {
    case 0:
        return std::make_unique<Sphere>(c, d.signedSize(), WHITE);
    case 1:
        return std::make_unique<Ellipse>(c, d.signedSize(), d.signedSize(), d.signedSize(), WHITE);
    case 2: {
        const double b = d.size();
        const double c2 = b * d.size(1e-4, 1e4);
        return std::make_unique<Torus>(c, d.signedSize(), b, c2, WHITE);
    }
    case 3:
        return std::make_unique<Cone>(c, d.size(), d.size(), d.size(), WHITE);
    case 4: {
        // End points as statement numbers give them: apart by more than
        // their own rounding
        const Vector3 end = c + d.size(1e-9, LARGEST_SIZE) * d.direction();
        return std::make_unique<Cone>(c, end, d.size(), d.size(), WHITE);
    }
    case 5: {
        // Semi-axes of statement numbers: their ratio within 1e-19 .. 1e19
        const double a = d.size();
        return std::make_unique<Cylinder>(c, a, a / d.size(1e-19, 1e19), d.size(), WHITE);
    }
    case 6:
        return std::make_unique<Disk>(d.direction(), c, d.size());
    default:
        return std::make_unique<Box>(c, d.size(), d.size(), d.size(), WHITE);
    }
}

TEST(BoundedSizes, RaysMeetObjectsAtTheBoundsWithoutAFault)
{
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_TRUE(runsWithoutFault([&] {
            Draw d(static_cast<unsigned>(kind));
            for (int object = 0; object < 1000; ++object) {
                std::unique_ptr<PrimitiveBase> o = makeObject(d, kind);
                // Turned now and then
                if (d.pick(2) == 0)
                    o->rotateX(d.unit() * 3);
                for (int ray = 0; ray < 200; ++ray) {
                    const Vector3 towards = d.pick(2) ? o->position : d.position();
                    const Vector3 from = d.origin(towards);
                    Vector3 dir = d.pick(2) ? towards - from : d.direction();
                    if (dot(dir, dir) == 0.0)
                        dir = d.direction();
                    const ShadowRay r = {from, dir / std::sqrt(dot(dir, dir))};
                    double t1 = 0, t2 = 0;
                    Vector3 n1{}, n2{};
                    o->intersect(r, t1, t2, n1, n2);
                }
            }
        })) << "kind "
            << kind;
    }
}

TEST(BoundedSizes, TexturesAtTheSmallestWavelengthFaultNowhereWithinReach)
{
    EXPECT_TRUE(runsWithoutFault([] {
        startEms(16);
        EMSturbulence3D lattice(0);
        renderTurbulence = &lattice;
        Draw d(3);
        for (int pattern = 0; pattern < 4; ++pattern) {
            for (double wavelength : {1e-18, 1e-5, 1.0, 1e18}) {
                SolidTexture texture({255, 0, 0}, {0, 0, 255}, wavelength, d.size(1e-10, 1e9),
                                     1e9 * d.unit(), static_cast<int16_t>(pattern));
                for (int i = 0; i < 1000; ++i) {
                    const Vector3 p = d.origin(d.position());
                    const Vector3 colour = texture.colourAt(p);
                    if (!std::isfinite(colour.x + colour.y + colour.z))
                        ::_exit(3);
                }
            }
        }
        renderTurbulence = nullptr;
    }));
}

} // namespace
