/*
 * Lays a chunk's vertices, polygon sizes and indices out in one 64 KB block and appends to them
 * within its bounds. Vertices must be added before the polygons that name them, and the pages must
 * be mapped meanwhile, as the add methods do not map them. The added counters go on past the room
 * while the stored ones stop.
 */
#include "scene/polygon_world.h"

#include <algorithm>
#include <cstring>

#include "gfx/ems.h"

PolygonWorld::PolygonWorld(int16_t vertexCapacity, int16_t polygonCapacity, int16_t focalLength,
                           int16_t emsHandle, uint8_t* storage)
    : vertexCapacity(vertexCapacity), polygonCapacity(polygonCapacity), verticesAdded(0),
      polygonsAdded(0), focalLength(focalLength), emsHandle(emsHandle)
{
    // Lay the three arrays out one after another, each cut to the room the
    // arrays before it leave.
    // Without storage (no page frame) nothing is stored at all.
    int32_t bytesLeft = storage ? PREVIEW_CHUNK_BYTES : 0;
    // For 3000 vertices of 12 bytes and 5000 polygons, 36000 and then 10000 bytes are taken,
    // leaving 19536 bytes or 9768 indices.
    vertexRoom_ = static_cast<int16_t>(
        std::min<int32_t>(std::max<int16_t>(vertexCapacity, 0), bytesLeft / sizeof(LongVector)));
    bytesLeft -= vertexRoom_ * static_cast<int32_t>(sizeof(LongVector));
    polygonRoom_ = static_cast<int16_t>(
        std::min<int32_t>(std::max<int16_t>(polygonCapacity, 0), bytesLeft / sizeof(int16_t)));
    bytesLeft -= polygonRoom_ * static_cast<int32_t>(sizeof(int16_t));
    indexRoom_ = bytesLeft / static_cast<int32_t>(sizeof(int16_t));

    vertices = reinterpret_cast<LongVector*>(storage);
    polygonSizes = reinterpret_cast<int16_t*>(storage + vertexRoom_ * sizeof(LongVector));
    indices = polygonSizes + polygonRoom_;
    indexCursor = indices;
}

PolygonWorld::~PolygonWorld()
{
    if (emsHandle != 0)
        freeEmsPages(emsHandle);
}

void PolygonWorld::mapPages() const
{
    for (int16_t page = 0; page < PREVIEW_CHUNK_PAGES; ++page)
        mapEmsPage(emsHandle, page, page);
}

void PolygonWorld::addVertex(const LongVector& v)
{
    if (verticesAdded < vertexRoom_) {
        std::memcpy(&vertices[verticesAdded], &v, sizeof v);
        storedVertices = static_cast<int16_t>(verticesAdded + 1);
    }
    // Stopping at 32767 keeps the count from wrapping negative, which would pass the room test
    // above and write before the array.
    if (verticesAdded < INT16_MAX)
        ++verticesAdded;
}

void PolygonWorld::addPolygon(int16_t count, const int16_t* vertexIndices)
{
    int32_t n = std::max<int16_t>(count, 0);
    bool fits = !overflowed_ && polygonsAdded < polygonRoom_ && indicesStored_ + n <= indexRoom_;
    // One index outside the stored vertices rejects the whole polygon.
    for (int32_t i = 0; fits && i < n; ++i)
        fits = vertexIndices[i] >= 0 && vertexIndices[i] < storedVertices;
    if (fits) {
        polygonSizes[polygonsAdded] = static_cast<int16_t>(n);
        if (n > 0)
            std::memcpy(indexCursor, vertexIndices, n * sizeof(int16_t));
        indexCursor += n;
        indicesStored_ += n;
        storedPolygons = static_cast<int16_t>(polygonsAdded + 1);
    } else {
        // Sizes are stored at slot polygonsAdded, which also counts dropped polygons, so accepting
        // a later one would leave a gap in the stored prefix.
        overflowed_ = true;
    }
    if (polygonsAdded < INT16_MAX)
        ++polygonsAdded;
}
