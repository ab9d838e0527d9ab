#pragma once
// A small scene owned by a test: objects in Bound nodes under sceneRoot,
// lights in lightList, the camera at its start values. Everything is given
// back when the scene goes.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/bound.h"
#include "scene/light_source.h"
#include "scene/noise.h"
#include "scene/primitive_base.h"
#include "tests/support/fnv1a.h"
#include "tests/support/temp_picture.h"
#include "tracer/render_work.h"

class TestScene {
public:
    TestScene();
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    Bound& root() { return *nodes.front(); }
    // A new node: the first child of parent, or after its last child.
    Bound& child(Bound& parent);
    // A new node after the last sibling of node.
    Bound& sibling(Bound& node);

    // Adds an object at the end of a node's list.
    template <typename T, typename... Args> T& add(Bound& node, Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *object;
        append(node, object.release());
        return ref;
    }
    template <typename T, typename... Args> T& add(Args&&... args)
    {
        return add<T>(root(), std::forward<Args>(args)...);
    }
    // Takes an object as the bounding object of a node.
    template <typename T, typename... Args> T& bound(Bound& node, Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *object;
        node.boundingObject = object.get();
        owned.push_back(std::move(object));
        return ref;
    }
    // A light, newest first in lightList.
    LightSource& light(const Vector3& position, const Colour& rgb);

private:
    void append(Bound& node, PrimitiveBase* object);

    std::vector<std::unique_ptr<Bound>> nodes;
    std::vector<std::unique_ptr<PrimitiveBase>> owned;
};

// A 640 x 480 screen of palette indices with a status window that asks to
// stop after a number of polls (never when negative).
class ScreenHost : public RenderHost {
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    uint8_t getPixel(int16_t x, int16_t y) override;
    void putPixel(int16_t x, int16_t y, uint8_t colour) override;
    bool stopRequested() override;

    std::vector<uint8_t> pixels = std::vector<uint8_t>(WIDTH * HEIGHT, 0);
    long stopAtPoll = -1; // the poll (counted from 1) that asks to stop
    long polls = 0;
    long writes = 0;
};

// The whole file of a render: header and rows.
struct RenderResult {
    std::string bytes;
    RenderOutcome outcome;
    bool failed;
};
RenderResult renderPicture(RendererKind kind, int16_t width, int16_t height, ScreenHost& host,
                           bool dither = true, int threads = 1);

// The four renderers in their table order, and their names for messages.
inline constexpr RendererKind ALL_KINDS[] = {RendererKind::FirstHit, RendererKind::Recursive,
                                             RendererKind::SuperSample, RendererKind::Intelligent};
const char* kindName(RendererKind kind);

// The sample of channel c of pixel (x, y) in a whole picture file.
uint16_t sampleAt(const std::string& bytes, int width, int x, int y, int channel);

// Expanded memory started afresh with a manager of `pages` pages, and the
// noise lattice of a render in it for as long as the object lives.
class RenderLattice {
public:
    explicit RenderLattice(int pages = 16);
    ~RenderLattice();
    RenderLattice(const RenderLattice&) = delete;
    RenderLattice& operator=(const RenderLattice&) = delete;

private:
    std::unique_ptr<EMSturbulence3D> lattice;
};

// A small scene with every kind of work: a lit matte floor, a mirror
// sphere, a glass sphere, a tinted box, two lights, one of them behind; a
// wide angle for small pictures.
void buildShowcase(TestScene& scene);

// A ray from origin along the unit direction of `direction`, colour 0.
Ray rayFrom(const Vector3& origin, const Vector3& direction, int16_t inside = 0,
            float index = 1.0f);

// A colour with channels as bytes over 255.
Colour bytes(int r, int g, int b);
