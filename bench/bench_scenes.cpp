#include "bench_scenes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "compiler/compile_pass.h"
#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "modeller/fatal.h"
#include "platform/core/ems_manager.h"
#include "scene/noise.h"
#include "tracer/camera.h"

const BenchScene BENCH_SCENES[] = {
    {"glass",
     "' A mirror ball, a glass ball and a box on a floor, under two lights\n"
     "LIGHT -6, 8, -8, 1, 1, 0.95\n"
     "LIGHT 6, 5, -4, 0.4, 0.45, 0.6\n"
     "PLANE 0, 1, 0, -1\n"
     "[\n"
     "COLOUR 0.8, 0.8, 0.7\n"
     "ATTRIBUTES 0.15, 0.85, 0, 0\n"
     "]\n"
     "SPHERE -1.3, 0, 1, 1\n"
     "[\n"
     "COLOUR 0.9, 0.9, 1\n"
     "ATTRIBUTES 0.7, 0.3, 0, 0\n"
     "SPECULARITY 30\n"
     "METALLIC\n"
     "]\n"
     "SPHERE 0.9, -0.2, -0.3, 0.8\n"
     "[\n"
     "COLOUR 0.85, 1, 0.9\n"
     "ATTRIBUTES 0.1, 0.1, 0.85, 0\n"
     "REFRINDEX 1.5\n"
     "SPECULARITY 60\n"
     "]\n"
     "BOX 2, -0.4, 2, 1.2, 1.2, 1.2\n"
     "[\n"
     "COLOUR 1, 0.4, 0.2\n"
     "ATTRIBUTES 0.3, 0.7, 0, 0\n"
     "REFERENCE 2, -0.4, 2\n"
     "ROTATEY 0.6\n"
     "]\n"},
    {"textured",
     "' Solid textures: bands on the floor, rings and noise on two balls\n"
     "LIGHT -5, 8, -6, 1, 1, 1\n"
     "PLANE 0, 1, 0, -1\n"
     "[ SOLIDTEXTURE 0.9, 0.9, 0.9, 0.2, 0.2, 0.25, 1, 0.5, 0.5, 1 ]\n"
     "SPHERE -1.2, 0, 0, 0.9\n"
     "[ SOLIDTEXTURE 0.6, 0.35, 0.1, 0.9, 0.7, 0.45, 0.6, 1.5, 2, 2 ]\n"
     "SPHERE 1.2, 0, 0, 0.9\n"
     "[ SOLIDTEXTURE 1, 1, 1, 0.1, 0.2, 0.6, 0.8 ]\n"},
    {"groups",
     "' A wall of six by six clusters of nine balls, each in a bounding sphere\n"
     "LIGHT -5, 10, -8, 1, 1, 1\n"
     "PLANE 0, 1, 0, -3\n"
     "[ ATTRIBUTES 0.3, 0.7, 0, 0 ]\n"
     "DEFINE CLUSTER X, Y {\n"
     "    BOUNDINGSPHERE X, Y, 2, 0.5\n"
     "    FOR I 0, 2, 1 {\n"
     "        FOR J 0, 2, 1 {\n"
     "            SPHERE X+(I-1)*0.25, Y+(J-1)*0.25, 2+(I-J)*0.1, 0.1\n"
     "            [ COLOUR 0.3+I*0.3, 0.3+J*0.3, 0.8 ]\n"
     "        }\n"
     "    }\n"
     "}\n"
     "FOR A 0, 5, 1 {\n"
     "    FOR B 0, 5, 1 {\n"
     "        CLUSTER A-2.5, B-2.5\n"
     "    }\n"
     "}\n"},
};
const int BENCH_SCENE_COUNT = sizeof BENCH_SCENES / sizeof BENCH_SCENES[0];

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "render bench: %s\n", what.c_str());
    std::exit(1);
}

void showCompilerError(const char* text) { std::fprintf(stderr, "compiler: %s\n", text); }

// Expanded memory for the preview mesh and the noise lattice, once.
void startOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    emm::installManager(2048);
    initEms();
    setErrorBoxSink(showCompilerError);
    renderTurbulence = new EMSturbulence3D(0);
}

} // namespace

void prepareScene(const BenchScene& scene, int16_t pictureHeight)
{
    startOnce();
    char folder[] = "/tmp/lumo-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        fail("cannot make a scratch folder");
    const std::string path = std::string(folder) + "/WORLD.WLD";
    std::ofstream(path, std::ios::binary) << scene.world;

    std::string statements;
    const int precompiled = precompileToText(path.c_str(), statements);
    std::remove(path.c_str());
    rmdir(folder);
    if (precompiled != 0)
        fail(std::string("the pre-compile pass failed on ") + scene.name);
    errorMessage = nullptr;
    if (compileStatements(statements) != 0)
        fail(std::string("the compile pass failed on ") + scene.name + ": " +
             (errorMessage ? errorMessage : ""));

    // The camera of the initial view: back from the origin by the view
    // distance and twice the screen height, looking along +z
    screenHeight = pictureHeight;
    screenWidth = static_cast<int16_t>(pictureHeight * 4 / 3);
    renderScale = 1;
    initCameraBasis();
    cameraPosition = {0.0, 0.0, (-100000.0 - 2.0 * 480) / 50000.0};
}

RenderOutcome renderToFile(RendererKind kind, int16_t width, int16_t height, std::FILE* out)
{
    TraceImageFile file(out);
    file.writeHeader(width, height);
    NullRenderHost host;
    const RenderJob job{width, height, file, host, previewGeometry(width, height, 640, 480), true};
    return computeRows(kind, job);
}
