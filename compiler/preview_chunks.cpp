#include "compiler/preview_chunks.h"

#include <array>
#include <cmath>
#include <typeinfo>

#include "compiler/compiler_error.h"
#include "compiler/number_limits.h"
#include "compiler/number_text.h"
#include "compiler/object_kinds.h"
#include "gfx/ems.h"
#include "gfx/svga.h"
#include "process/fatal.h"
#include "scene/scene_store.h"

namespace {

// The preview's focal length is twice the screen height.
int16_t focalLength()
{
    return static_cast<int16_t>(2 * screenHeight);
}

bool inPreview(PrimitiveBase* object)
{
    return !isLight(object) && !isTexture(object);
}

// What one object's mesh needs of a chunk.
struct MeshSize {
    int vertices = 0;
    int polygons = 0;
    int32_t bytes = 0;
    bool fits = true;
};

// Meshes the object once into scratch storage to learn its index count,
// which the vertex and polygon counts do not tell.
MeshSize measureMesh(PrimitiveBase* object, int16_t coarseness)
{
    static std::array<uint8_t, PREVIEW_CHUNK_BYTES> scratch;
    MeshSize size;
    size.vertices = object->vertexCount(coarseness);
    size.polygons = object->polygonCount(coarseness);
    PolygonWorld probe(static_cast<int16_t>(size.vertices), static_cast<int16_t>(size.polygons),
                       focalLength(), 0, scratch.data());
    object->addPolygons(probe, coarseness);
    size.fits = probe.storedVertices == probe.verticesAdded &&
                probe.storedPolygons == probe.polygonsAdded &&
                probe.verticesAdded == size.vertices && probe.polygonsAdded == size.polygons;
    int32_t indices = static_cast<int32_t>(probe.indexCursor - probe.indices);
    size.bytes = size.vertices * static_cast<int32_t>(sizeof(LongVector)) +
                 (size.polygons + indices) * static_cast<int32_t>(sizeof(int16_t));
    return size;
}

// The chunks being planned: what the open chunk holds so far.
struct Plan {
    int vertices = 0;
    int polygons = 0;
    int32_t bytes = 0;
};

void makeChunk(Plan& plan)
{
    int16_t handle = allocEmsPages(PREVIEW_CHUNK_PAGES);
    if (handle == 0)
        exitWithError(emsShortfallMessage("Not enough Extended memory.", PREVIEW_CHUNK_PAGES));
    previewChunks.push_back(new PolygonWorld(static_cast<int16_t>(plan.vertices),
                                             static_cast<int16_t>(plan.polygons), focalLength(),
                                             handle, emsFrame));
    chunkObjectCounts.push_back(objectsInChunk);
    ++previewChunkCount;
    plan = Plan{};
    objectsInChunk = 0;
}

// The node's objects, then its children, then its siblings, visited without
// recursion over siblings so that long sibling lists cannot exhaust the stack.
template <typename Visit> int walkTree(Bound* node, Visit& visit)
{
    for (; node; node = node->nextSibling) {
        for (PrimitiveBase* object = node->objects; object; object = object->boundNext) {
            if (inPreview(object) && visit(object))
                return -1;
        }
        if (node->firstChild && walkTree(node->firstChild, visit))
            return -1;
    }
    return 0;
}

} // namespace

int normaliseScene()
{
    double largest = 0.0;
    for (PrimitiveBase* object = objectList; object; object = object->listNext) {
        if (isLight(object))
            continue;
        for (double c : {object->position.x, object->position.y, object->position.z}) {
            if (std::fabs(c) > largest)
                largest = std::fabs(c);
        }
    }
    if (largest == 0.0)
        return checkScaledObjects(objectList, 1.0L);
    if (checkScaledObjects(objectList, 1.0L / largest))
        return -1;
    double factor;
    if (!wld::checkedArithmetic('/', 1.0, largest, factor))
        return 0;
    for (PrimitiveBase* object = objectList; object; object = object->listNext) {
        object->referencePoint = {0.0, 0.0, 0.0};
        object->scale(factor);
    }
    return 0;
}

int buildPreviewData(int16_t coarseness)
{
    previewChunks.clear();
    chunkObjectCounts.clear();
    previewChunkCount = 0;
    objectsInChunk = 0;

    // Plan: an object that passes the count limit ends its chunk; one that
    // would overflow the chunk's bytes starts the next.
    Plan plan;
    auto planObject = [&](PrimitiveBase* object) {
        MeshSize size = measureMesh(object, coarseness);
        if (!size.fits || size.bytes > PREVIEW_CHUNK_BYTES)
            // Short enough for the Compile command's error box on a
            // 640-wide screen, which shows it after "Error: " on one line.
            return fail("Preview mesh too large: choose a lower coarseness.");
        if (objectsInChunk > 0 && plan.bytes + size.bytes > PREVIEW_CHUNK_BYTES)
            makeChunk(plan);
        plan.vertices += size.vertices;
        plan.polygons += size.polygons;
        plan.bytes += size.bytes;
        ++objectsInChunk;
        if (plan.vertices > PREVIEW_CHUNK_LIMIT || plan.polygons > PREVIEW_CHUNK_LIMIT)
            makeChunk(plan);
        return 0;
    };
    int planned = walkTree(sceneRoot, planObject);
    // The last chunk is always made, also when it is empty.
    makeChunk(plan);
    if (planned) {
        // A scene without its preview: the chunks made so far go at once.
        for (PolygonWorld* chunk : previewChunks)
            delete chunk;
        previewChunks.clear();
        chunkObjectCounts.clear();
        previewChunkCount = 0;
        return -1;
    }

    primitiveCount = 0;
    int16_t chunk = 0;
    objectsInChunk = 0;
    previewChunks[0]->mapPages();
    auto fillObject = [&](PrimitiveBase* object) {
        while (chunkObjectCounts[chunk] == objectsInChunk &&
               chunk + 1 < static_cast<int16_t>(previewChunks.size())) {
            ++chunk;
            previewChunks[chunk]->mapPages();
            objectsInChunk = 0;
        }
        object->addPolygons(*previewChunks[chunk], coarseness);
        ++primitiveCount;
        ++objectsInChunk;
        return 0;
    };
    walkTree(sceneRoot, fillObject);

    lightCount = 0;
    for (LightSource* light = lightList; light; light = light->nextLight)
        ++lightCount;
    return 0;
}
