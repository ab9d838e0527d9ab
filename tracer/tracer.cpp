#include "tracer/tracer.h"

#include <cmath>
#include <optional>

#include "platform/core/checked_math.h"
#include "scene/fixed_point.h"
#include "scene/solid_texture.h"
#include "tracer/scene_links.h"

thread_local constinit TracerCounters tracerCounters;

namespace {

constexpr Vector3 BLACK = {0.0, 0.0, 0.0};
constexpr Vector3 UNFILTERED = {1.0, 1.0, 1.0};

// An object lets through up to 1.5 times the light that meets it (its
// transparency and half its translucency), so the light factor of a long
// row of such objects would grow without bound: it stops at this, far above
// anything a picture sample can show.
constexpr double LIGHT_FACTOR_LIMIT = 1e100;

// Three compares in the common case: a factor this large is rare, and the
// shadow walk passes here for every node.
Vector3 bounded(const Vector3& f)
{
    if (f.x <= LIGHT_FACTOR_LIMIT && f.y <= LIGHT_FACTOR_LIMIT && f.z <= LIGHT_FACTOR_LIMIT)
        return f;
    auto limit = [](double c) { return c < LIGHT_FACTOR_LIMIT ? c : LIGHT_FACTOR_LIMIT; };
    return {limit(f.x), limit(f.y), limit(f.z)};
}

Vector3 bytesOverFull(const Colour& c)
{
    return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

// The object's own colour bytes; black for an object without them.
Vector3 ownColour(PrimitiveBase& object)
{
    const Colour* c = object.colour();
    return c != nullptr ? bytesOverFull(*c) : BLACK;
}

// One hit of an object offered to the nearest-hit search: taken when it is
// nearer than dist and it counts for this ray.
bool takeHit(PrimitiveBase& object, int16_t insideCount, int16_t flags, int16_t hitBit,
             int16_t exitBit, double t, const Vector3& hitNormal, double& dist, Vector3& normal)
{
    if ((flags & hitBit) == 0 || !(t < dist))
        return false;
    const bool exit = (flags & exitBit) != 0;
    const bool outside = insideCount <= 0;
    const bool inside = showsInside(object);
    // A ray outside every solid does not see where a closed solid or the back
    // of a flat object is left.
    if (exit && outside && !inside)
        return false;
    normal = hitNormal;
    dist = t;
    // The inside of an open surface is lit with the normal facing the ray.
    if (exit && outside && inside)
        normal = -hitNormal;
    return true;
}

// A hit of the shadow ray that blocks: nearer than the light and not a place
// where a solid is left (open surfaces block with either side).
bool blocks(const PrimitiveBase& object, int16_t flags, int16_t hitBit, int16_t exitBit, double t,
            double maxDist)
{
    return (flags & hitBit) != 0 && t < maxDist && ((flags & exitBit) == 0 || showsInside(object));
}

// The nearest object in node and the siblings that follow it; dist only
// shrinks, and an equal distance never replaces the object found first.
PrimitiveBase* nearestHitInSiblings(const Bound* node, const IntersectRay& ray, int16_t insideCount,
                                    double& dist, Vector3& normal);

// The nearest object of one node, for a ray whose unit direction is worked
// out once for the whole search.
PrimitiveBase* nearestHitInBound(const Bound* node, const IntersectRay& ray, int16_t insideCount,
                                 double& dist, Vector3& normal)
{
    double t1 = 0.0;
    double t2 = 0.0;
    Vector3 normal1 = BLACK;
    Vector3 normal2 = BLACK;

    // A missed bounding object prunes the node with its subtree; its own
    // distances play no part.
    if (node->boundingObject != nullptr &&
        node->boundingObject->intersect(ray, t1, t2, normal1, normal2) == 0)
        return nullptr;

    PrimitiveBase* result = nullptr;
    for (PrimitiveBase* object = node->objects; object != nullptr; object = object->boundNext) {
        const int16_t flags = object->intersect(ray, t1, t2, normal1, normal2);
        if (takeHit(*object, insideCount, flags, HIT_FIRST, HIT_FIRST_EXIT, t1, normal1, dist,
                    normal))
            result = object;
        if (takeHit(*object, insideCount, flags, HIT_SECOND, HIT_SECOND_EXIT, t2, normal2, dist,
                    normal))
            result = object;
    }

    if (node->firstChild != nullptr) {
        if (PrimitiveBase* found =
                nearestHitInSiblings(node->firstChild, ray, insideCount, dist, normal))
            result = found;
    }
    return result;
}

PrimitiveBase* nearestHitInSiblings(const Bound* node, const IntersectRay& ray, int16_t insideCount,
                                    double& dist, Vector3& normal)
{
    PrimitiveBase* result = nearestHitInBound(node, ray, insideCount, dist, normal);
    for (const Bound* sibling = node->nextSibling; sibling != nullptr;
         sibling = sibling->nextSibling) {
        if (PrimitiveBase* found = nearestHitInBound(sibling, ray, insideCount, dist, normal))
            result = found;
    }
    return result;
}

Vector3 shadowFilterInSiblings(const Bound* node, const IntersectRay& shadowRay, double maxDist);

// What the objects of one node let through of a shadow ray.
Vector3 shadowFilterInBound(const Bound* node, const IntersectRay& shadowRay, double maxDist)
{
    double t1 = 0.0;
    double t2 = 0.0;
    Vector3 normal1 = BLACK;
    Vector3 normal2 = BLACK;
    Vector3 f = UNFILTERED;

    if (node->boundingObject != nullptr &&
        node->boundingObject->intersect(shadowRay, t1, t2, normal1, normal2) == 0)
        return UNFILTERED;

    for (PrimitiveBase* object = node->objects; object != nullptr; object = object->boundNext) {
        const int16_t flags = object->intersect(shadowRay, t1, t2, normal1, normal2);
        const bool blocking = blocks(*object, flags, HIT_FIRST, HIT_FIRST_EXIT, t1, maxDist) ||
                              blocks(*object, flags, HIT_SECOND, HIT_SECOND_EXIT, t2, maxDist);
        // A blocking object filters once, by what it lets through and by its
        // own colour; a texture plays no part.
        if (blocking) {
            f = f * (object->transparency / 255.0 + (object->translucency / 255.0) / 2.0);
            f = bounded(mul(f, ownColour(*object)));
        }
        if (channelSum(f) <= SHADOW_CUTOFF)
            return BLACK;
    }

    if (node->firstChild != nullptr) {
        f = bounded(mul(f, shadowFilterInSiblings(node->firstChild, shadowRay, maxDist)));
        if (channelSum(f) <= SHADOW_CUTOFF)
            return BLACK;
    }
    return f;
}

Vector3 shadowFilterInSiblings(const Bound* node, const IntersectRay& shadowRay, double maxDist)
{
    Vector3 f = shadowFilterInBound(node, shadowRay, maxDist);
    for (const Bound* sibling = node->nextSibling; sibling != nullptr;
         sibling = sibling->nextSibling) {
        f = bounded(mul(f, shadowFilterInBound(sibling, shadowRay, maxDist)));
        if (channelSum(f) <= SHADOW_CUTOFF)
            return BLACK;
    }
    return f;
}

} // namespace

bool showsInside(const PrimitiveBase& object)
{
    return object.insideShown;
}

PrimitiveBase* findNearestHit(const Ray& ray, Vector3& hitPoint, Vector3& normal)
{
    ++tracerCounters.nearestHitSearches;
    double dist = NO_HIT_DISTANCE;
    // Before the first compile there is no tree: nothing is hit.
    PrimitiveBase* object =
        sceneRoot != nullptr ? nearestHitInSiblings(sceneRoot, ray, ray.insideCount, dist, normal)
                             : nullptr;
    hitPoint = ray.origin + dist * ray.direction;
    return object;
}

Vector3 shadowFilter(Vector3 point, Vector3 toLight, Vector3 lightPosition)
{
    ++tracerCounters.shadowSearches;
    const double maxDist = length(lightPosition - point);
    // Without a tree nothing stands between a point and a light.
    if (sceneRoot == nullptr)
        return UNFILTERED;
    return shadowFilterInSiblings(sceneRoot, IntersectRay(point, toLight), maxDist);
}

Vector3 surfaceColour(PrimitiveBase& object, const Vector3& point)
{
    if (object.texture != nullptr)
        return object.texture->colourAt(point);
    return ownColour(object);
}

SurfaceShading shadingOf(PrimitiveBase& object, const Vector3& point)
{
    const double transparency = object.transparency / 255.0;
    return {
        surfaceColour(object, point),
        object.diffuse / 255.0,
        (object.reflection / 255.0) * (255.0 / object.specBrightness),
        (object.flags & FLAG_METALLIC) != 0 ? transparency * 1.0 : transparency * -1.0,
        object.translucency / 255.0,
        object.specularExponent,
        object.transmitExponent,
    };
}

void shadeLocal(Ray& ray, const Vector3& normal, const Vector3& point, const Vector3& colour,
                double diffuse, double highlight, double signedTransparency, double translucency,
                int16_t specularExponent, int16_t transmitExponent)
{
    // A zero is never below zero, whatever its sign.
    const bool tinted = signedTransparency < 0.0;
    const double t = std::fabs(signedTransparency);

    // A surface seen from inside a transparent solid receives no light.
    if (ray.insideCount > 0)
        return;
    ray.colour = BLACK;

    for (const LightSource* light = lightList; light != nullptr; light = light->nextLight) {
        // Direction to the light and what reaches the point along it. A
        // light at the point itself has no direction and gives it nothing.
        const std::optional<Vector3> towards = unitIfAny(light->position - point);
        if (!towards)
            continue;
        const Vector3 toLight = *towards;
        const Vector3 f = shadowFilter(point, unit(toLight), light->position);
        if (channelSum(f) <= SHADOW_CUTOFF)
            continue;

        const Colour& lightBytes = light->rgb;
        const Vector3 lightColour = bytesOverFull(lightBytes);
        const double nl = dot(normal, toLight);
        const Vector3 d = ray.direction;

        if (nl >= 0.0) {
            // Front-lit: diffuse term and the highlight about the half vector.
            // With the light straight on along the ray there is no half
            // vector, and no highlight.
            const std::optional<Vector3> h = unitIfAny(toLight - d);
            const double s =
                h ? runtime::checkedPow(dot(normal, *h), specularExponent) * highlight : 0.0;
            if (tinted) {
                ray.colour = ray.colour + mul(mul(colour, lightColour) * (s + diffuse * nl), f);
            } else {
                // The light-coloured highlight, held as whole steps of a
                // colour byte and not wrapped.
                const Vector3 highlightColour = {
                    truncate32(lightBytes.red * s) / 255.0,
                    truncate32(lightBytes.green * s) / 255.0,
                    truncate32(lightBytes.blue * s) / 255.0,
                };
                ray.colour =
                    ray.colour + mul(mul(colour, lightColour) * diffuse * nl + highlightColour, f);
            }
        } else {
            // Back-lit: the transmitted highlight about the mirrored view
            // direction and the diffuse transmission
            const Vector3 r = d - 2.0 * dot(normal, d) * normal;
            const std::optional<Vector3> h = unitIfAny(toLight - r);
            const double highlightThrough =
                h ? runtime::checkedPow(-dot(normal, *h), transmitExponent) * t : 0.0;
            const double through = highlightThrough + -nl * translucency;
            ray.colour = ray.colour + mul(mul(colour, lightColour) * through, f);
        }
    }

    ray.colour = ray.colour + ambientLevel * diffuse * colour;
}

void shadeLocal(Ray& ray, const Vector3& normal, const Vector3& point, const SurfaceShading& s)
{
    shadeLocal(ray, normal, point, s.colour, s.diffuse, s.highlight, s.signedTransparency,
               s.translucency, s.specularExponent, s.transmitExponent);
}

void traceRay(Ray& ray, int16_t depth)
{
    if (depth > MAX_TRACE_DEPTH)
        return;

    Vector3 point;
    Vector3 normal;
    PrimitiveBase* object = findNearestHit(ray, point, normal);
    if (object == nullptr)
        return;

    const SurfaceShading shading = shadingOf(*object, point);
    shadeLocal(ray, normal, point, shading);

    const Vector3 d = ray.direction;
    const double reflection = object->reflection / 255.0;
    const double transparency = object->transparency / 255.0;
    const bool metallic = (object->flags & FLAG_METALLIC) != 0;

    // Reflection: a mirror ray from the front side, outside every solid
    if (reflection > MIN_COEFFICIENT && dot(d, normal) < 0.0) {
        Ray child;
        child.origin = point;
        child.direction = unit(d - 2.0 * dot(d, normal) * normal);
        child.colour = BLACK;
        child.insideCount = 0;
        child.refrIndex = 1.0f;
        traceRay(child, static_cast<int16_t>(depth + 1));
        const Vector3 k = metallic ? shading.colour : UNFILTERED;
        ray.colour = ray.colour + mul(child.colour, k) * reflection;
    }

    // Transmission, tinted by the object where the ray enters it
    if (transparency > MIN_COEFFICIENT) {
        Ray child = refractRay(ray, object->refrIndex, normal, point);
        traceRay(child, static_cast<int16_t>(depth + 1));
        const Vector3 k = dot(d, normal) < 0.0 ? shading.colour : UNFILTERED;
        ray.colour = ray.colour + mul(child.colour, k) * transparency;
    }
}

Ray refractRay(const Ray& in, double n, const Vector3& normal, const Vector3& point)
{
    const Vector3 d = in.direction;
    const double c = dot(normal, d);

    Ray out;
    out.origin = point;
    out.colour = BLACK;
    out.insideCount = in.insideCount;
    out.refrIndex = in.refrIndex;

    // Total internal reflection keeps the ray where it is, with its count.
    auto mirror = [&] { out.direction = unit(d - 2.0 * c * normal); };
    // A bent direction whose parts cancel (square on, with a ratio of
    // indices too large for the sum to tell them apart) goes straight on, as
    // a ray square on to a surface does.
    auto bend = [&](const Vector3& bent) { out.direction = unitIfAny(bent).value_or(d); };

    if (c < 0.0) {
        // Entering: only the outermost boundary bends the ray
        if (in.insideCount > 0) {
            out.direction = d;
            out.insideCount = static_cast<int16_t>(in.insideCount + 1);
            return out;
        }
        // A solid of index 0 bends no ray into it: every ray is reflected.
        if (n == 0.0) {
            mirror();
            return out;
        }
        const double eta = in.refrIndex / n;
        const double k = eta * eta * (1.0 - c * c);
        if (k > 1.0) {
            mirror();
            return out;
        }
        bend(eta * d - (eta * c + runtime::checkedSqrt(1.0 - k)) * normal);
        out.insideCount = static_cast<int16_t>(in.insideCount + 1);
        out.refrIndex = out.insideCount == 1 ? static_cast<float>(n) : 1.0f;
        return out;
    }

    // Leaving: only the last solid left bends the ray
    if (in.insideCount != 1) {
        out.direction = unit(d);
        out.insideCount = static_cast<int16_t>(in.insideCount - 1);
        out.refrIndex = 1.0f;
        return out;
    }
    const double eta = in.refrIndex;
    const double k = eta * eta * (1.0 - c * c);
    if (k > 1.0) {
        mirror();
        return out;
    }
    bend(eta * d - (eta * c - runtime::checkedSqrt(1.0 - k)) * normal);
    out.insideCount = 0;
    out.refrIndex = 1.0f;
    return out;
}
