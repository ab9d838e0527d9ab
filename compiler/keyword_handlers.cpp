/*
 * Turns the numbers of one statement into linked scene objects, or into changes of objects already
 * linked. The builders check the count first, since it also selects the form of the statement, and
 * those that refuse zero sizes or coincident points do so before allocating, so a refusal leaves
 * nothing in the object list. linkRun puts new objects at the head of objectList and the modifiers
 * walk from that same head, which is how they reach the newest objects without being handed
 * pointers. Outside code gets at the handlers through keywordTable; apart from it only colourByte
 * is visible there.
 */
#include "compiler/keyword_handlers.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "compiler/compiler_error.h"
#include "compiler/object_kinds.h"
#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/ellipse.h"
#include "scene/light_source.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/scene_store.h"
#include "scene/solid_texture.h"
#include "scene/sphere.h"
#include "scene/torus.h"

namespace {

constexpr double COLOUR_SCALE = 255.0;
constexpr double PI = 3.141592653589793;
// Starting colour passed to spheres, ellipsoids, polygons, cylinders, cones and boxes; COLOUR or
// SOLIDTEXTURE can replace it later.
constexpr Colour WHITE = {255, 255, 255};

// Reads three consecutive numbers, so the caller must have checked the count of the statement
// first.
Vector3 point(const double* a)
{
    return {a[0], a[1], a[2]};
}

// The low eight bits of an integer value, as two's complement keeps them:
// its remainder modulo 256.
uint8_t lowEightBits(long double integer)
{
    // fmod keeps the sign of its first operand: -1 stays -1 and is lifted to 255 below, while 510
    // gives 254.
    long double low = std::fmod(integer, 256.0L);
    // fmod of an infinity is NaN, and converting a NaN to an integer is undefined, so such a value
    // becomes 0.
    if (!std::isfinite(low))
        return 0;
    if (low < 0)
        low += 256;
    return static_cast<uint8_t>(static_cast<int>(low) & 0xff);
}

// Formats a text such as "Zero radius for SPHERE." and passes on the -1, so a handler can return
// the call directly.
int16_t refuse(const char* what, const char* keyword)
{
    return static_cast<int16_t>(failFormatted(std::string(what) + " for " + keyword + "."));
}

// The truncated value clamped into a 16-bit integer. The value is clamped
// before it is converted: a conversion out of range is an invalid operation,
// and the optimiser may convert before it branches.
int16_t clampedInt16(double v)
{
    // fmax and fmin return the other operand when one is NaN, so a NaN comes out as -32768. 40.7
    // gives 40 and 1e9 gives 32767.
    double t = std::fmin(std::fmax(std::trunc(v), double{INT16_MIN}), double{INT16_MAX});
    return static_cast<int16_t>(t);
}

// v * 255 truncated into a byte, clamped to 0..255.
uint8_t attributeByte(double v)
{
    // The value passes through single precision, and converting a double beyond the float range is
    // undefined, so it is clamped to that range first. A NaN turns into FLT_MAX at the inner fmin
    // and ends as 255.
    float f = static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, v)));
    long double t = std::trunc(static_cast<long double>(f) * COLOUR_SCALE);
    // Unlike colourByte this saturates: 0.5 gives 127, 1.5 gives 382 and then 255, and -0.2 gives
    // 0.
    return static_cast<uint8_t>(std::fmin(std::fmax(t, 0.0L), 255.0L));
}

Colour colourOf(const double* a)
{
    return {colourByte(a[0]), colourByte(a[1]), colourByte(a[2])};
}

// Links objects made by one statement so that the first becomes the head.
int16_t linkRun(std::initializer_list<PrimitiveBase*> objects)
{
    std::vector<PrimitiveBase*> run(objects);
    // Each link makes its object the new head, so the run is linked back to front: for a cylinder
    // and two disks the second disk goes in first and the cylinder last.
    for (auto it = run.rbegin(); it != run.rend(); ++it)
        linkObject(*it);
    return static_cast<int16_t>(run.size());
}

// Exact comparison: it catches points whose difference is the zero vector, not points that are
// merely close.
bool samePoint(const double* p, const double* q)
{
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

// (p - q) / |p - q|: the normal of an end disk at p, facing away from q.
Vector3 unitFrom(const double* p, const double* q)
{
    // p and q must differ, or there is no direction to normalise; the closed forms run
    // checkCylinder or checkCone before they come here.
    return unit(point(p) - point(q));
}

int16_t buildLight(int16_t n, double* a)
{
    if (n != 6)
        return static_cast<int16_t>(fail("Six arguments needed for LIGHT."));
    return linkRun({new LightSource(point(a), colourOf(a + 3))});
}

int16_t buildSphere(int16_t n, double* a)
{
    if (n != 4)
        return static_cast<int16_t>(fail("Four arguments needed for SPHERE."));
    // A sphere of radius 0 is hit at a point whose normal has no direction.
    if (a[3] == 0)
        return refuse("Zero radius", "SPHERE");
    return linkRun({new Sphere(point(a), a[3], WHITE)});
}

int16_t buildEllipsoid(int16_t n, double* a)
{
    if (n != 6)
        return static_cast<int16_t>(fail("Six arguments needed for ELLIPSE."));
    if (a[3] == 0 || a[4] == 0 || a[5] == 0)
        return refuse("Zero semi-axis", "ELLIPSOID");
    // The statement gives full lengths along the axes and the constructor receives halves: sizes 2
    // 4 6 are passed on as 1, 2 and 3.
    return linkRun({new Ellipse(point(a), a[3] / 2, a[4] / 2, a[5] / 2, WHITE)});
}

int16_t buildPolygon(int16_t n, double* a)
{
    // Three numbers per vertex and at least three vertices. With MAX_SYMBOL_ARGUMENTS at 39 a
    // statement can hold 13 vertices.
    if (n % 3 != 0 || n < 9)
        return static_cast<int16_t>(fail("Wrong number of arguments for POLYGON."));
    int16_t m = static_cast<int16_t>(n / 3);
    std::vector<Vector3> vertices;
    for (int i = 0; i < m; ++i)
        vertices.push_back(point(a + 3 * i));
    // The frame is built from the edges: neighbours must differ and the
    // vertices must not all lie on one line.
    for (int i = 0; i < m; ++i) {
        // The modulo also compares the last vertex with the first, so an outline closed by
        // repeating its first vertex is refused.
        if (isZero(vertices[(i + 1) % m] - vertices[i]))
            return refuse("Coincident neighbouring vertices", "POLYGON");
    }
    // One non-zero cross product is enough to prove that the vertices span a plane, and both loops
    // stop at it. For (0,0,0), (1,0,0), (2,0,0), (0,1,0) the first pair gives zero, the second
    // gives (0,0,1), and the polygon is accepted.
    bool flat = true;
    for (int i = 1; i < m && flat; ++i) {
        for (int j = i + 1; j < m && flat; ++j)
            flat = isZero(cross(vertices[i] - vertices[0], vertices[j] - vertices[0]));
    }
    // polygonNormal is asked only after a non-zero cross product was found; if it still yields no
    // normal, the statement is refused with the same text.
    if (flat || !polygonNormal(m, vertices.data()))
        return refuse("Collinear vertices", "POLYGON");
    return linkRun({new Polygon(m, vertices.data(), WHITE)});
}

// Refuses the cylinder forms a constructor would divide by zero for.
int16_t checkCylinder(int16_t n, const double* a, const char* keyword)
{
    // The forms with 7 and 8 numbers give two end points, at a and a + 3; the other two give one
    // point and a height, so there is no second point to compare.
    if (n >= 7 && samePoint(a, a + 3))
        return refuse("Coincident end points", keyword);
    if ((n == 6 && (a[3] == 0 || a[4] == 0)) || (n == 8 && (a[6] == 0 || a[7] == 0)))
        return refuse("Zero semi-axis", keyword);
    // The round forms divide by the radius as the elliptic ones do by a and b
    if ((n == 5 && a[3] == 0) || (n == 7 && a[6] == 0))
        return refuse("Zero radius", keyword);
    return 0;
}

// The cylinder of the 5, 6, 7 or 8 number forms.
Cylinder* makeCylinder(int16_t n, double* a)
{
    // 5 numbers are a point, a radius and a height; 6 replace the radius by two semi-axes; 7 are
    // two end points and a radius; 8 are two end points and two semi-axes. The default branch
    // stands for 8 alone, because both callers reject counts outside their range.
    switch (n) {
    case 5:
        return new Cylinder(point(a), a[3], a[4], WHITE);
    case 6:
        return new Cylinder(point(a), a[3], a[4], a[5], WHITE);
    case 7:
        return new Cylinder(point(a), point(a + 3), a[6], WHITE);
    default:
        return new Cylinder(point(a), point(a + 3), a[6], a[7], WHITE);
    }
}

int16_t buildCylinder(int16_t n, double* a)
{
    if (n < 5 || n > 8)
        return static_cast<int16_t>(fail("Wrong number of arguments for CYLINDER."));
    if (checkCylinder(n, a, "CYLINDER"))
        return -1;
    return linkRun({makeCylinder(n, a)});
}

int16_t buildClosedCylinder(int16_t n, double* a)
{
    // The 8 number form, elliptic between two end points, has no closed variant, so the range ends
    // at 7 here and at 8 for CYLINDER.
    if (n < 5 || n > 7)
        return static_cast<int16_t>(fail("Wrong number of arguments for CLOSEDCYLINDER."));
    // Has to come before makeCylinder and unitFrom, which rely on non-zero sizes and distinct end
    // points; errorMessage is already set when it fails.
    if (checkCylinder(n, a, "CLOSEDCYLINDER"))
        return -1;
    Cylinder* cylinder = makeCylinder(n, a);
    double x = a[0], y = a[1], z = a[2];
    if (n == 5) {
        // The given point is the middle of the axis, so the end disks lie half the height above
        // and below it. With y = 0, radius 1 and height 4 they are at y = 2 and y = -2, facing up
        // and down.
        double r = a[3], half = a[4] / 2;
        return linkRun({cylinder, new Disk({0, 1, 0}, {x, y + half, z}, r),
                        new Disk({0, -1, 0}, {x, y - half, z}, r)});
    }
    if (n == 6) {
        double half = a[5] / 2;
        Disk* lower = new Disk({x, y - half, z}, a[3], a[4]);
        // Turned about its own centre to face -Y; its reference point then
        // goes back to the origin, like every other object's.
        lower->referencePoint = lower->position;
        // The reference point must be the disk's own centre during this half turn: about the
        // origin, a centre at y = -2, z = 0 would be carried to y = 2, onto the upper end.
        lower->rotateX(PI);
        lower->referencePoint = {0.0, 0.0, 0.0};
        return linkRun({cylinder, new Disk({x, y + half, z}, a[3], a[4]), lower});
    }
    // Swapping the arguments of unitFrom gives the two disks opposite normals, each pointing out
    // of the cylinder.
    return linkRun({cylinder, new Disk(unitFrom(a, a + 3), point(a), a[6]),
                    new Disk(unitFrom(a + 3, a), point(a + 3), a[6])});
}

int16_t checkCone(int16_t n, const double* a, const char* keyword)
{
    if (n == 8 && samePoint(a, a + 3))
        return refuse("Coincident end points", keyword);
    // The slope of the surface is the radius over the height: a cone without
    // height, or one whose radii are both 0 (which makes its height 0), has none
    if ((n == 5 && a[4] == 0) || (n == 6 && a[5] == 0))
        return refuse("Zero height", keyword);
    // Two zero radii are caught here, but a pair such as 0 and -1 is not; the fmax test that
    // follows refuses it because its larger radius is 0.
    if ((n == 6 && a[3] == 0 && a[4] == 0) || (n == 8 && a[6] == 0 && a[7] == 0))
        return refuse("Zero radii", keyword);
    // The base takes the larger radius, and the height grows from it
    if ((n == 6 && std::fmax(a[3], a[4]) == 0) || (n == 8 && std::fmax(a[6], a[7]) == 0))
        return refuse("Zero larger radius", keyword);
    return 0;
}

// 5 numbers are the apex, the base radius and the height; 6 are a point, two radii and a height; 8
// are two end points and two radii. The callers reject other counts, so the last return sees only
// 8.
Cone* makeCone(int16_t n, double* a)
{
    if (n == 5)
        return new Cone(point(a), a[3], a[4], WHITE);
    if (n == 6)
        return new Cone(point(a), a[3], a[4], a[5], WHITE);
    return new Cone(point(a), point(a + 3), a[6], a[7], WHITE);
}

int16_t buildCone(int16_t n, double* a)
{
    if (n != 5 && n != 6 && n != 8)
        return static_cast<int16_t>(fail("Wrong number of arguments for CONE."));
    if (checkCone(n, a, "CONE"))
        return -1;
    return linkRun({makeCone(n, a)});
}

int16_t buildClosedCone(int16_t n, double* a)
{
    if (n != 5 && n != 6 && n != 8)
        return static_cast<int16_t>(fail("Wrong number of arguments for CLOSEDCONE."));
    if (checkCone(n, a, "CLOSEDCONE"))
        return -1;
    Cone* cone = makeCone(n, a);
    double x = a[0], y = a[1], z = a[2];
    // The pointed form needs one disk only. Its point is the apex, so the base lies a[4] below it
    // and faces down.
    if (n == 5)
        return linkRun({cone, new Disk({0, -1, 0}, {x, y - a[4], z}, a[3])});
    // The radii start at index 3 after one point and at index 6 after two. The wider disk goes to
    // the point given first, whichever order the radii are written in: 0 0 0 1 2 5 puts radius 2
    // at y = 0 and radius 1 at y = 5.
    double r1 = a[n == 6 ? 3 : 6], r2 = a[n == 6 ? 4 : 7];
    double smaller = r1 <= r2 ? r1 : r2;
    double larger = r1 > r2 ? r1 : r2;
    if (n == 6)
        return linkRun({cone, new Disk({0, 1, 0}, {x, y + a[5], z}, smaller),
                        new Disk({0, -1, 0}, {x, y, z}, larger)});
    return linkRun({cone, new Disk(unitFrom(a, a + 3), point(a), larger),
                    new Disk(unitFrom(a + 3, a), point(a + 3), smaller)});
}

int16_t buildPlane(int16_t n, double* a)
{
    if (n == 4 || n == 6) {
        if (isZero(point(a)))
            return refuse("Zero normal", "PLANE");
        if (n == 4)
            return linkRun({new Plane(point(a), a[3])});
        return linkRun({new Plane(point(a), point(a + 3))});
    }
    if (n == 9) {
        // One cross product of two edges covers both cases: equal points give a zero edge or two
        // opposite ones, and points on one line give parallel edges, so the result is zero each
        // time.
        if (isZero(cross(point(a) - point(a + 3), point(a + 3) - point(a + 6))))
            return refuse("Coincident or collinear points", "PLANE");
        return linkRun({new Plane(point(a), point(a + 3), point(a + 6))});
    }
    return static_cast<int16_t>(fail("Wrong number of arguments for PLANE."));
}

// The count decides what the first three numbers mean: with 5 they are the centre, followed by two
// semi-axes; with 7 they are the normal, followed by the centre and the radius.
int16_t buildDisk(int16_t n, double* a)
{
    if (n == 5) {
        if (a[3] == 0 || a[4] == 0)
            return refuse("Zero semi-axis", "DISK");
        return linkRun({new Disk(point(a), a[3], a[4])});
    }
    if (n == 7) {
        if (isZero(point(a)))
            return refuse("Zero normal", "DISK");
        return linkRun({new Disk(point(a), point(a + 3), a[6])});
    }
    return static_cast<int16_t>(fail("Wrong number of arguments for DISK."));
}

int16_t buildTorus(int16_t n, double* a)
{
    if (n != 6)
        return static_cast<int16_t>(fail("Six arguments needed for TORUS."));
    // The tube's cross-section is an ellipse of these two semi-axes
    if (a[4] == 0 || a[5] == 0)
        return refuse("Zero semi-axis", "TORUS");
    return linkRun({new Torus(point(a), a[3], a[4], a[5], Colour{1, 1, 1})});
}

int16_t buildBox(int16_t n, double* a)
{
    // Without a position the box is placed at the origin, so 1 2 3 means the same as 0 0 0 1 2 3.
    if (n == 3)
        return linkRun({new Box({0.0, 0.0, 0.0}, a[0], a[1], a[2], WHITE)});
    if (n == 6)
        return linkRun({new Box(point(a), a[3], a[4], a[5], WHITE)});
    return static_cast<int16_t>(fail("Wrong number of arguments for BOX."));
}

int16_t setAmbient(int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for AMBIENT."));
    // The level is one global value for the scene, so a later AMBIENT statement replaces an
    // earlier one. It is held within 0 to 1, and the 0 returned says that no object was made.
    ambientLevel = a[0];
    if (ambientLevel > 1)
        ambientLevel = 1;
    if (ambientLevel < 0)
        ambientLevel = 0;
    return 0;
}

// Applies `change` to the k newest objects, from the head of objectList.
template <typename Change> int16_t eachTarget(int16_t k, Change change)
{
    // Stops at the end of the list when fewer than k objects exist. The 0 returned is the number
    // of objects made, not the number changed.
    PrimitiveBase* target = objectList;
    for (int16_t i = 0; i < k && target; ++i, target = target->listNext)
        change(*target);
    return 0;
}

int16_t applyMove(int16_t k, int16_t n, double* a)
{
    if (n != 3)
        return static_cast<int16_t>(fail("Three arguments needed for MOVE."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.translate(point(a)); });
}

int16_t applyRotateX(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for ROTATEX."));
    // The angle is passed on unconverted and is in radians, as the half turn by PI in
    // buildClosedCylinder shows; the same holds for the other two axes.
    return eachTarget(k, [&](PrimitiveBase& o) { o.rotateX(a[0]); });
}

int16_t applyRotateY(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for ROTATEY."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.rotateY(a[0]); });
}

int16_t applyRotateZ(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for ROTATEZ."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.rotateZ(a[0]); });
}

int16_t applyScale(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for SCALE."));
    // A factor of 0 shrinks an object or a texture to nothing, which the ray
    // tests and the texture lookup then divide by.
    if (a[0] == 0.0)
        return static_cast<int16_t>(fail("Zero factor for SCALE."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.scale(a[0]); });
}

int16_t applyFlip(int16_t, int16_t, double*)
{
    return 0;
}

int16_t applyColour(int16_t k, int16_t n, double* a)
{
    if (n != 3)
        return static_cast<int16_t>(fail("Three arguments needed for COLOUR."));
    Colour rgb = colourOf(a);
    return eachTarget(k, [&](PrimitiveBase& o) { o.setColour(rgb); });
}

int16_t applySpecularity(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for SPECULARITY."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.specularExponent = clampedInt16(a[0]); });
}

int16_t applyAttributes(int16_t k, int16_t n, double* a)
{
    if (n != 4)
        return static_cast<int16_t>(fail("Four argument needed for ATTRIBUTES."));
    // The order of the four numbers is fixed by these assignments, and each one saturates in
    // attributeByte, so 1.0 or more gives 255.
    return eachTarget(k, [&](PrimitiveBase& o) {
        o.reflection = attributeByte(a[0]);
        o.diffuse = attributeByte(a[1]);
        o.transparency = attributeByte(a[2]);
        o.translucency = attributeByte(a[3]);
    });
}

int16_t applyReference(int16_t k, int16_t n, double* a)
{
    if (n != 3)
        return static_cast<int16_t>(fail("Three arguments needed for REFERENCE."));
    // Sets an absolute point, not an offset. Rotations turn an object about it, so this statement
    // affects those that come after it.
    return eachTarget(k, [&](PrimitiveBase& o) { o.referencePoint = point(a); });
}

int16_t applyRefrIndex(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for REFRINDEX."));
    // Clamped for the same reason as in attributeByte: a double outside the float range must not
    // reach the conversion.
    float index = static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, a[0])));
    return eachTarget(k, [&](PrimitiveBase& o) { o.refrIndex = index; });
}

int16_t applySolidTexture(int16_t k, int16_t n, double* a)
{
    if (n != 7 && n != 10)
        return static_cast<int16_t>(fail("Wrong number of arguments for SOLIDTEXTURE."));
    // The 7 number form is two colours and a wavelength. The 10 number form adds the turbulence
    // scale and two more values, the last of which is cut to a 16-bit integer.
    if (a[6] == 0)
        return refuse("Zero wavelength", "SOLIDTEXTURE");
    if (n == 10 && a[7] == 0)
        return refuse("Zero turbulence scale", "SOLIDTEXTURE");
    // The mean of the two colours, which the targets show without a render.
    Colour mean = {lowEightBits(std::trunc((static_cast<long double>(a[0]) + a[3]) * 127.5L)),
                   lowEightBits(std::trunc((static_cast<long double>(a[1]) + a[4]) * 127.5L)),
                   lowEightBits(std::trunc((static_cast<long double>(a[2]) + a[5]) * 127.5L))};
    SolidTexture* texture = n == 7 ? new SolidTexture(colourOf(a), colourOf(a + 3), a[6])
                                   : new SolidTexture(colourOf(a), colourOf(a + 3), a[6], a[7],
                                                      a[8], clampedInt16(a[9]));
    // Taken before the texture is linked, because linking makes the texture the new head. Read
    // afterwards, the walk would start at the texture itself and miss the oldest of the k targets.
    PrimitiveBase* target = objectList;
    linkObject(texture);
    for (int16_t i = 0; i < k && target; ++i, target = target->listNext) {
        target->texture = texture;
        // 127.5 is half of 255, so components 1.0 and 0.0 average to 127 and two of 1.0 give 255.
        // The sum is formed from the statement's own values, before either colour is reduced to
        // bytes.
        target->setColour(mean);
    }
    // The texture sits in the object list like any other object, so it is reported as one object
    // made. All targets share this single instance.
    return 1;
}

int16_t applyTransparency(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for TRANSPARENCY."));
    return eachTarget(k, [&](PrimitiveBase& o) { o.transmitExponent = clampedInt16(a[0]); });
}

int16_t applySpecBrightness(int16_t k, int16_t n, double* a)
{
    if (n != 1)
        return static_cast<int16_t>(fail("One argument needed for SPECBRIGHTNESS."));
    // The result falls as b grows: 0.5 gives 255, 2 gives 127 and 1000 gives 1. The lower clamp to
    // 1 also keeps a zero out of the division.
    double b = a[0];
    // 255 below 1, 1 above 255; clamped before the division is converted
    uint8_t brightness = static_cast<uint8_t>(255.0 / std::fmin(std::fmax(b, 1.0), 255.0));
    return eachTarget(k, [&](PrimitiveBase& o) { o.specBrightness = brightness; });
}

int16_t applyMetallic(int16_t k, int16_t n, double*)
{
    if (n != 0)
        return static_cast<int16_t>(fail("No arguments needed for METALLIC."));
    // Sets one bit and leaves the other flags of the object as they are.
    return eachTarget(k, [&](PrimitiveBase& o) { o.flags |= FLAG_METALLIC; });
}

} // namespace

// Values above full wrap around instead of saturating: 1.0 gives 255, 2.0 gives 510 and then 254,
// and -1.0 gives -255 and then 1.
uint8_t colourByte(double v)
{
    // In extended precision the product cannot overflow.
    return lowEightBits(std::trunc(static_cast<long double>(v) * COLOUR_SCALE));
}

std::span<const Keyword> keywordTable()
{
    using enum KeywordKind;
    // In each row exactly one handler is set, build or apply, and the kind tells which, so a
    // caller must test the kind before calling. Names are in upper case because lookups upper-case
    // the word first. The bounding keywords share the builders of the plain shapes and take the
    // same numbers. The array is static, so the returned span stays valid.
    static constexpr Keyword KEYWORDS[] = {
        {"LIGHT", Primitive, buildLight, nullptr},
        {"SPHERE", Primitive, buildSphere, nullptr},
        {"ELLIPSOID", Primitive, buildEllipsoid, nullptr},
        {"POLYGON", Primitive, buildPolygon, nullptr},
        {"CYLINDER", Primitive, buildCylinder, nullptr},
        {"CLOSEDCYLINDER", Primitive, buildClosedCylinder, nullptr},
        {"CONE", Primitive, buildCone, nullptr},
        {"PLANE", Primitive, buildPlane, nullptr},
        {"DISK", Primitive, buildDisk, nullptr},
        {"CLOSEDCONE", Primitive, buildClosedCone, nullptr},
        {"BOUNDINGSPHERE", Bounding, buildSphere, nullptr},
        {"BOUNDINGCYLINDER", Bounding, buildCylinder, nullptr},
        {"BOUNDINGELLIPSOID", Bounding, buildEllipsoid, nullptr},
        {"BOUNDINGBOX", Bounding, buildBox, nullptr},
        {"TORUS", Primitive, buildTorus, nullptr},
        {"BOX", Primitive, buildBox, nullptr},
        {"AMBIENT", Ambient, setAmbient, nullptr},
        {"MOVE", Modifier, nullptr, applyMove},
        {"ROTATEX", Modifier, nullptr, applyRotateX},
        {"ROTATEY", Modifier, nullptr, applyRotateY},
        {"ROTATEZ", Modifier, nullptr, applyRotateZ},
        {"SCALE", Modifier, nullptr, applyScale},
        {"FLIPX", Modifier, nullptr, applyFlip},
        {"FLIPY", Modifier, nullptr, applyFlip},
        {"FLIPZ", Modifier, nullptr, applyFlip},
        {"COLOUR", Modifier, nullptr, applyColour},
        {"SPECULARITY", Modifier, nullptr, applySpecularity},
        {"ATTRIBUTES", Modifier, nullptr, applyAttributes},
        {"REFERENCE", Modifier, nullptr, applyReference},
        {"REFRINDEX", Modifier, nullptr, applyRefrIndex},
        {"SOLIDTEXTURE", Modifier, nullptr, applySolidTexture},
        {"TRANSPARENCY", Modifier, nullptr, applyTransparency},
        {"SPECBRIGHTNESS", Modifier, nullptr, applySpecBrightness},
        {"METALLIC", Modifier, nullptr, applyMetallic},
    };
    return KEYWORDS;
}
