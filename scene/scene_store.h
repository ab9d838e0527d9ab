#pragma once
// The scene globals that the compile pass fills and the tracer, the preview
// and the status window read, and clearScene, which frees the scene.

#include <cstdint>
#include <vector>

#include "scene/bound.h"
#include "scene/light_source.h"
#include "scene/polygon_world.h"
#include "scene/primitive_base.h"

constexpr double DEFAULT_AMBIENT = 0.25;

// Every object, newest first through PrimitiveBase::listNext; owns them.
extern PrimitiveBase* objectList;
// Root of the group tree; owns its nodes, not the objects.
extern Bound* sceneRoot;
// The lights, newest first through LightSource::nextLight.
extern LightSource* lightList;
extern double ambientLevel;
// The chunks of the wire-frame preview mesh; as many as the scene needs.
extern std::vector<PolygonWorld*> previewChunks;
// The number of chunks the last preview build made; kept by clearScene.
extern int16_t previewChunkCount;
// For each chunk, the number of objects planned for it.
extern std::vector<int16_t> chunkObjectCounts;
extern int16_t objectsInChunk;
// Objects put into the preview and lights of the last successful compile.
extern int16_t primitiveCount;
extern int16_t lightCount;

// The light that `object` is, or null for any other object.
inline LightSource* asLight(PrimitiveBase* object)
{
    return dynamic_cast<LightSource*>(object);
}

inline bool isLight(PrimitiveBase* object)
{
    return asLight(object) != nullptr;
}

// Links `object` in at the head of objectList (and of lightList for a light).
void linkObject(PrimitiveBase* object);

// Frees a node with its siblings after it and its children.
void deleteBoundTree(Bound* node);
void clearScene();
