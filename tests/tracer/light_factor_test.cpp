// Each object that is fully transparent and fully translucent lets through
// 1.5 times the light that meets it, so a shadow ray through a long row of
// them gathers a factor that grows with every object: it stops at 1e100,
// with LUMO's traps on, and a short row keeps its exact product.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "scene/disk.h"
#include "test_scene.h"
#include "tests/support/fault_free.h"
#include "tracer/tracer.h"

namespace {

// A row of `count` white disks facing the light along Z, between z = 1 and
// the light at z = count + 1, in nodes of `perNode` disks.
void buildRow(TestScene& scene, int count, int perNode)
{
    Bound* node = &scene.root();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % perNode == 0)
            node = i % (2 * perNode) == 0 ? &scene.sibling(*node) : &scene.child(*node);
        Disk& disk =
            scene.add<Disk>(*node, Vector3{0.0, 0.0, -1.0}, Vector3{0.0, 0.0, 1.0 + i}, 1.0);
        disk.transparency = 255;
        disk.translucency = 255;
    }
}

TEST(LightFactor, AShortRowMultipliesExactly)
{
    TestScene scene;
    buildRow(scene, 10, 3);
    const Vector3 f = shadowFilter({0.0, 0.0, 0.5}, {0.0, 0.0, 1.0}, {0.0, 0.0, 20.0});
    EXPECT_DOUBLE_EQ(f.x, std::pow(1.5, 10));
    EXPECT_EQ(f.x, f.y);
    EXPECT_EQ(f.y, f.z);
}

TEST(LightFactor, ALongRowStopsAtItsLimitWithoutATrap)
{
    for (int perNode : {5000, 7}) {
        const ChildResult child = runInChild([&] {
            installFatalHandlers();
            TestScene scene;
            buildRow(scene, 3000, perNode);
            const Vector3 f = shadowFilter({0.0, 0.0, 0.5}, {0.0, 0.0, 1.0}, {0.0, 0.0, 4000.0});
            if (!(f.x == 1e100 && f.y == 1e100 && f.z == 1e100))
                writeOutput("factor " + std::to_string(f.x));
            ::_exit(0);
        });
        EXPECT_TRUE(child.exited && child.exitCode == 0 && child.output.empty())
            << perNode << " a node: status " << child.exitCode << ", " << child.output;
    }
}

} // namespace
