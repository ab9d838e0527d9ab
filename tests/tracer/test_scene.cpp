/*
 * Builds scenes by hand and renders them into memory for the tracer's tests. TestScene owns its
 * nodes, objects and lights, and publishes them through globals such as sceneRoot and lightList,
 * so one scene should be alive at a time. A test constructs the scene first, fills it, then calls
 * renderPicture, which takes no scene argument. ScreenHost stands in for the screen and counts the
 * calls made to it.
 */
#include "test_scene.h"

#include "scene/box.h"
#include "scene/plane.h"
#include "scene/sphere.h"
#include "tests/support/expanded_memory.h"
#include "tracer/camera.h"
#include "tracer/scene_links.h"

TestScene::TestScene()
{
    nodes.push_back(std::make_unique<Bound>());
    sceneRoot = nodes.front().get();
    lightList = nullptr;
    ambientLevel = 0.25;
    cameraPosition = {0.0, 0.0, 0.0};
    initCameraBasis();
    renderScale = 1;
    // buildShowcase changes screenHeight, so each new scene sets the size again.
    screenWidth = ScreenHost::WIDTH;
    screenHeight = ScreenHost::HEIGHT;
}

TestScene::~TestScene()
{
    // This body runs before the members are destroyed, so the globals let go of the nodes and
    // lights before those are freed.
    sceneRoot = nullptr;
    lightList = nullptr;
    ambientLevel = 0.25;
}

Bound& TestScene::child(Bound& parent)
{
    // The vector holds pointers, so references to earlier nodes stay valid when it grows.
    nodes.push_back(std::make_unique<Bound>());
    Bound* node = nodes.back().get();
    if (parent.firstChild == nullptr) {
        parent.firstChild = node;
    } else {
        Bound* last = parent.firstChild;
        while (last->nextSibling != nullptr)
            last = last->nextSibling;
        last->nextSibling = node;
    }
    return *node;
}

Bound& TestScene::sibling(Bound& node)
{
    nodes.push_back(std::make_unique<Bound>());
    Bound* last = &node;
    while (last->nextSibling != nullptr)
        last = last->nextSibling;
    last->nextSibling = nodes.back().get();
    return *nodes.back();
}

LightSource& TestScene::light(const Vector3& position, const Colour& rgb)
{
    auto light = std::make_unique<LightSource>(position, rgb);
    // Adding A and then B leaves lightList at B, with B linked to A.
    light->nextLight = lightList;
    lightList = light.get();
    LightSource& ref = *light;
    owned.push_back(std::move(light));
    return ref;
}

void TestScene::append(Bound& node, PrimitiveBase* object)
{
    owned.emplace_back(object);
    // Walking the links rather than the objects lets an empty list and a filled one end in the
    // same assignment.
    PrimitiveBase** link = &node.objects;
    while (*link != nullptr)
        link = &(*link)->boundNext;
    *link = object;
}

uint8_t ScreenHost::getPixel(int16_t x, int16_t y)
{
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return 0;
    // Rows lie one after another: pixel (3, 2) is at 2 * 640 + 3 = 1283.
    return pixels[y * WIDTH + x];
}

void ScreenHost::putPixel(int16_t x, int16_t y, uint8_t colour)
{
    // Writes outside the screen are counted too, though they store nothing.
    ++writes;
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return;
    pixels[y * WIDTH + x] = colour;
}

bool ScreenHost::stopRequested()
{
    ++polls;
    // With stopAtPoll at 57 the first 56 polls return false, and the 57th and all later ones true.
    return stopAtPoll >= 0 && polls >= stopAtPoll;
}

RenderResult renderPicture(RendererKind kind, int16_t width, int16_t height, ScreenHost& host,
                           bool dither, int threads)
{
    // Declared before the TraceImageFile that uses its file, so it is destroyed after it.
    TempPicture picture;
    TraceImageFile file(picture.file);
    file.writeHeader(width, height);
    const RenderJob job{width,
                        height,
                        file,
                        host,
                        previewGeometry(width, height, ScreenHost::WIDTH, ScreenHost::HEIGHT),
                        dither,
                        threads};
    const RenderOutcome outcome = computeRows(kind, job);
    return {picture.bytes(), outcome, file.failed()};
}

Colour bytes(int r, int g, int b)
{
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

Ray rayFrom(const Vector3& origin, const Vector3& direction, int16_t inside, float index)
{
    Ray ray;
    ray.origin = origin;
    ray.direction = unit(direction);
    ray.colour = {0.0, 0.0, 0.0};
    ray.insideCount = inside;
    ray.refrIndex = index;
    return ray;
}

void buildShowcase(TestScene& scene)
{
    // A wide angle for small pictures: a focal length of 30 pixels
    screenHeight = 30;
    cameraPosition = {0.0, 0.3, -3.0};
    // The order of adding matters: the threaded test finds the floor first in the root's list and
    // the mirror second.
    Plane& floor = scene.add<Plane>(Vector3{0.0, 1.0, 0.0}, -1.0);
    floor.setColour(bytes(200, 200, 160));
    floor.diffuse = 200;
    Sphere& mirror = scene.add<Sphere>(Vector3{-0.7, -0.3, 0.5}, 0.6, bytes(230, 230, 255));
    mirror.reflection = 180;
    mirror.specularExponent = 20;
    mirror.flags = FLAG_METALLIC;
    Bound& group = scene.child(scene.root());
    // This sphere becomes the group's boundingObject and stays out of its object list, which holds
    // the glass sphere and the box.
    scene.bound<Sphere>(group, Vector3{0.6, -0.3, 0.0}, 1.2, bytes(0, 0, 0));
    Sphere& glass = scene.add<Sphere>(group, Vector3{0.6, -0.4, -0.2}, 0.5, bytes(200, 255, 220));
    glass.transparency = 200;
    glass.reflection = 30;
    glass.refrIndex = 1.5f;
    glass.specularExponent = 40;
    glass.diffuse = 40;
    Box& box = scene.add<Box>(group, Vector3{0.9, -0.7, 0.9}, 0.5, 0.6, 0.5, bytes(255, 90, 40));
    box.rotateY(0.5);
    box.translucency = 60;
    scene.light(Vector3{-2.0, 3.0, -2.0}, bytes(255, 255, 240));
    scene.light(Vector3{2.0, 1.0, 3.0}, bytes(120, 140, 255));
}

const char* kindName(RendererKind kind)
{
    switch (kind) {
    case RendererKind::FirstHit:
        return "first hit";
    case RendererKind::Recursive:
        return "recursive";
    case RendererKind::SuperSample:
        return "super sample";
    case RendererKind::Intelligent:
        return "intelligent";
    }
    return "?";
}

uint16_t sampleAt(const std::string& bytes, int width, int x, int y, int channel)
{
    // Four header bytes, then six per pixel, low byte first. At width 40, channel 1 of pixel (2,
    // 1) starts at 4 + 6 * 42 + 2 = 258.
    const size_t at = 4 + 6 * (static_cast<size_t>(width) * y + x) + 2 * channel;
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

RenderLattice::RenderLattice(int pages)
{
    // Expanded memory has to be started before the lattice is built in it.
    startEms(pages);
    lattice = std::make_unique<EMSturbulence3D>(0);
    renderTurbulence = lattice.get();
}

RenderLattice::~RenderLattice()
{
    // Cleared while the lattice still exists, so the global never points at a freed one.
    renderTurbulence = nullptr;
}
