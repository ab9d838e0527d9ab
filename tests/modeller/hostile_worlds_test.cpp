// Worlds whose numbers the tracer or the preview cannot work with, end to end
// through the real lumo program: each is refused by the compile with its two
// boxes, or compiles and renders with all four renderers; either way LUMO goes
// on and quits with status 0, with no "ERROR:" line.

#include "lumo_session.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/compiler/fixtures/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct HostileWorld {
    const char* name;
    std::string text;
    bool refused;
    bool seen = false; // the default view shows something lit
};

TEST(HostileWorlds, EachIsRefusedOrRendersAndLumoGoesOn)
{
    const HostileWorld worlds[] = {
        {"negative_exponent", fixture("limit_negative_exponent.wld"), true},
        {"huge_exponent", fixture("limit_huge_exponent.wld"), true},
        {"far_cone_end", fixture("limit_far_cone_end.wld"), true},
        {"far_polygon_corner", fixture("limit_far_polygon_corner.wld"), true},
        {"far_textured_plane", fixture("limit_far_textured_plane.wld"), true},
        {"far_disk", fixture("limit_far_disk.wld"), true},
        // The same shapes with numbers inside the bounds. The far disk makes
        // the rest of the scene too small to see, but it compiles and renders.
        {"large_exponent",
         "PLANE 0, 1, 0, 0, -0.5, 0\r\n[\r\nSPECULARITY 1000\r\n]\r\nLIGHT 0.3, 2, 0.2, 1, 1, "
         "1\r\n",
         false},
        {"large_disk",
         "ELLIPSOID 0,0,0,30,30,30\r\nDISK -1.9065, 0.7750, 2.4612, 2.3133, -1000000000, "
         "2.5076, 1000000000\r\nLIGHT 0, 3, -3, 1, 1, 1\r\n",
         false},
    };
    const char* pictures[] = {"first", "recursive", "super", "intelligent"};
    for (const HostileWorld& world : worlds) {
        LumoSession session(std::string("hostile_") + world.name);
        ASSERT_FALSE(world.text.empty()) << world.name;
        session.write("WORLD.WLD", world.text);
        ScriptBuilder script;
        script.park().compile();
        if (world.refused)
            script.keys("Enter").wait(); // the box that says the compile failed
        for (int k = 0; k < 4; ++k)
            script
                .renderDialog(
                    ScriptBuilder::RenderChoice().sized("24", "18").named(pictures[k]).with(k))
                .closeRender();
        LumoRun run = session.run(script.quit());
        ASSERT_TRUE(run.exited) << world.name;
        EXPECT_EQ(run.status, 0) << world.name << ": " << run.errors;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << world.name << run.output;
        for (const char* picture : pictures) {
            PictureFile p;
            ASSERT_TRUE(p.load(session.path(std::string(picture) + ".bin")))
                << world.name << " " << picture;
            EXPECT_EQ(p.rows, 18) << world.name << " " << picture;
            EXPECT_EQ(p.extraBytes, 0) << world.name << " " << picture;
            if (world.seen) {
                EXPECT_GT(*std::max_element(p.samples.begin(), p.samples.end()), 0)
                    << world.name << " " << picture << ": the scene is lit";
            }
        }
    }
}

} // namespace
