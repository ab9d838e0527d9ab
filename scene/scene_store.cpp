/*
 * Defines the scene globals, links new objects into them and frees the whole scene. linkObject
 * pushes at the list heads, so both lists run newest first. clearScene deletes chunks, objects and
 * group nodes and resets each pointer, so a second call finds nothing to free.
 */
#include "scene/scene_store.h"

PrimitiveBase* objectList = nullptr;
Bound* sceneRoot = nullptr;
LightSource* lightList = nullptr;
double ambientLevel = DEFAULT_AMBIENT;
std::vector<PolygonWorld*> previewChunks;
int16_t previewChunkCount = 0;
std::vector<int16_t> chunkObjectCounts;
int16_t objectsInChunk = 0;
int16_t primitiveCount = 0;
int16_t lightCount = 0;

void linkObject(PrimitiveBase* object)
{
    object->listNext = objectList;
    objectList = object;
    if (LightSource* light = asLight(object)) {
        light->nextLight = lightList;
        lightList = light;
    }
}

void deleteBoundTree(Bound* node)
{
    while (node) {
        Bound* next = node->nextSibling;
        if (node->firstChild)
            deleteBoundTree(node->firstChild);
        delete node;
        node = next;
    }
}

void clearScene()
{
    for (PolygonWorld*& chunk : previewChunks) {
        delete chunk;
        chunk = nullptr;
    }
    previewChunks.clear();
    chunkObjectCounts.clear();
    while (objectList) {
        PrimitiveBase* next = objectList->listNext;
        delete objectList;
        objectList = next;
    }
    if (sceneRoot) {
        deleteBoundTree(sceneRoot);
        sceneRoot = nullptr;
    }
    // The lights were deleted as members of objectList, so only the head is reset.
    lightList = nullptr;
}
