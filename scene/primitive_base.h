#pragma once
// The root classes of every scene object. PrimitiveBase holds the position,
// the pivot of scaling and rotation, the material and the list links; its
// twelve virtual operations (in this order) are all that the tracer, the
// compiler and the preview know of a concrete class. Base adds the object's
// own colour.

#include <cstdint>

#include "scene/ray.h"
#include "scene/vector3.h"

class PolygonWorld;
class SolidTexture;

// Colour of objects, lights and textures: bytes 0 to 255.
struct Colour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Bits of PrimitiveBase::flags.
constexpr uint8_t FLAG_BOUNDING = 1; // the bounding object of a Bound
constexpr uint8_t FLAG_METALLIC = 2; // metallic surface

// The finest preview net whose vertex and polygon counts still fit 16 bits.
constexpr int16_t MAX_MESH_COARSENESS = 181;

// The coarseness a mesh is built at: below 0 it builds what 0 builds, and it
// never grows past MAX_MESH_COARSENESS.
int16_t meshCoarseness(int16_t coarseness);

// The factor sizes (radii, half sizes) are scaled by: a negative scale
// mirrors positions but leaves sizes positive, so normals stay outward.
inline double sizeFactor(double s)
{
    return s < 0.0 ? -s : s;
}

class PrimitiveBase {
public:
    explicit PrimitiveBase(const Vector3& position);
    virtual ~PrimitiveBase() = default;
    PrimitiveBase(const PrimitiveBase&) = default;
    PrimitiveBase& operator=(const PrimitiveBase&) = delete;

    // Intersects the ray (only its origin and direction are read, and the
    // curved primitives take the unit direction it carries) and returns the
    // hit flags; 0 for no hit. Distances are along the unit direction in
    // world units; normals are outward unit normals in world coordinates.
    virtual int16_t intersect(const IntersectRay& ray, double& t1, double& t2, Vector3& normal1,
                              Vector3& normal2) = 0;
    // Moves the position and the reference point by d.
    virtual void translate(const Vector3& d);
    // Scales the position's offset from the reference point by s.
    virtual void scale(double s);
    // Turns the position about the reference point, about an axis parallel
    // to the world X, Y or Z axis; the angle is in radians.
    virtual void rotateX(double angle);
    virtual void rotateY(double angle);
    virtual void rotateZ(double angle);
    // The object's own colour bytes; null for an object without one.
    virtual Colour* colour();
    virtual void setColour(const Colour& rgb);
    // The preview mesh at a coarseness: how many vertices and polygons
    // addPolygons appends, and the appending itself.
    virtual int16_t vertexCount(int16_t coarseness);
    virtual int16_t polygonCount(int16_t coarseness);
    virtual void addPolygons(PolygonWorld& chunk, int16_t coarseness);

    Vector3 position;
    Vector3 referencePoint = {0.0, 0.0, 0.0};
    uint8_t diffuse = 255;
    uint8_t reflection = 0;
    uint8_t transparency = 0;
    uint8_t translucency = 0;
    uint8_t specBrightness = 255;
    float refrIndex = 1.0f;
    int16_t specularExponent = 1;
    int16_t transmitExponent = 1;
    uint8_t flags = 0;
    SolidTexture* texture = nullptr;
    PrimitiveBase* listNext = nullptr;
    PrimitiveBase* boundNext = nullptr;
    // True for the open surfaces whose inside can be seen, the classes
    // Cylinder and Cone, whose constructors set it: the answer the tracer
    // needs at every hit, kept with the object.
    bool insideShown = false;
};

class Base : public PrimitiveBase {
public:
    Base(const Vector3& position, const Colour& rgb);

    Colour* colour() override;
    void setColour(const Colour& rgb) override;

    Colour rgb;
};
