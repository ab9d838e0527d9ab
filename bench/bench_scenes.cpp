/*
 * Holds four small world texts and turns any of them into a picture file without a screen.
 * prepareScene writes a text to a scratch folder, runs both compiler passes over it and sets the
 * camera; prepareWorldFile does the same for a file on disk. Both leave their result in global
 * scene and camera state, which renderToFile then traces, so one of them must run first and a
 * second call replaces the scene of the first. Expanded memory and the noise lattice are set up on
 * the first call and shared by later ones.
 */
#include "bench_scenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "compiler/compile_pass.h"
#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "platform/core/ems_manager.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "scene/noise.h"
#include "tracer/camera.h"

// The glass scene must stay first: the window benchmark takes it by index 0, while other programs
// look scenes up by name.
const BenchScene BENCH_SCENES[] = {
    {"glass", R"(' A mirror ball, a glass ball and a box on a floor, under two lights
LIGHT -6, 8, -8, 1, 1, 0.95
LIGHT 6, 5, -4, 0.4, 0.45, 0.6
PLANE 0, 1, 0, -1
[
COLOUR 0.8, 0.8, 0.7
ATTRIBUTES 0.15, 0.85, 0, 0
]
SPHERE -1.3, 0, 1, 1
[
COLOUR 0.9, 0.9, 1
ATTRIBUTES 0.7, 0.3, 0, 0
SPECULARITY 30
METALLIC
]
SPHERE 0.9, -0.2, -0.3, 0.8
[
COLOUR 0.85, 1, 0.9
ATTRIBUTES 0.1, 0.1, 0.85, 0
REFRINDEX 1.5
SPECULARITY 60
]
BOX 2, -0.4, 2, 1.2, 1.2, 1.2
[
COLOUR 1, 0.4, 0.2
ATTRIBUTES 0.3, 0.7, 0, 0
REFERENCE 2, -0.4, 2
ROTATEY 0.6
]
)"},
    {"spheres", R"(' Nine balls in rows on a floor and a glass ball in front, under two lights
LIGHT -6, 8, -8, 1, 1, 0.95
LIGHT 5, 6, -6, 0.45, 0.5, 0.6
PLANE 0, 1, 0, -1
[
COLOUR 0.75, 0.8, 0.7
ATTRIBUTES 0.2, 0.8, 0, 0
]
FOR I 0, 2, 1 {
    FOR J 0, 2, 1 {
        SPHERE -2+I*2, -0.45, 1+J*1.6, 0.55
        [
        COLOUR 0.4+I*0.25, 0.9-J*0.25, 0.5
        ATTRIBUTES 0.25, 0.75, 0, 0
        SPECULARITY 20
        ]
    }
}
SPHERE 0.3, -0.2, -1.2, 0.8
[
COLOUR 0.9, 1, 0.95
ATTRIBUTES 0.1, 0.1, 0.85, 0
REFRINDEX 1.5
SPECULARITY 50
]
)"},
    {"textured", R"(' Solid textures: bands on the floor, rings and noise on two balls
LIGHT -5, 8, -6, 1, 1, 1
PLANE 0, 1, 0, -1
[ SOLIDTEXTURE 0.9, 0.9, 0.9, 0.2, 0.2, 0.25, 1, 0.5, 0.5, 1 ]
SPHERE -1.2, 0, 0, 0.9
[ SOLIDTEXTURE 0.6, 0.35, 0.1, 0.9, 0.7, 0.45, 0.6, 1.5, 2, 2 ]
SPHERE 1.2, 0, 0, 0.9
[ SOLIDTEXTURE 1, 1, 1, 0.1, 0.2, 0.6, 0.8 ]
)"},
    {"groups", R"(' A wall of six by six clusters of nine balls, each in a bounding sphere
LIGHT -5, 10, -8, 1, 1, 1
PLANE 0, 1, 0, -3
[ ATTRIBUTES 0.3, 0.7, 0, 0 ]
DEFINE CLUSTER X, Y {
    BOUNDINGSPHERE X, Y, 2, 0.5
    FOR I 0, 2, 1 {
        FOR J 0, 2, 1 {
            SPHERE X+(I-1)*0.25, Y+(J-1)*0.25, 2+(I-J)*0.1, 0.1
            [ COLOUR 0.3+I*0.3, 0.3+J*0.3, 0.8 ]
        }
    }
}
FOR A 0, 5, 1 {
    FOR B 0, 5, 1 {
        CLUSTER A-2.5, B-2.5
    }
}
)"},
};
const int BENCH_SCENE_COUNT = sizeof BENCH_SCENES / sizeof BENCH_SCENES[0];

namespace {

// Being noreturn, this lets scratchFolder end in a call to it without a return value.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "render bench: %s\n", what.c_str());
    std::exit(1);
}

// A new folder of the benchmark's own under the temporary folder: a name
// that is taken already is never used.
std::filesystem::path scratchFolder()
{
    std::random_device seed;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / ("lumo-bench-" + std::to_string(seed()));
        std::error_code error;
        // True only if this call made the folder. A name already taken gives false, as does an
        // error, and the next random number is tried, up to 100 times.
        if (std::filesystem::create_directory(folder, error))
            return folder;
    }
    fail("cannot make a scratch folder");
}

void showCompilerError(const char* text)
{
    std::fprintf(stderr, "compiler: %s\n", text);
}

// Expanded memory for the preview mesh and the noise lattice, once.
void startOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The manager has to be in place before initEms looks for it, and both before the noise
    // lattice, which lives in expanded memory.
    emm::installManager(2048);
    initEms();
    setErrorBoxSink(showCompilerError);
    renderTurbulence = new EMSturbulence3D(0);
}

} // namespace

namespace {

// The camera of the initial view: back from the origin by the view distance
// and twice the screen height, looking along +z
void setInitialCamera(int16_t pictureHeight)
{
    // The screen takes the picture's height and a 4:3 width, so 240 gives 320 and 480 gives 640.
    screenHeight = pictureHeight;
    screenWidth = static_cast<int16_t>(pictureHeight * 4 / 3);
    renderScale = 1;
    initCameraBasis();
    // The 480 is fixed and does not follow pictureHeight, so each size is seen from the same
    // distance: -100960 / 50000 = -2.0192.
    cameraPosition = {0.0, 0.0, (-100000.0 - 2.0 * 480) / 50000.0};
}

} // namespace

void prepareScene(const BenchScene& scene, int16_t pictureHeight)
{
    startOnce();
    const std::filesystem::path folder = scratchFolder();
    const std::string path = (folder / "WORLD.WLD").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the first pass opens it.
    std::ofstream(path, std::ios::binary) << scene.world;

    std::string statements;
    const int precompiled = precompileToText(path.c_str(), statements);
    std::error_code ignored;
    // The statements are in memory by now. The folder goes before the result is checked, because
    // fail ends the program and would leave it behind.
    std::filesystem::remove_all(folder, ignored);
    if (precompiled != 0)
        fail(std::string("the pre-compile pass failed on ") + scene.name);
    // Cleared so that a failure below cannot be reported with the message of an earlier compile.
    errorMessage = nullptr;
    if (compileStatements(statements, DEFAULT_COARSENESS) != 0)
        fail(std::string("the compile pass failed on ") + scene.name + ": " +
             (errorMessage ? errorMessage : ""));
    setInitialCamera(pictureHeight);
}

bool prepareWorldFile(const char* path, int16_t pictureHeight)
{
    startOnce();
    if (precompileWorldFile(path) != 0)
        return false;
    errorMessage = nullptr;
    if (compileWorldFile(DEFAULT_COARSENESS) != 0) {
        std::fprintf(stderr, "compile: %s\n", errorMessage ? errorMessage : "");
        return false;
    }
    setInitialCamera(pictureHeight);
    return true;
}

RenderOutcome renderToFile(RendererKind kind, int16_t width, int16_t height, std::FILE* out,
                           int threads)
{
    TraceImageFile file(out);
    file.writeHeader(width, height);
    NullRenderHost host;
    // The preview cells are laid out for a 640 x 480 screen whatever the picture's size. The
    // height should be the one the scene was prepared with, since the camera's screen follows it.
    const RenderJob job{width, height, file, host, previewGeometry(width, height, 640, 480),
                        true,  threads};
    return computeRows(kind, job);
}
