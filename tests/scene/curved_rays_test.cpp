// Random rays against the ellipsoid, the cylinder, the cone and the torus in
// random poses, held against each object's own geometry: the surface
// equation solved here in world distances (or, for the torus, its sign
// changes followed along the ray), the surface's normal at the crossing, and
// entry or exit from the direction of the normal. Rays along the objects'
// axes and in the torus's ring plane are among them.

#include <cmath>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "ray_model.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/ellipse.h"
#include "scene/torus.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};
constexpr double PI = std::numbers::pi;

// A posed local frame: origin and three unit axes in world coordinates.
struct Frame {
    Vector3 origin;
    Vector3 axes[3];

    // Takes the origin as it was before posing. The axes carry no scale, so local coordinates are
    // still world distances, and callers must multiply the object's sizes by |factor| themselves.
    static Frame of(const Pose& pose, const Vector3& origin)
    {
        return {pose.point(origin),
                {pose.direction({1, 0, 0}), pose.direction({0, 1, 0}), pose.direction({0, 0, 1})}};
    }
    Vector3 local(const Vector3& p) const { return localDirection(p - origin); }
    Vector3 localDirection(const Vector3& d) const
    {
        // Dot products are enough to invert world() because the axes are orthonormal; with scaled
        // or skewed axes the two would no longer undo each other.
        return {dot(d, axes[0]), dot(d, axes[1]), dot(d, axes[2])};
    }
    Vector3 world(const Vector3& d) const { return d.x * axes[0] + d.y * axes[1] + d.z * axes[2]; }
};

// The roots of alpha·t² + beta·t + gamma = 0 ahead of the origin, nearest
// first, by the cancellation-free form; nullopt for a near-tangent line.
std::optional<std::vector<double>> quadraticRoots(double alpha, double beta, double gamma)
{
    double disc = beta * beta - 4 * alpha * gamma;
    // The limit is relative to the terms that make up the discriminant, so it works for large and
    // small coefficients alike. Near zero, rounding alone would decide between no root and two.
    if (std::fabs(disc) < 1e-7 * (beta * beta + std::fabs(4 * alpha * gamma)))
        return std::nullopt;
    std::vector<double> out;
    // An empty list is a definite miss, unlike nullopt, which says that the ray is too close to
    // call.
    if (disc < 0)
        return out;
    // The root takes the sign of beta, so the two terms add up and never cancel. For t² - 5t + 6
    // the discriminant is 1 and q is 3, which gives 3 / 1 = 3 and 6 / 3 = 2, sorted to 2, 3. Alpha
    // must not be 0 here; the cylinder and cone models return before calling when it is close to
    // that.
    double q = -(beta + std::copysign(std::sqrt(disc), beta)) / 2;
    for (double t : {q / alpha, gamma / q})
        if (t > 0)
            out.push_back(t);
    std::sort(out.begin(), out.end());
    return out;
}

// Rays along each of the frame's axes, from points spread across the object.
std::vector<ShadowRay> raysAlongAxes(const Frame& f, double reach, std::mt19937& rng)
{
    std::vector<ShadowRay> rays;
    std::uniform_real_distribution<double> offset(-reach, reach);
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 8; ++i) {
            // The offset runs up to reach along both other axes, so the rays cover a square around
            // the object and those near its corners can miss.
            Vector3 across = offset(rng) * f.axes[(k + 1) % 3] + offset(rng) * f.axes[(k + 2) % 3];
            double side = i % 2 ? 1.0 : -1.0;
            // Each ray starts 3·reach before the centre and heads towards it: with side = -1 it
            // starts on the positive side of the axis and runs backwards. Every axis gets four
            // rays each way.
            rays.push_back({f.origin + across - side * 3 * reach * f.axes[k], side * f.axes[k]});
        }
    }
    return rays;
}

TEST(CurvedRays, Ellipsoid)
{
    // The fixed seed repeats the same sequence on each run, so a failing trial can be reproduced.
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> size(0.2, 1.5);
    Tally tally;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        double semi[3] = {size(rng), size(rng), size(rng)};
        Ellipse ellipse(centre, semi[0], semi[1], semi[2], WHITE);
        Pose pose = Pose::random(rng);
        // Mirroring scales are among the poses
        if (trial % 4 == 3)
            pose.factor = -pose.factor;
        // The sign of the factor must be settled before this call, because the object, the frame
        // and the sizes below have to describe the same pose.
        pose.apply(ellipse);
        Frame f = Frame::of(pose, centre);
        double s[3];
        // Semi-axes are lengths, so only the size of the factor enters: 0.5 under a factor of -2
        // becomes 1.
        for (int k = 0; k < 3; ++k)
            s[k] = semi[k] * std::fabs(pose.factor);
        // A mirrored frame: the axes turn round with the point reflection
        if (pose.factor < 0)
            for (Vector3& axis : f.axes)
                axis = -axis;

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        // The direction keeps its unit length in the frame, so a root t is
                        // directly the world distance along the ray.
                        Vector3 o = f.local(ray.origin), d = f.localDirection(ray.direction);
                        // Gamma starts at -1 and gathers the squares of o / s, so it is negative
                        // inside the ellipsoid and positive outside. With s = 2 and a ray from 4
                        // straight at the centre, alpha is 0.25, beta -2 and gamma 3, and the
                        // roots are 2 and 6.
                        double alpha = 0, beta = 0, gamma = -1;
                        double oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
                        for (int k = 0; k < 3; ++k) {
                            alpha += da[k] * da[k] / (s[k] * s[k]);
                            beta += 2 * oa[k] * da[k] / (s[k] * s[k]);
                            gamma += oa[k] * oa[k] / (s[k] * s[k]);
                        }
                        // The origin is practically on the surface: one root lies near 0, and
                        // rounding would decide whether it counts as ahead.
                        if (std::fabs(gamma) < 1e-6)
                            return std::nullopt;
                        std::optional<std::vector<double>> roots =
                            quadraticRoots(alpha, beta, gamma);
                        if (!roots)
                            return std::nullopt;
                        std::vector<Crossing> out;
                        for (double t : *roots) {
                            Vector3 p = o + t * d;
                            // The unit-sphere point's direction, turned back
                            Vector3 n = unit({p.x / s[0], p.y / s[1], p.z / s[2]});
                            Vector3 gradient = {p.x / (s[0] * s[0]), p.y / (s[1] * s[1]),
                                                p.z / (s[2] * s[2])};
                            out.push_back({t, f.world(n), f.world(gradient)});
                        }
                        return out;
                    },
                    true};
        // The longest semi-axis, so that the rays along the axes are spread over the whole
        // ellipsoid whatever its proportions.
        double reach = std::max({s[0], s[1], s[2]});
        checkRays("ellipsoid", ellipse, model, rng, f.origin, tally, raysAlongAxes(f, reach, rng));
    }
    // Guards against a run that passes because nearly all rays miss: more than a fifth, counted
    // over all trials, must hit.
    EXPECT_GT(tally.hits, tally.rays / 5);
}

TEST(CurvedRays, Cylinder)
{
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> size(0.2, 1.5);
    Tally tally;
    for (int trial = 0; trial < 30; ++trial) {
        // Circular tubes between two end points and elliptic ones along Y
        bool elliptic = trial % 2 == 1;
        Vector3 end1 = randomPoint(rng, 1.0), end2 = randomPoint(rng, 1.0);
        // A circular tube has b equal to a, so the code below that uses both radii holds for
        // either kind. Its len is replaced by the distance of the end points further down.
        double a = size(rng), b = elliptic ? size(rng) : a, len = 2 * size(rng);
        // The two kinds need different constructors, so the tube is built in place once the kind
        // is known.
        std::optional<Cylinder> tube;
        // The elliptic constructor takes the centre itself, the other one two end points whose
        // midpoint is the centre.
        Vector3 centre = elliptic ? end1 : (end1 + end2) / 2.0;
        Vector3 axis = elliptic ? Vector3{0, 1, 0} : unit(end2 - end1);
        if (elliptic) {
            tube.emplace(end1, a, b, len, WHITE);
        } else {
            tube.emplace(end1, end2, a, WHITE);
            len = length(end2 - end1);
        }
        Pose pose = Pose::random(rng);
        if (trial % 5 == 4)
            pose.factor = -pose.factor;
        pose.apply(*tube);
        double f = std::fabs(pose.factor);
        Frame fr = Frame::of(pose, centre);
        // Which way this axis points makes no difference to a tube: heights are compared by
        // absolute value, and the parts across the axis use ax twice, so its sign drops out.
        Vector3 ax = pose.direction(axis);
        double ra = a * f, rb = b * f, half = len * f / 2;

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        // Local coordinates: along the axis, and (elliptic) along X and Z
                        Vector3 q = ray.origin - fr.origin;
                        double oy = dot(q, ax), dy = dot(ray.direction, ax);
                        // Taking away the part along the axis leaves the distance from it. The
                        // circular case needs nothing more and so works for any axis direction.
                        Vector3 oc = q - oy * ax, dc = ray.direction - dy * ax;
                        double alpha, beta, gamma;
                        if (elliptic) {
                            double ox = dot(q, fr.axes[0]), oz = dot(q, fr.axes[2]);
                            double dx = dot(ray.direction, fr.axes[0]);
                            double dz = dot(ray.direction, fr.axes[2]);
                            // The frame's X and Z axes span the cross-section here because
                            // elliptic tubes are built along Y.
                            alpha = dx * dx / (ra * ra) + dz * dz / (rb * rb);
                            beta = 2 * (ox * dx / (ra * ra) + oz * dz / (rb * rb));
                            gamma = ox * ox / (ra * ra) + oz * oz / (rb * rb) - 1;
                        } else {
                            alpha = dot(dc, dc) / (ra * ra);
                            beta = 2 * dot(oc, dc) / (ra * ra);
                            gamma = dot(oc, oc) / (ra * ra) - 1;
                        }
                        std::vector<Crossing> out;
                        // The origin lies on the infinite side surface, where the sign of the root
                        // near 0 is a matter of rounding. This comes before the test for axial
                        // rays, so one running within the surface is left undecided too.
                        if (std::fabs(gamma) < 1e-6)
                            return std::nullopt;
                        // Along the axis: the side is never met
                        if (alpha < 1e-12)
                            return out;
                        std::optional<std::vector<double>> roots =
                            quadraticRoots(alpha, beta, gamma);
                        if (!roots)
                            return std::nullopt;
                        for (double t : *roots) {
                            Vector3 p = q + t * ray.direction;
                            double y = dot(p, ax);
                            // A crossing this close to a rim could fall on either side of it, so
                            // the whole ray is given up, not just this root.
                            if (std::fabs(std::fabs(y) - half) < 1e-6)
                                return std::nullopt;
                            // The tube is open and has no end discs. A ray coming in through an
                            // end loses its first root here and keeps the second, on the inner
                            // side of the wall.
                            if (std::fabs(y) > half)
                                continue;
                            Vector3 n, gradient = {0, 0, 0};
                            if (elliptic) {
                                double x = dot(p, fr.axes[0]), z = dot(p, fr.axes[2]);
                                // As with the ellipsoid, the normal divides by the radii once and
                                // the gradient twice. A circular tube leaves the gradient at zero,
                                // its normal already being the true outward direction.
                                n = unit(x / ra * fr.axes[0] + z / rb * fr.axes[2]);
                                gradient = x / (ra * ra) * fr.axes[0] + z / (rb * rb) * fr.axes[2];
                            } else {
                                n = unit(p - y * ax);
                            }
                            out.push_back({t, n, gradient});
                        }
                        return out;
                    },
                    false};
        // Rays along the axis, inside and outside the tube, among the others
        std::vector<ShadowRay> extra = raysAlongAxes(fr, std::max(ra, rb) * 1.5, rng);
        for (int i = 0; i < 8; ++i) {
            // The distance from the axis grows by a quarter of ra with each ray. In a circular
            // tube 0 to 3 run inside and 5 to 7 outside, while 4 lies on the surface and the model
            // declines to judge it.
            Vector3 across = unit(cross(ax, randomUnit(rng))) * (ra * 0.25 * i);
            double side = i % 2 ? 1.0 : -1.0;
            extra.push_back({fr.origin + across - side * 3 * half * ax, side * ax});
        }
        checkRays(elliptic ? "elliptic cylinder" : "cylinder", *tube, model, rng, fr.origin, tally,
                  extra);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

TEST(CurvedRays, BoundingCylinder)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> size(0.2, 1.5);
    int rays = 0, inside = 0;
    for (int trial = 0; trial < 20; ++trial) {
        Vector3 end1 = randomPoint(rng, 1.0), end2 = randomPoint(rng, 1.0);
        double r = size(rng);
        Cylinder tube(end1, end2, r, WHITE);
        // With this flag the test expects only a yes or no from intersect, HIT_FIRST or 0, and
        // does not look at distances or normals.
        tube.flags = FLAG_BOUNDING;
        Pose pose = Pose::random(rng);
        pose.apply(tube);
        Vector3 c = pose.point((end1 + end2) / 2.0);
        Vector3 ax = pose.direction(unit(end2 - end1));
        // Both lengths need a positive factor; unlike the other tests, this one does not negate
        // the one it gets from the pose.
        double rr = r * pose.factor, half = length(end2 - end1) * pose.factor / 2;

        std::vector<ShadowRay> cases;
        for (int i = 0; i < 300; ++i) {
            ShadowRay ray = {c + randomPoint(rng, 3.0), randomUnit(rng)};
            // Even rays are aimed near the centre so that enough of them hit. The axial rays
            // replace 30 of these 150, since each multiple of ten is even.
            if (i % 2 == 0)
                ray.direction = unit(c + randomPoint(rng, 0.8) - ray.origin);
            // Every tenth ray runs along the axis
            if (i % 10 == 0)
                ray.direction = i % 20 ? ax : -ax;
            cases.push_back(ray);
        }
        for (const ShadowRay& ray : cases) {
            // Where the line runs inside the infinite tube, and whether that
            // stretch, ahead of the origin at its far end, overlaps the length
            Vector3 q = ray.origin - c;
            double oy = dot(q, ax), dy = dot(ray.direction, ax);
            Vector3 oc = q - oy * ax, dc = ray.direction - dy * ax;
            // These are squared distances, not divided by the radius, so gamma is negative when
            // the origin lies inside the infinite tube.
            double alpha = dot(dc, dc), beta = 2 * dot(oc, dc), gamma = dot(oc, oc) - rr * rr;
            bool expected;
            if (alpha < 1e-12) {
                if (std::fabs(gamma) < 1e-9)
                    continue;
                // A ray parallel to the axis stays inside the infinite tube or outside it for
                // good, so the distance from the axis settles the answer. The origin's place along
                // the axis is not asked for.
                expected = gamma < 0;
            } else {
                double disc = beta * beta - 4 * alpha * gamma;
                if (std::fabs(disc) < 1e-7)
                    continue;
                if (disc < 0) {
                    expected = false;
                } else {
                    double tIn = (-beta - std::sqrt(disc)) / (2 * alpha);
                    double tOut = (-beta + std::sqrt(disc)) / (2 * alpha);
                    // The heights at which the line enters and leaves the infinite tube; between
                    // them it covers every height in between.
                    double y1 = oy + tIn * dy, y2 = oy + tOut * dy;
                    double low = std::min(y1, y2), high = std::max(y1, y2);
                    // Skips rays whose stretch ends at the origin or just touches an end of the
                    // tube, where rounding would pick the answer.
                    if (std::fabs(tOut) < 1e-6 || std::fabs(low - half) < 1e-6 ||
                        std::fabs(high + half) < 1e-6)
                        continue;
                    // Two intervals overlap when each begins before the other ends. With half = 1,
                    // heights from -3 to 0.5 overlap the tube, while 1.5 to 4 pass beyond its end.
                    expected = tOut > 0 && low <= half && high >= -half;
                }
            }
            // Counted only after the undecided rays have been skipped, so the final share refers
            // to rays that were really compared.
            ++rays;
            inside += expected;
            double t1, t2;
            Vector3 n1, n2;
            EXPECT_EQ(tube.intersect(ray, t1, t2, n1, n2), expected ? HIT_FIRST : 0)
                << "trial " << trial << " from " << ray.origin << " along " << ray.direction;
        }
    }
    EXPECT_GT(inside, rays / 5);
}

TEST(CurvedRays, Cone)
{
    std::mt19937 rng(24);
    std::uniform_real_distribution<double> size(0.2, 1.5);
    Tally tally;
    for (int trial = 0; trial < 30; ++trial) {
        // Pointed cones, truncated ones on a base and ones between end points
        Vector3 p1 = randomPoint(rng, 1.0), p2 = randomPoint(rng, 1.0);
        double r1 = size(rng), r2 = size(rng), len = size(rng) * 2;
        std::optional<Cone> cone;
        Vector3 base, axis;
        switch (trial % 3) {
        case 0:
            // This constructor is given the apex, so the base lies len below it. The other two put
            // the base at p1 whichever radius is larger.
            cone.emplace(p1, r1, len, WHITE);
            base = p1 - Vector3{0, len, 0};
            axis = {0, 1, 0};
            break;
        case 1:
            cone.emplace(p1, r1, r2, len, WHITE);
            base = p1;
            axis = {0, 1, 0};
            break;
        default:
            cone.emplace(p1, p2, r1, r2, WHITE);
            base = p1;
            axis = unit(p2 - p1);
            break;
        }
        // Read before the pose is applied, because scaling changes them in the cone. Height
        // reaches from the base to the apex the full cone would have, and cut is the piece missing
        // below that apex: radii 2 and 1 over a length of 3 give 6 and 3.
        double radius = cone->radius, height = cone->height, cut = cone->cut;
        Pose pose = Pose::random(rng);
        if (trial % 5 == 4)
            pose.factor = -pose.factor;
        pose.apply(*cone);
        double f = std::fabs(pose.factor);
        Vector3 apex = pose.point(base + height * axis);
        // A mirroring pose turns the cone round: the base lies on the other
        // side of the apex
        Vector3 ax = std::copysign(1.0, pose.factor) * pose.direction(axis);
        // k is the squared slope of the side, (2 / 6)² = 1/9 for radii 2 and 1 over 3. As a ratio
        // it survives scaling, while the two lengths measured from the apex need the factor.
        double k = (radius / height) * (radius / height), h = height * f, top = cut * f;

        Model model{[&](const ShadowRay& ray) -> std::optional<std::vector<Crossing>> {
                        Vector3 q = ray.origin - apex;
                        double oy = dot(q, ax), dy = dot(ray.direction, ax);
                        Vector3 oc = q - oy * ax, dc = ray.direction - dy * ax;
                        // The surface is where the squared distance from the axis equals k·y²,
                        // with y measured from the apex. Alpha reaches zero when the ray runs
                        // parallel to a surface line.
                        double alpha = dot(dc, dc) - k * dy * dy;
                        double beta = 2 * (dot(oc, dc) - k * oy * dy);
                        double gamma = dot(oc, oc) - k * oy * oy;
                        // Without a clear alpha the equation is nearly linear and one root runs
                        // off to infinity; RaysParallelToASurfaceLine tests such rays with fixed
                        // numbers. A small gamma means an origin on the surface of the double
                        // cone.
                        if (std::fabs(alpha) < 1e-6 || std::fabs(gamma) < 1e-6)
                            return std::nullopt;
                        std::optional<std::vector<double>> roots =
                            quadraticRoots(alpha, beta, gamma);
                        if (!roots)
                            return std::nullopt;
                        std::vector<Crossing> out;
                        for (double t : *roots) {
                            Vector3 p = q + t * ray.direction;
                            double y = dot(p, ax);
                            if (std::fabs(y + h) < 1e-6 || std::fabs(y + top) < 1e-6)
                                return std::nullopt;
                            // The base lies at y = -h and the upper rim at -top, both below the
                            // apex. This also drops roots on the other half of the double cone,
                            // where y is positive.
                            if (!(-h < y && y < -top))
                                continue;
                            // Half the gradient of the surface equation. As y is negative, the
                            // last term tips the normal towards the apex: with k = 0.25, y = -1
                            // and 0.5 across, it is 0.5 outwards and 0.25 along the axis.
                            out.push_back({t, unit(p - y * ax - k * y * ax)});
                        }
                        return out;
                    },
                    false};
        // Half way between the two ends of what remains of the cone, not of the full one: 1.5
        // above the base for height 6 and cut 3.
        Vector3 middle = pose.point(base + (height - cut) / 2 * axis);
        checkRays("cone", *cone, model, rng, middle, tally);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

// The crossings of a ray with a torus, found by following the sign of the
// tube's equation along the ray, the roots refined by bisection.
struct TorusModel {
    Frame f;
    // The ring's radius from the axis to the middle of the tube, then the tube's half-widths in
    // the ring plane and along the axis, all in world lengths.
    double a, b, c;

    double F(const ShadowRay& ray, double t) const
    {
        Vector3 p = f.local(ray.origin + t * ray.direction);
        double rho = std::sqrt(p.x * p.x + p.z * p.z);
        double u = (rho - a) / b, v = p.y / c;
        // Negative inside the tube, -1 at its middle, 0 on the surface and positive outside, the
        // hole included.
        return u * u + v * v - 1;
    }
    Vector3 normal(const ShadowRay& ray, double t) const
    {
        Vector3 p = f.local(ray.origin + t * ray.direction);
        double rho = std::sqrt(p.x * p.x + p.z * p.z);
        // The offset from the middle of the tube, with its axial part stretched by b / c; it
        // matches the true gradient only for a round tube. On the surface rho is at least a - b,
        // which the sizes drawn in the test keep above 0.
        Vector3 n = {p.x - a * p.x / rho, p.y * b / c, p.z - a * p.z / rho};
        return f.world(unit(n));
    }
    // The gradient of the tube's equation
    Vector3 outward(const ShadowRay& ray, double t) const
    {
        Vector3 p = f.local(ray.origin + t * ray.direction);
        double rho = std::sqrt(p.x * p.x + p.z * p.z);
        // Dividing by rho turns p.x and p.z into a unit radial direction. The result is half the
        // gradient and not normalised, so only its direction has a meaning.
        double u = (rho - a) / (b * b * rho);
        return f.world({u * p.x, p.y / (c * c), u * p.z});
    }
    std::optional<std::vector<Crossing>> crossings(const ShadowRay& ray) const
    {
        double reach = a + std::max(b, c);
        double along = dot(f.origin - ray.origin, ray.direction);
        // The torus fits in a sphere of radius reach, so only the stretch around the nearest
        // approach to its centre is searched. For a torus behind the origin both ends become 0 and
        // a single step is taken.
        double from = std::max(0.0, along - reach - 0.1), to = std::max(0.0, along + reach + 0.1);
        // Tied to the thinner half-width, so the samples cannot jump across the tube's middle: 0.3
        // gives steps of 0.001.
        double step = std::min(b, c) / 300;
        if (std::fabs(F(ray, 0)) < 1e-3)
            return std::nullopt;
        std::vector<Crossing> out;
        // NAN marks that there are not yet three samples to compare, which the test for a turning
        // point needs.
        double prev2 = NAN, prev = F(ray, from);
        for (double t = from + step; t <= to + step; t += step) {
            double now = F(ray, t);
            // A near miss or a near tangent between samples: not clear-cut
            if (!std::isnan(prev2) && ((prev < prev2 && prev < now && prev > 0 && prev < 0.05) ||
                                       (prev > prev2 && prev > now && prev < 0 && prev > -0.05)))
                return std::nullopt;
            if ((prev < 0) != (now < 0)) {
                double lo = t - step, hi = t;
                // Keeps lo on the side with the earlier sample's sign. Sixty halvings shrink the
                // interval to the limit of double precision.
                for (int i = 0; i < 60; ++i) {
                    double mid = (lo + hi) / 2;
                    ((F(ray, mid) < 0) == (prev < 0) ? lo : hi) = mid;
                }
                double root = (lo + hi) / 2;
                if (root > 1e-9)
                    out.push_back({root, normal(ray, root), outward(ray, root)});
            }
            prev2 = prev;
            prev = now;
        }
        return out;
    }
};

TEST(CurvedRays, Torus)
{
    std::mt19937 rng(25);
    // The smallest ring radius is above the largest tube half-width, so the hole stays open and
    // the axis lies outside the tube.
    std::uniform_real_distribution<double> size(0.15, 0.5), major(0.6, 1.5);
    Tally tally;
    for (int trial = 0; trial < 12; ++trial) {
        Vector3 centre = randomPoint(rng, 1.0);
        // Every third trial has a round tube, where the two kinds of normal coincide.
        double a = major(rng), b = size(rng), c = trial % 3 ? size(rng) : b;
        Torus torus(centre, a, b, c, WHITE);
        Pose pose = Pose::random(rng);
        if (trial % 4 == 3)
            pose.factor = -pose.factor;
        pose.apply(torus);
        double f = std::fabs(pose.factor);
        TorusModel tm{Frame::of(pose, centre), a * f, b * f, c * f};
        Model model{[&](const ShadowRay& ray) { return tm.crossings(ray); }, false, 2};

        // Rays in the ring plane and parallel to it, along the axis through
        // the tube, and within planes through the axis
        std::vector<ShadowRay> extra;
        std::uniform_real_distribution<double> unitInterval(0, 1);
        const Frame& fr = tm.f;
        for (int i = 0; i < 40; ++i) {
            double angle = 2 * PI * unitInterval(rng);
            Vector3 radial = std::cos(angle) * fr.axes[0] + std::sin(angle) * fr.axes[2];
            Vector3 side = cross(fr.axes[1], radial);
            // Stays within 0.9 of the tube's half-width along the axis, so a ray parallel to the
            // ring plane at this height can still cut the tube.
            double height = (unitInterval(rng) * 1.8 - 0.9) * tm.c;
            double offset = (unitInterval(rng) * 2 - 1) * (tm.a + tm.b);
            switch (i % 4) {
            case 0: // parallel to the ring plane, across the ring
                extra.push_back(
                    {fr.origin + height * fr.axes[1] - 3 * side + offset * radial, side});
                break;
            case 1: // in the ring plane through the centre
                // Passes through both sides of the ring, with crossings at 3 - a - b, 3 - a + b, 3
                // + a - b and 3 + a + b.
                extra.push_back({fr.origin - 3 * radial, radial});
                break;
            case 2: // along the axis through the tube
                // The offset is first brought back to the range -1 to 1, then spread over 0.9 of
                // b, so the line runs between a - 0.9b and a + 0.9b from the axis and always goes
                // through the tube.
                extra.push_back({fr.origin + (tm.a + 0.9 * offset / (tm.a + tm.b) * tm.b) * radial +
                                     3 * fr.axes[1],
                                 -fr.axes[1]});
                break;
            default: // within a plane through the axis
                extra.push_back({fr.origin + 3 * radial + 2 * height * fr.axes[1],
                                 unit(-radial + (unitInterval(rng) - 0.5) * fr.axes[1])});
                break;
            }
        }
        checkRays("torus", torus, model, rng, fr.origin, tally, extra, 1e-6);
    }
    EXPECT_GT(tally.hits, tally.rays / 5);
}

} // namespace
