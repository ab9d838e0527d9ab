#pragma once
// Bound: a node of the scene tree. The tracer skips a node, its objects and
// its children, when the ray misses its bounding object.

class PrimitiveBase;

struct Bound {
    PrimitiveBase* boundingObject = nullptr; // null: no test
    PrimitiveBase* objects = nullptr;        // the others follow through boundNext
    Bound* nextSibling = nullptr;
    Bound* firstChild = nullptr;
};
