#include "test_scene.h"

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
    screenWidth = ScreenHost::WIDTH;
    screenHeight = ScreenHost::HEIGHT;
}

TestScene::~TestScene()
{
    sceneRoot = nullptr;
    lightList = nullptr;
    ambientLevel = 0.25;
}

Bound& TestScene::child(Bound& parent)
{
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
    light->nextLight = lightList;
    lightList = light.get();
    LightSource& ref = *light;
    owned.push_back(std::move(light));
    return ref;
}

void TestScene::append(Bound& node, PrimitiveBase* object)
{
    owned.emplace_back(object);
    PrimitiveBase** link = &node.objects;
    while (*link != nullptr)
        link = &(*link)->boundNext;
    *link = object;
}

uint8_t ScreenHost::getPixel(int16_t x, int16_t y)
{
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return 0;
    return pixels[y * WIDTH + x];
}

void ScreenHost::putPixel(int16_t x, int16_t y, uint8_t colour)
{
    ++writes;
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return;
    pixels[y * WIDTH + x] = colour;
}

bool ScreenHost::stopRequested()
{
    ++polls;
    return stopAtPoll >= 0 && polls >= stopAtPoll;
}

RenderResult renderPicture(RendererKind kind, int16_t width, int16_t height, ScreenHost& host,
                           bool dither)
{
    TempPicture picture;
    TraceImageFile file(picture.file);
    file.writeHeader(width, height);
    const RenderJob job{width,
                        height,
                        file,
                        host,
                        previewGeometry(width, height, ScreenHost::WIDTH, ScreenHost::HEIGHT),
                        dither};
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
