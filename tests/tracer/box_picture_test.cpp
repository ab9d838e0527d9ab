// Camera rays over a whole picture of small boxes: every surface the tracer
// finds lies on a box. Rays through the lines of the boxes' edges, beyond the
// boxes, once met them far off their faces and left stray dots in the picture.
#include <cmath>

#include <gtest/gtest.h>

#include "scene/box.h"
#include "test_scene.h"
#include "tracer/camera.h"
#include "tracer/scene_links.h"
#include "tracer/tracer.h"

TEST(BoxPicture, EveryHitLiesOnABox)
{
    TestScene scene;
    struct Slab {
        Vector3 centre;
        Vector3 half;
    };
    // Thin tiles in a row, as a world file of textured tiles gives them
    std::vector<Slab> tiles;
    for (int i = -2; i <= 2; ++i) {
        for (int j : {-1, 1}) {
            const Slab tile = {{i * 0.5, j / 3.0, 0.0}, {0.2, 0.2, 0.1 / 3.0}};
            scene.add<Box>(tile.centre, 2 * tile.half.x, 2 * tile.half.y, 2 * tile.half.z,
                           bytes(255, 255, 255));
            tiles.push_back(tile);
        }
    }
    cameraPosition = {0.0, 0.0, (-100000.0 - 960.0) / 50000.0};
    const int16_t width = 480, height = 360;
    screenHeight = height;

    int strays = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Ray ray = makePrimaryRay(x, y, width, height);
            Vector3 point, normal;
            if (findNearestHit(ray, point, normal) == nullptr)
                continue;
            bool onTile = false;
            for (const Slab& t : tiles) {
                onTile = onTile || (std::fabs(point.x - t.centre.x) <= t.half.x + 1e-9 &&
                                    std::fabs(point.y - t.centre.y) <= t.half.y + 1e-9 &&
                                    std::fabs(point.z - t.centre.z) <= t.half.z + 1e-9);
            }
            if (!onTile && ++strays <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") hits (" << point.x << ", "
                              << point.y << ", " << point.z << ")";
        }
    }
    EXPECT_EQ(strays, 0);
}
