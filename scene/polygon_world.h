#pragma once
// PolygonWorld: one chunk of the wire-frame preview mesh, held in four pages
// (64 KB) of expanded memory. The vertex array fills the start of the page
// frame, the polygon sizes follow it, then the vertex indices of every
// polygon, polygon after polygon.
//
// The compile pass plans a chunk from the objects' vertex and polygon counts,
// but nothing in the plan bounds the number of indices, and one fine mesh can
// outgrow 64 KB by itself. The chunk therefore keeps every write inside its
// pages: what does not fit is counted but not stored, and the stored part
// (storedVertices, storedPolygons) is always a consistent prefix whose indices
// all name stored vertices.

#include <cstdint>

#include "scene/fixed_point.h"

constexpr int32_t PREVIEW_CHUNK_BYTES = 65536;
constexpr int16_t PREVIEW_CHUNK_PAGES = 4;
// Points of one polyline of the preview drawing: a polygon of up to 49
// vertices and the repeated first point. Larger polygons go in pieces.
constexpr int PREVIEW_POLYLINE_POINTS = 50;

class PolygonWorld {
public:
    // A chunk planned for vertexCapacity vertices and polygonCapacity polygons
    // in the pages of emsHandle, laid out in storage (the page frame, with the
    // pages mapped). The destructor frees the pages when the handle is not 0.
    PolygonWorld(int16_t vertexCapacity, int16_t polygonCapacity, int16_t focalLength,
                 int16_t emsHandle, uint8_t* storage);
    ~PolygonWorld();
    PolygonWorld(const PolygonWorld&) = delete;
    PolygonWorld& operator=(const PolygonWorld&) = delete;

    // Maps the chunk's logical pages 0 to 3 to physical pages 0 to 3.
    void mapPages() const;

    // Appends a vertex at index verticesAdded.
    void addVertex(const LongVector& v);
    // Records one polygon of count vertices.
    void addPolygon(int16_t count, const int16_t* vertexIndices);

    // Draws the stored mesh as a wire frame seen from eye with the axes of
    // view, in perspective, each polygon a closed polyline in colour; a
    // polygon with a vertex at or behind the near limit is left out whole.
    // Integer arithmetic only. Maps the chunk's pages itself.
    void draw(const FixedMatrix& view, const LongVector& eye, int16_t colour);

    int16_t vertexCapacity;
    int16_t polygonCapacity;
    int16_t verticesAdded;
    int16_t polygonsAdded;
    int16_t focalLength;
    LongVector* vertices;
    int16_t* polygonSizes;
    int16_t* indices;
    int16_t* indexCursor;
    int16_t emsHandle;

    // What the pages actually hold: the first storedVertices vertices and the
    // first storedPolygons polygons. Equal to the counters whenever the plan
    // fits the chunk.
    int16_t storedVertices = 0;
    int16_t storedPolygons = 0;

private:
    int16_t vertexRoom_;  // vertex slots inside the chunk
    int16_t polygonRoom_; // size slots inside the chunk
    int32_t indexRoom_;   // index slots inside the chunk
    int32_t indicesStored_ = 0;
    bool overflowed_ = false; // a polygon did not fit; later ones are dropped too
};
