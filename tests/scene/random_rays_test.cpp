// Random rays against every primitive in random poses, checked against the
// geometry of the object itself: the object is described independently here
// (centre, axes, sizes, vertices), moved through the same modifiers with
// rotation matrices written from the conventions, and intersected by other
// methods (closest approach, face by face, point in polygon).

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "scene/disk.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/sphere.h"
#include "test_support.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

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
Matrix aboutX(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}
Matrix aboutY(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}
Matrix aboutZ(double a)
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
struct Crossing {
    double t;
    Vector3 normal;
};

struct Model {
    // The crossings ahead, nearest first; nullopt when the ray comes too close
    // to an edge or a tangent for the answer to be clear-cut.
    std::function<std::optional<std::vector<Crossing>>(const ShadowRay&)> crossings;
    bool solid; // a closed solid: entering and leaving hits; else one flat surface
};

struct Tally {
    int rays = 0;
    int hits = 0;
};

void checkRays(const char* name, PrimitiveBase& object, const Model& model, std::mt19937& rng,
               Vector3 around, Tally& tally)
{
    for (int i = 0; i < 400; ++i) {
        ShadowRay ray = {around + randomPoint(rng, 3.0), randomUnit(rng)};
        // Aim half of the rays near the object so that many hit
        if (i % 2 == 0)
            ray.direction = unit(around + randomPoint(rng, 0.8) - ray.origin);
        std::optional<std::vector<Crossing>> expected = model.crossings(ray);
        if (!expected)
            continue;
        ++tally.rays;
        double t1 = NAN, t2 = NAN;
        Vector3 n1, n2;
        int16_t flags = object.intersect(ray, t1, t2, n1, n2);
        SCOPED_TRACE(::testing::Message() << name << " ray " << i << " from " << ray.origin
                                          << " along " << ray.direction << " flags " << flags);

        // The hits the flags mark valid, nearest first
        std::vector<Crossing> got;
        if (flags & HIT_FIRST)
            got.push_back({t1, n1});
        if (flags & HIT_SECOND)
            got.push_back({t2, n2});
        std::sort(got.begin(), got.end(),
                  [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
        ASSERT_EQ(got.size(), expected->size());
        tally.hits += !got.empty();
        for (size_t k = 0; k < got.size(); ++k) {
            // On the surface, with the surface's outward normal
            EXPECT_NEAR(got[k].t, (*expected)[k].t, 1e-8 * std::max(1.0, got[k].t));
            EXPECT_TRUE(near(got[k].normal, (*expected)[k].normal, 1e-8));
            EXPECT_NEAR(length(got[k].normal), 1.0, 1e-12);
        }

        // Leaving where the ray runs along the normal, entering against it
        if (flags & HIT_FIRST) {
            EXPECT_EQ((flags & HIT_FIRST_EXIT) != 0, dot(ray.direction, n1) > 0);
        }
        if (flags & HIT_SECOND) {
            EXPECT_EQ((flags & HIT_SECOND_EXIT) != 0, dot(ray.direction, n2) > 0);
        }
        if (model.solid && got.size() == 2) {
            EXPECT_LT(dot(ray.direction, got[0].normal), 0);
        }
    }
}

// A ray meeting a flat surface with normal n through point p: its distance,
// or nothing when it runs parallel or meets it behind the origin.
std::optional<double> meetPlane(const ShadowRay& ray, const Vector3& p, const Vector3& n)
{
    double along = dot(ray.direction, n);
    if (std::fabs(along) < 1e-9)
        return std::nullopt;
    double t = dot(p - ray.origin, n) / along;
    if (t < 1e-9)
        return std::nullopt;
    return t;
}

TEST(RandomRays, Sphere)
{
    std::mt19937 rng(11);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        double radius = std::uniform_real_distribution<double>(0.2, 1.5)(rng);
        Sphere sphere(centre, radius, WHITE);
        Pose pose = Pose::random(rng);
        pose.apply(sphere);
        Vector3 c = pose.point(centre);
        double r = radius * pose.factor;

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        // Closest approach of the ray's line to the centre
                        double along = dot(c - ray.origin, ray.direction);
                        Vector3 nearest = ray.origin + along * ray.direction;
                        double miss = length(nearest - c);
                        if (std::fabs(miss - r) < 1e-6 ||
                            std::fabs(length(ray.origin - c) - r) < 1e-6)
                            return std::nullopt;
                        std::vector<Crossing> out;
                        if (miss > r)
                            return out;
                        double half = std::sqrt(r * r - miss * miss);
                        for (double t : {along - half, along + half})
                            if (t > 0)
                                out.push_back({t, unit(ray.origin + t * ray.direction - c)});
                        return out;
                    },
                    true};
        checkRays("sphere", sphere, model, rng, c, tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

TEST(RandomRays, Box)
{
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> size(0.3, 2.5);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        double sizes[3] = {size(rng), size(rng), size(rng)};
        Box box(centre, sizes[0], sizes[1], sizes[2], WHITE);
        Pose pose = Pose::random(rng);
        pose.apply(box);
        Vector3 c = pose.point(centre);
        Vector3 axes[3] = {pose.direction({1, 0, 0}), pose.direction({0, 1, 0}),
                           pose.direction({0, 0, 1})};
        double half[3];
        for (int k = 0; k < 3; ++k)
            half[k] = sizes[k] / 2 * pose.factor;

        // Face by face: each of the six rectangles on its own
        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        for (int k = 0; k < 3; ++k) {
                            for (double side : {-1.0, 1.0}) {
                                Vector3 n = side * axes[k];
                                std::optional<double> t = meetPlane(ray, c + half[k] * n, n);
                                if (!t)
                                    continue;
                                Vector3 q = ray.origin + *t * ray.direction - c;
                                bool inside = true;
                                for (int j = 0; j < 3; ++j) {
                                    if (j == k)
                                        continue;
                                    double edge = half[j] - std::fabs(dot(q, axes[j]));
                                    if (std::fabs(edge) < 1e-6)
                                        return std::nullopt;
                                    inside = inside && edge > 0;
                                }
                                if (inside)
                                    out.push_back({*t, n});
                            }
                        }
                        std::sort(out.begin(), out.end(),
                                  [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
                        return out;
                    },
                    true};
        checkRays("box", box, model, rng, c, tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

TEST(RandomRays, Disks)
{
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> size(0.3, 1.5);
    Tally tally;
    for (int trial = 0; trial < 40; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        // Half circular disks facing a random way, half elliptic ones facing +Y
        bool elliptic = trial % 2 == 1;
        Vector3 normal = randomUnit(rng) * size(rng);
        double a = size(rng), b = elliptic ? size(rng) : a;
        std::optional<Disk> disk;
        if (elliptic)
            disk.emplace(centre, a, b);
        else
            disk.emplace(normal, centre, a);
        Pose pose = Pose::random(rng);
        pose.apply(*disk);
        Vector3 c = pose.point(centre);
        Vector3 n = pose.direction(elliptic ? Vector3{0, 1, 0} : unit(normal));
        // The elliptic disk's semi-axis a lies along X and b along Z
        Vector3 alongA = pose.direction({1, 0, 0});
        Vector3 alongB = pose.direction({0, 0, 1});
        double ra = a * pose.factor, rb = b * pose.factor;

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        if (std::fabs(dot(ray.direction, n)) < 1e-6)
                            return std::nullopt;
                        std::optional<double> t = meetPlane(ray, c, n);
                        if (!t)
                            return out;
                        Vector3 q = ray.origin + *t * ray.direction - c;
                        double rim;
                        if (elliptic) {
                            double u = dot(q, alongA) / ra, v = dot(q, alongB) / rb;
                            rim = u * u + v * v - 1;
                        } else {
                            rim = dot(q, q) / (ra * ra) - 1;
                        }
                        if (std::fabs(rim) < 1e-6)
                            return std::nullopt;
                        if (rim < 0)
                            out.push_back({*t, n});
                        return out;
                    },
                    false};
        checkRays(elliptic ? "elliptic disk" : "disk", *disk, model, rng, c, tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 10);
}

TEST(RandomRays, Plane)
{
    std::mt19937 rng(14);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 normal = randomUnit(rng) * 2.0;
        Vector3 point = randomPoint(rng, 1.0);
        Plane plane(normal, point);
        Pose pose = Pose::random(rng);
        pose.apply(plane);
        Vector3 p = pose.point(point);
        Vector3 n = pose.direction(unit(normal));

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        if (std::fabs(dot(ray.direction, n)) < 1e-6)
                            return std::nullopt;
                        if (std::optional<double> t = meetPlane(ray, p, n))
                            out.push_back({*t, n});
                        return out;
                    },
                    false};
        checkRays("plane", plane, model, rng, p, tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

TEST(RandomRays, ConvexPolygons)
{
    std::mt19937 rng(15);
    std::uniform_real_distribution<double> unitInterval(0, 1);
    Tally tally;
    for (int trial = 0; trial < 30; ++trial) {
        // Vertices on an ellipse in a random plane, in counter-clockwise order
        int count = 3 + trial % 11;
        Vector3 centre = randomPoint(rng, 1.0);
        Vector3 e1 = randomUnit(rng);
        Vector3 e2 = unit(cross(randomUnit(rng), e1));
        double ra = 0.3 + unitInterval(rng), rb = 0.3 + unitInterval(rng);
        std::vector<double> angles(count);
        for (double& a : angles)
            a = 2 * std::numbers::pi * unitInterval(rng);
        std::sort(angles.begin(), angles.end());
        std::vector<Vector3> v;
        for (double a : angles)
            v.push_back(centre + ra * std::cos(a) * e1 + rb * std::sin(a) * e2);
        Vector3 normal0 = cross(e1, e2);
        // Skip slivers whose first edges are nearly parallel
        if (length(cross(unit(v[count - 1] - v[0]), unit(v[0] - v[1]))) < 1e-3)
            continue;
        Polygon polygon(static_cast<int16_t>(count), v.data(), WHITE);
        Pose pose = Pose::random(rng);
        pose.apply(polygon);
        for (Vector3& w : v)
            w = pose.point(w);
        Vector3 n = pose.direction(normal0);

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        if (std::fabs(dot(ray.direction, n)) < 1e-6)
                            return std::nullopt;
                        std::optional<double> t = meetPlane(ray, v[0], n);
                        if (!t)
                            return out;
                        Vector3 q = ray.origin + *t * ray.direction;
                        // Inside a convex polygon: left of every edge, seen from the normal
                        bool inside = true;
                        for (int i = 0; i < count; ++i) {
                            Vector3 edge = v[(i + 1) % count] - v[i];
                            double side = dot(cross(edge, q - v[i]), n) / length(edge);
                            if (std::fabs(side) < 1e-6)
                                return std::nullopt;
                            inside = inside && side > 0;
                        }
                        if (inside)
                            out.push_back({*t, n});
                        return out;
                    },
                    false};
        checkRays("polygon", polygon, model, rng, pose.point(centre), tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 10);
}

} // namespace
