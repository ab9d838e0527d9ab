#pragma once
// The independent side of the random-ray tests: objects are described here
// by their own geometry, moved through the same modifiers with rotation
// matrices written from the conventions, and a ray's crossings found by other
// methods; checkRays then holds an object's answers against that model.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "scene/primitive_base.h"
#include "test_support.h"

// A 3 x 3 matrix acting on column vectors.
struct Matrix {
    double m[3][3];
    Vector3 operator*(const Vector3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// A positive angle about X takes (0, 1, 0) to (0, cos a, -sin a), about Y
// takes (1, 0, 0) to (cos a, 0, sin a), about Z takes (1, 0, 0) to
// (cos a, -sin a, 0).
inline Matrix aboutX(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}
inline Matrix aboutY(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}
inline Matrix aboutZ(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// The moves every object gets, applied to the object and to the model.
struct Pose {
    Vector3 shift;
    Vector3 pivot;
    double angles[3];
    double factor;

    static Pose random(std::mt19937& rng)
    {
        std::uniform_real_distribution<double> angle(-3.2, 3.2), factor(0.4, 2.5);
        Pose p;
        p.shift = randomPoint(rng, 1.0);
        p.pivot = randomPoint(rng, 1.0);
        for (double& a : p.angles)
            a = angle(rng);
        p.factor = factor(rng);
        return p;
    }
    void apply(PrimitiveBase& object) const
    {
        object.translate(shift);
        object.referencePoint = pivot;
        object.rotateX(angles[0]);
        object.rotateY(angles[1]);
        object.rotateZ(angles[2]);
        object.scale(factor);
    }
    // Where a point of the object as built ends up.
    Vector3 point(const Vector3& p) const
    {
        Vector3 q = p + shift;
        Vector3 turned = pivot + direction(q - pivot);
        return pivot + factor * (turned - pivot);
    }
    Vector3 direction(const Vector3& d) const
    {
        return aboutZ(angles[2]) * (aboutY(angles[1]) * (aboutX(angles[0]) * d));
    }
};

// What the independent geometry says about one ray: the distances ahead of
// the origin at which it meets the surface, with the outward normal there.
// `outward` is the true outward direction of the surface there when the
// object's normal is only an approximation of it (stretched shapes); zero
// when the normal is exact.
struct Crossing {
    double t;
    Vector3 normal;
    Vector3 outward = {0, 0, 0};
    bool exit = false; // for the object's hits: the flags mark it as leaving
};

struct Model {
    // The crossings ahead, nearest first; nullopt when the ray comes too close
    // to an edge or a tangent for the answer to be clear-cut.
    std::function<std::optional<std::vector<Crossing>>(const ShadowRay&)> crossings;
    bool solid; // a closed solid: entering and leaving hits; else one flat surface
    // How many of the nearest crossings the object reports at most.
    size_t reported = 2;
};

struct Tally {
    int rays = 0;
    int hits = 0;
};

// Random rays about `around`, half of them aimed at it; `extraRays` adds rays
// of the caller's choice (along axes, in ring planes) to the random ones.
inline void checkRays(const char* name, PrimitiveBase& object, const Model& model,
                      std::mt19937& rng, Vector3 around, Tally& tally,
                      const std::vector<ShadowRay>& extraRays = {}, double tolerance = 1e-8)
{
    const int randomRays = 400;
    for (int i = 0; i < randomRays + static_cast<int>(extraRays.size()); ++i) {
        ShadowRay ray;
        if (i < randomRays) {
            ray = {around + randomPoint(rng, 3.0), randomUnit(rng)};
            // Aim half of the rays near the object so that many hit
            if (i % 2 == 0)
                ray.direction = unit(around + randomPoint(rng, 0.8) - ray.origin);
        } else {
            ray = extraRays[i - randomRays];
        }
        std::optional<std::vector<Crossing>> expected = model.crossings(ray);
        if (!expected)
            continue;
        if (expected->size() > model.reported)
            expected->resize(model.reported);
        ++tally.rays;
        double t1 = NAN, t2 = NAN;
        Vector3 n1, n2;
        int16_t flags = object.intersect(ray, t1, t2, n1, n2);
        SCOPED_TRACE(::testing::Message() << name << " ray " << i << " from " << ray.origin
                                          << " along " << ray.direction << " flags " << flags);

        // The hits the flags mark valid, nearest first
        std::vector<Crossing> got;
        if (flags & HIT_FIRST)
            got.push_back({t1, n1, {0, 0, 0}, (flags & HIT_FIRST_EXIT) != 0});
        if (flags & HIT_SECOND)
            got.push_back({t2, n2, {0, 0, 0}, (flags & HIT_SECOND_EXIT) != 0});
        std::sort(got.begin(), got.end(),
                  [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
        ASSERT_EQ(got.size(), expected->size());
        tally.hits += !got.empty();
        for (size_t k = 0; k < got.size(); ++k) {
            // On the surface, with the surface's outward normal
            EXPECT_NEAR(got[k].t, (*expected)[k].t, tolerance * std::max(1.0, got[k].t));
            EXPECT_TRUE(near(got[k].normal, (*expected)[k].normal, tolerance));
            EXPECT_NEAR(length(got[k].normal), 1.0, 1e-12);

            // Leaving where the ray runs along the surface's outward
            // direction, entering against it
            const Crossing& e = (*expected)[k];
            Vector3 outward = isZero(e.outward) ? e.normal : e.outward;
            EXPECT_EQ(got[k].exit, dot(ray.direction, outward) > 0) << "hit " << k;
        }
        if (model.solid && got.size() == 2) {
            EXPECT_FALSE(got[0].exit);
        }
    }
}
