// Seeded random world files, written as a user could write them (huge and
// tiny literals, negative attributes, lights and eyes on surfaces), go
// through both compiler passes and all four renderers with the traps and
// handlers of LUMO on: each is refused with a message, or renders, and
// nothing ends the program.

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/compile_pass.h"
#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "gfx/svga.h"
#include "scene/scene_store.h"
#include "test_scene.h"
#include "tests/support/fault_free.h"
#include "tests/support/temp_folder.h"
#include "tracer/camera.h"
#include "tracer/tracer.h"

namespace {

// Writes one random world: a few primitives, each perhaps with a clause of
// modifiers, and lights, some of them on the surfaces of the primitives.
class WorldWriter {
public:
    explicit WorldWriter(unsigned seed) : rng(seed) {}

    std::string world()
    {
        std::ostringstream text;
        const int objects = 1 + pick(4);
        for (int i = 0; i < objects; ++i)
            primitive(text);
        const int lights = pick(3);
        for (int i = 0; i < lights; ++i)
            text << "LIGHT " << number() << ", " << number() << ", " << number() << ", "
                 << colourValue() << ", " << colourValue() << ", " << colourValue() << "\r\n";
        return text.str();
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    static std::string zeros(int k) { return std::string(static_cast<size_t>(k), '0'); }

    // A number as a user types it: mostly ordinary, sometimes 0, huge,
    // tiny or at the edges of what the compiler takes.
    std::string number()
    {
        const std::string sign = pick(3) == 0 ? "-" : "";
        switch (pick(30)) {
        case 0:
            return "0";
        case 1:
            return sign + "1" + zeros(3 + pick(60)); // huge
        case 2:
            return sign + "0." + zeros(3 + pick(40)) + "1"; // tiny
        case 3:
            return sign + (pick(2) ? "1000000000" : "0.0000000001"); // at the bounds
        case 4:
        case 5:
        case 6: {
            // Anywhere within the bounds, as digits the language reads
            const int exponent = pick(20) - 10;
            std::string digits = std::to_string(1 + pick(9));
            if (exponent >= 0)
                return sign + digits + zeros(exponent);
            return sign + "0." + zeros(-exponent - 1) + digits;
        }
        default: {
            std::ostringstream v;
            v << sign << pick(4) << "." << pick(10000);
            return v.str();
        }
        }
    }

    std::string size() { return pick(4) == 0 ? number() : "0." + std::to_string(1 + pick(9)); }

    std::string colourValue() { return pick(5) == 0 ? number() : pick(2) ? "1" : "0.5"; }

    std::string numbers(int n)
    {
        std::string list;
        for (int i = 0; i < n; ++i)
            list += (i ? ", " : "") + number();
        return list;
    }

    void primitive(std::ostringstream& text)
    {
        // A centre near the origin, so that ordinary values make a visible
        // scene; lights go on the surfaces made from it
        const double x = 0.1 * (pick(11) - 5), y = 0.1 * (pick(11) - 5), z = 0.1 * (pick(11) - 5);
        std::ostringstream c;
        c << x << ", " << y << ", " << z;
        const std::string r = size();
        std::string surface; // a point on the object, for a light
        switch (pick(12)) {
        case 0:
            text << "SPHERE " << c.str() << ", " << r;
            surface =
                std::to_string(x) + " + " + r + ", " + std::to_string(y) + ", " + std::to_string(z);
            break;
        case 1:
            text << "ELLIPSOID " << c.str() << ", " << r << ", " << size() << ", " << size();
            break;
        case 2:
            text << "TORUS " << c.str() << ", " << r << ", " << size() << ", " << size();
            break;
        case 3:
            text << (pick(2) ? "CONE " : "CLOSEDCONE ") << c.str() << ", " << r << ", " << size()
                 << (pick(2) ? ", " + size() : "");
            break;
        case 4:
            text << (pick(2) ? "CYLINDER " : "CLOSEDCYLINDER ") << c.str() << ", " << r << ", "
                 << size();
            break;
        case 5:
            text << "CYLINDER " << c.str() << ", " << numbers(3) << ", " << r << ", " << size();
            break;
        case 6:
            text << "DISK " << numbers(3) << ", " << c.str() << ", " << r;
            surface = c.str();
            break;
        case 7:
            text << "BOX " << c.str() << ", " << r << ", " << size() << ", " << size();
            break;
        case 8:
            text << "PLANE 0, 1, 0, " << y;
            surface = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z);
            break;
        case 9:
            text << "PLANE " << numbers(3) << ", " << c.str();
            surface = c.str();
            break;
        case 10:
            text << "POLYGON " << c.str() << ", " << numbers(3) << ", " << numbers(3);
            surface = c.str();
            break;
        default:
            text << "SPHERE " << numbers(4);
            break;
        }
        text << "\r\n";
        if (pick(3) != 0)
            modifiers(text);
        if (!surface.empty() && pick(2) == 0)
            text << "LIGHT " << surface << ", 1, 1, 1\r\n";
    }

    void modifiers(std::ostringstream& text)
    {
        text << "[\r\n";
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i) {
            switch (pick(12)) {
            case 0:
                text << "SPECULARITY " << number();
                break;
            case 1:
                text << "TRANSPARENCY " << number();
                break;
            case 2:
                text << "ATTRIBUTES " << numbers(4);
                break;
            case 3:
                text << "ATTRIBUTES 0.5, 0.5, 1, 1";
                break;
            case 4:
                text << "REFRINDEX " << number();
                break;
            case 5:
                text << "SPECBRIGHTNESS " << number();
                break;
            case 6:
                text << "SCALE " << number();
                break;
            case 7:
                text << "MOVE " << numbers(3);
                break;
            case 8:
                text << "ROTATEX " << number();
                break;
            case 9:
                text << "SOLIDTEXTURE 1, 0, 0, 0, 0, 1, " << number();
                break;
            case 10:
                text << "SOLIDTEXTURE " << numbers(6) << ", " << size() << ", " << number() << ", "
                     << number() << ", " << pick(4);
                break;
            default:
                text << "METALLIC";
                break;
            }
            text << "\r\n";
        }
        text << "]\r\n";
    }

    std::mt19937 rng;
};

// The modeller's start view, or the eye moved onto the surface that the
// centre ray meets, looking into it or along it.
void placeEye(unsigned seed)
{
    cameraPosition = {0.0, 0.0, -100960 / 50000.0};
    initCameraBasis();
    renderScale = 1;
    if (seed % 3 != 0)
        return;
    Vector3 point;
    Vector3 normal;
    if (findNearestHit(makePrimaryRay(8, 6, 16, 12), point, normal) == nullptr)
        return;
    cameraPosition = point;
    if (seed % 2 != 0)
        return;
    // Looking into the surface, with the frame the Render command would make
    cameraForward = -normal;
    const Vector3 helper =
        std::fabs(cameraForward.y) < 0.9 ? Vector3{0.0, 1.0, 0.0} : Vector3{1.0, 0.0, 0.0};
    cameraRight = unit(cross(helper, cameraForward));
    cameraUp = cross(cameraForward, cameraRight);
}

// What became of one world in the child: "refused: <message>", "rendered",
// or nothing at all when a trap ended it.
ChildResult compileAndRender(const std::string& world, unsigned seed)
{
    return runInChild([&] {
        installFatalHandlers();
        std::string box;
        setErrorBoxSink([&](const char* text) { box = text; });
        RenderLattice lattice(64);
        std::ofstream("WORLD.WLD", std::ios::binary) << world;
        errorMessage = nullptr;
        if (precompileWorldFile("WORLD.WLD") != 0) {
            writeOutput("refused: " + box);
            ::_exit(0);
        }
        if (compileWorldFile(6) != 0) {
            writeOutput(std::string("refused: ") + (errorMessage ? errorMessage : ""));
            ::_exit(0);
        }
        screenHeight = 8; // a wide view for small pictures
        placeEye(seed);
        for (RendererKind kind : ALL_KINDS) {
            ScreenHost host;
            const RenderResult r = renderPicture(kind, 16, 12, host);
            if (r.failed || r.bytes.size() != 4 + 6 * 16 * 12)
                writeOutput(std::string(kindName(kind)) + " wrote no whole picture; ");
        }
        clearScene();
        writeOutput("rendered");
        ::_exit(0);
    });
}

TEST(RandomWorlds, EachIsRefusedWithAMessageOrRendersWithEveryRenderer)
{
    WorkFolder folder("lumo-random-worlds");
    std::map<std::string, int> outcomes;
    constexpr unsigned WORLDS = 3000;
    for (unsigned seed = 0; seed < WORLDS; ++seed) {
        const std::string world = WorldWriter(seed).world();
        const ChildResult child = compileAndRender(world, seed);
        const bool refused = child.output.rfind("refused: ", 0) == 0;
        const bool rendered = child.output == "rendered";
        EXPECT_TRUE(child.exited && child.exitCode == 0 &&
                    (rendered || (refused && child.output.size() > 9)))
            << "seed " << seed << ": status " << child.exitCode << ", signal " << child.signal
            << ", \"" << child.output << "\"\n"
            << world;
        ++outcomes[rendered ? "rendered" : refused ? child.output.substr(9) : "failed"];
    }
    // Both kinds of outcome are met, so the table tests what it says
    EXPECT_GT(outcomes["rendered"], static_cast<int>(WORLDS / 4));
    EXPECT_GT(static_cast<int>(outcomes.size()), 4);
    for (const auto& [outcome, count] : outcomes)
        std::cout << count << "  " << outcome << "\n";
}

} // namespace
