// The preview meshes of the ellipsoid, the cylinder, the cone and the torus in
// random poses: every vertex, taken back to world units, lies on the object's
// surface (on its rims for the open tubes and cones) within what preview
// units and the 2.14 frame keep of it.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "ray_model.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/ellipse.h"
#include "scene/torus.h"

namespace {

constexpr Colour WHITE = {255, 255, 255};

// About how far a point, in the object's local coordinates as it was built,
// lies from the surface, by the object's own geometry.
using Surface = std::function<double(const Vector3& local)>;

void checkMesh(const char* name, PrimitiveBase& object, const Pose& pose, const Vector3& origin,
               bool mirrorsFrame, const Surface& surface)
{
    Vector3 o = pose.point(origin);
    double sign = mirrorsFrame && pose.factor < 0 ? -1.0 : 1.0;
    Vector3 axes[3] = {sign * pose.direction({1, 0, 0}), sign * pose.direction({0, 1, 0}),
                       sign * pose.direction({0, 0, 1})};
    const int16_t n = 12;
    TestChunk t(object.vertexCount(n), object.polygonCount(n));
    object.addPolygons(*t.chunk, n);
    ASSERT_EQ(t.chunk->storedVertices, object.vertexCount(n)) << name;
    for (int i = 0; i < t.chunk->storedVertices; ++i) {
        const LongVector& v = t.chunk->vertices[i];
        Vector3 w = Vector3{double(v.x), double(v.y), double(v.z)} / 50000.0 - o;
        Vector3 local =
            Vector3{dot(w, axes[0]), dot(w, axes[1]), dot(w, axes[2])} / std::fabs(pose.factor);
        EXPECT_LT(std::fabs(surface(local)), 5e-3) << name << " vertex " << i << " " << local;
    }
}

TEST(CurvedPreview, MeshVerticesLieOnTheSurface)
{
    std::mt19937 rng(71);
    for (int trial = 0; trial < 8; ++trial) {
        Pose pose = Pose::random(rng);
        pose.shift = pose.shift * 0.2;
        pose.pivot = pose.pivot * 0.2;
        if (trial % 2)
            pose.factor = -pose.factor;

        Ellipse ellipse({0.1, 0, 0}, 0.5, 1, 0.7, WHITE);
        pose.apply(ellipse);
        checkMesh("ellipsoid", ellipse, pose, {0.1, 0, 0}, false, [&](const Vector3& p) {
            return (std::sqrt(std::pow(p.x / 0.5, 2) + std::pow(p.y / 1.0, 2) +
                              std::pow(p.z / 0.7, 2)) -
                    1) *
                   0.5;
        });

        Cylinder tube({0, 0.1, 0}, 0.6, 0.3, 1.2, WHITE);
        pose.apply(tube);
        checkMesh("cylinder", tube, pose, {0, 0.1, 0}, false, [&](const Vector3& p) {
            double rim = std::fabs(std::fabs(p.y) - 0.6);
            double side = (std::hypot(p.x / 0.6, p.z / 0.3) - 1) * 0.3;
            return std::max(rim, std::fabs(side));
        });

        Cone cone({0, 0, 0.1}, 0.8, 0.2, 1.0, WHITE);
        double h = cone.height, cut = cone.cut, k = (0.8 / h) * (0.8 / h);
        pose.apply(cone);
        checkMesh("cone", cone, pose, {0, 0, 0.1}, true, [&](const Vector3& p) {
            double y = p.y - h; // from the apex
            double rim = std::min(std::fabs(y + h), std::fabs(y + cut));
            double side = std::hypot(p.x, p.z) - std::sqrt(k) * std::fabs(y);
            return std::max(rim, std::fabs(side));
        });

        Torus torus({0, 0, 0}, 0.8, 0.25, 0.15, WHITE);
        pose.apply(torus);
        checkMesh("torus", torus, pose, {0, 0, 0}, false, [&](const Vector3& p) {
            double u = (std::hypot(p.x, p.z) - 0.8) / 0.25, v = p.y / 0.15;
            return (std::sqrt(u * u + v * v) - 1) * 0.15;
        });
    }
}

} // namespace
