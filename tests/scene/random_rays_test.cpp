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

#include "ray_model.h"
#include "scene/box.h"
#include "scene/disk.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/sphere.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

// A ray meeting a flat surface with normal n through point p: its distance,
// or nothing when it runs parallel or meets it behind the origin.
std::optional<double> meetPlane(const ShadowRay& ray, const Vector3& p, const Vector3& n)
{
    // The normal is expected to have unit length. This is then the cosine between ray and normal,
    // and its sign tells whether the ray runs with or against it.
    double along = dot(ray.direction, n);
    if (std::fabs(along) < 1e-9)
        return std::nullopt;
    // Distance to the plane along the normal, divided by the progress per unit of ray. From (0, 0,
    // 5) straight down to z = 0 this is -5 / -1 = 5.
    double t = dot(p - ray.origin, n) / along;
    if (t < 1e-9)
        return std::nullopt;
    return t;
}

TEST(RandomRays, Sphere)
{
    // The fixed seed repeats the same sequence of draws on each run, so a failing ray can be found
    // again by its number.
    std::mt19937 rng(11);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        double radius = std::uniform_real_distribution<double>(0.2, 1.5)(rng);
        Sphere sphere(centre, radius, WHITE);
        Pose pose = Pose::random(rng);
        pose.apply(sphere);
        // The model is moved separately from the object: the object went through its own
        // modifiers, the centre goes through the pose's matrices. An error in the modifiers
        // therefore shows up as a difference.
        Vector3 c = pose.point(centre);
        // Shifting and turning keep lengths, so the scale factor alone changes the radius.
        double r = radius * pose.factor;

        // The lambda captures by reference and reads the values of this trial, so the model must
        // not outlive the loop body.
        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        // Closest approach of the ray's line to the centre
                        double along = dot(c - ray.origin, ray.direction);
                        Vector3 nearest = ray.origin + along * ray.direction;
                        double miss = length(nearest - c);
                        // Near a tangent, or with the origin almost on the surface, rounding
                        // decides the number of hits. Returning nullopt drops the ray from the
                        // comparison and from the tally.
                        if (std::fabs(miss - r) < 1e-6 ||
                            std::fabs(length(ray.origin - c) - r) < 1e-6)
                            return std::nullopt;
                        std::vector<Crossing> out;
                        // An empty list is a definite answer, a miss, and the object is held to
                        // it; nullopt would skip the check.
                        if (miss > r)
                            return out;
                        // Half the chord by Pythagoras: with radius 1 and a closest approach of
                        // 0.6 the crossings lie 0.8 before and after the nearest point.
                        double half = std::sqrt(r * r - miss * miss);
                        // The nearer crossing is added first, as the model has to list them in
                        // order. From inside the sphere the first distance is negative and the
                        // exit alone remains.
                        for (double t : {along - half, along + half})
                            if (t > 0)
                                out.push_back({t, unit(ray.origin + t * ray.direction - c)});
                        return out;
                    },
                    true};
        checkRays("sphere", sphere, model, rng, c, tally);
    }
    // Without a minimum share of hits the test could pass on rays that all miss and prove nothing
    // about distances or normals.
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
        // Half extents along the turned axes, since the faces are placed from the centre outwards.
        double half[3];
        for (int k = 0; k < 3; ++k)
            half[k] = sizes[k] / 2 * pose.factor;

        // Face by face: each of the six rectangles on its own
        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        for (int k = 0; k < 3; ++k) {
                            for (double side : {-1.0, 1.0}) {
                                Vector3 n = side * axes[k];
                                // The face centre lies half an extent from the box centre along
                                // the outward normal. Faces parallel to the ray or behind its
                                // origin give no crossing, so a ray starting inside meets just the
                                // face it leaves through.
                                std::optional<double> t = meetPlane(ray, c + half[k] * n, n);
                                if (!t)
                                    continue;
                                Vector3 q = ray.origin + *t * ray.direction - c;
                                bool inside = true;
                                for (int j = 0; j < 3; ++j) {
                                    if (j == k)
                                        continue;
                                    // Room left between the hit and the border of the face along
                                    // one of its two in-plane axes. With a half extent of 1 and an
                                    // offset of 0.7 this is 0.3; negative means outside.
                                    double edge = half[j] - std::fabs(dot(q, axes[j]));
                                    // Close to a border two neighbouring faces compete for the
                                    // hit, so the whole ray is given up, not just this face.
                                    if (std::fabs(edge) < 1e-6)
                                        return std::nullopt;
                                    inside = inside && edge > 0;
                                }
                                if (inside)
                                    out.push_back({*t, n});
                            }
                        }
                        // Faces are visited by axis, not by distance, while checkRays compares
                        // hits pairwise from the nearest on.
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
        // The length varies between 0.3 and 1.5 to show that the disk does not depend on a unit
        // normal; the model normalises it before use. Elliptic trials draw it too but do not use
        // it.
        Vector3 normal = randomUnit(rng) * size(rng);
        double a = size(rng), b = elliptic ? size(rng) : a;
        // The two kinds need different constructors, so the object is created in place once the
        // kind is known.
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
                        // Stricter than the limit in meetPlane: a ray this flat meets the plane so
                        // far off that small errors in the normal move the hit widely, so it is
                        // skipped instead of counted as a miss.
                        if (std::fabs(dot(ray.direction, n)) < 1e-6)
                            return std::nullopt;
                        std::optional<double> t = meetPlane(ray, c, n);
                        if (!t)
                            return out;
                        Vector3 q = ray.origin + *t * ray.direction - c;
                        double rim;
                        if (elliptic) {
                            // Dividing by the semi-axes maps the ellipse to the unit circle, so u
                            // * u + v * v is 1 on the rim whatever the sizes.
                            double u = dot(q, alongA) / ra, v = dot(q, alongB) / rb;
                            rim = u * u + v * v - 1;
                        } else {
                            // The same measure for a circle: a hit at half the radius gives 0.25 -
                            // 1 = -0.75, negative inside and zero on the rim.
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
    // The required share is half of that for the sphere and the box.
    EXPECT_GT(tally.hits, tally.rays / 10);
}

TEST(RandomRays, Plane)
{
    std::mt19937 rng(14);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        // The length of 2 checks that the constructor copes with a normal that is not a unit
        // vector; the model uses the normalised one.
        Vector3 normal = randomUnit(rng) * 2.0;
        Vector3 point = randomPoint(rng, 1.0);
        Plane plane(normal, point);
        Pose pose = Pose::random(rng);
        pose.apply(plane);
        // Any point of the plane would do, as meetPlane gives the same distance for all of them.
        Vector3 p = pose.point(point);
        Vector3 n = pose.direction(unit(normal));

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        std::vector<Crossing> out;
                        if (std::fabs(dot(ray.direction, n)) < 1e-6)
                            return std::nullopt;
                        // The surface has no border, so every crossing ahead of the origin is a
                        // hit and no test of its position follows.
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
        // The cross product with a random vector is perpendicular to e1, so after normalising the
        // two span the polygon's plane as an orthonormal pair.
        Vector3 e2 = unit(cross(randomUnit(rng), e1));
        double ra = 0.3 + unitInterval(rng), rb = 0.3 + unitInterval(rng);
        std::vector<double> angles(count);
        for (double& a : angles)
            a = 2 * std::numbers::pi * unitInterval(rng);
        // Sorted angles make the corners run once around the ellipse, which keeps the outline
        // convex and free of crossings.
        std::sort(angles.begin(), angles.end());
        std::vector<Vector3> v;
        for (double a : angles)
            v.push_back(centre + ra * std::cos(a) * e1 + rb * std::sin(a) * e2);
        // Counter-clockwise from e1 towards e2 means the normal is e1 x e2, and it already has
        // unit length.
        Vector3 normal0 = cross(e1, e2);
        // Skip slivers whose first edges are nearly parallel
        if (length(cross(unit(v[count - 1] - v[0]), unit(v[0] - v[1]))) < 1e-3)
            continue;
        // The polygon must be built before the loop below overwrites the corners with their moved
        // positions; otherwise the pose would be applied to it twice.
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
                            // The index wraps, so the last edge runs from corner count - 1 back to
                            // corner 0.
                            Vector3 edge = v[(i + 1) % count] - v[i];
                            // Signed distance of the hit from the line of the edge. For the edge
                            // (2, 0, 0), an offset (0, 0.5, 0) and normal +Z the cross product is
                            // (0, 0, 1), and 1 / 2 = 0.5 to the left.
                            double side = dot(cross(edge, q - v[i]), n) / length(edge);
                            // This measures to the whole line, so a hit well outside the polygon
                            // is skipped as well when it falls on the extension of an edge.
                            if (std::fabs(side) < 1e-6)
                                return std::nullopt;
                            inside = inside && side > 0;
                        }
                        if (inside)
                            out.push_back({*t, n});
                        return out;
                    },
                    false};
        // Rays gather around the moved ellipse centre, which may lie outside the polygon when its
        // corners bunch on one side.
        checkRays("polygon", polygon, model, rng, pose.point(centre), tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 10);
}

} // namespace
