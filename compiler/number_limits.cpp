/*
 * Refuses scene numbers too large or too small for later arithmetic at three stages: the numbers
 * of one statement, the objects that statement made or changed, and the whole list before it is
 * scaled. The first stage works on bare numbers and the keyword; the other two let magnitudesOf
 * sort the values of an object into groups, because each group has its own bounds. Nothing is
 * remembered between calls and the objects are only read. Each check stops at the first bad value.
 */
#include "compiler/number_limits.h"

#include <cmath>

#include "compiler/compiler_error.h"
#include "compiler/number_text.h"
#include "compiler/statement_file.h"
#include "scene/box.h"
#include "scene/cone.h"
#include "scene/cylinder.h"
#include "scene/disk.h"
#include "scene/ellipse.h"
#include "scene/plane.h"
#include "scene/polygon.h"
#include "scene/solid_texture.h"
#include "scene/sphere.h"
#include "scene/torus.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

// What an object holds, as far as its bounds go.
struct Magnitudes {
    std::vector<double> extents;  // coordinates and sizes: bounded above
    std::vector<double> divisors; // sizes the ray tests divide by: bounded both ways
    std::vector<double> floors;   // sizes divided by that follow others: bounded below
    double wavelength = 0.0;      // of a solid texture; 0 for other objects
};

void addPoint(std::vector<double>& to, const Vector3& v)
{
    to.insert(to.end(), {v.x, v.y, v.z});
}

// The run-time class decides which members count and into which group they go. An object that
// matches no branch contributes its position alone, so a new class with sizes of its own needs a
// branch here, or its sizes go unchecked.
Magnitudes magnitudesOf(const PrimitiveBase& object)
{
    Magnitudes m;
    addPoint(m.extents, object.position);
    if (const auto* sphere = dynamic_cast<const Sphere*>(&object)) {
        m.extents.push_back(sphere->radius);
    } else if (const auto* ellipse = dynamic_cast<const Ellipse*>(&object)) {
        m.divisors.insert(m.divisors.end(), std::begin(ellipse->semiAxes),
                          std::end(ellipse->semiAxes));
    } else if (const auto* torus = dynamic_cast<const Torus*>(&object)) {
        m.extents.push_back(torus->majorRadius);
        m.divisors.insert(m.divisors.end(), {torus->tubeRadius, torus->tubeHalfHeight});
    } else if (const auto* cone = dynamic_cast<const Cone*>(&object)) {
        // The height to the apex grows without bound as the two radii
        // approach each other; the radius and the length bound it.
        m.extents.insert(m.extents.end(), {cone->radius, cone->height - cone->cut});
        // With a radius of 5, a height of 1000000 and a cut of 999990, the extents get 5 and the
        // length 10. The height goes into the floors, which have no upper bound, so a nearly
        // cylindrical cone is not refused for its distant apex.
        m.floors.push_back(cone->height);
    } else if (const auto* cylinder = dynamic_cast<const Cylinder*>(&object)) {
        m.extents.push_back(cylinder->length);
        m.divisors.push_back(cylinder->radius);
    } else if (const auto* disk = dynamic_cast<const Disk*>(&object)) {
        m.extents.insert(m.extents.end(), {disk->planeOffset, disk->radius});
    } else if (const auto* box = dynamic_cast<const Box*>(&object)) {
        m.extents.insert(m.extents.end(), std::begin(box->halfSize), std::end(box->halfSize));
        m.extents.insert(m.extents.end(), std::begin(box->slabCentre), std::end(box->slabCentre));
    } else if (const auto* plane = dynamic_cast<const Plane*>(&object)) {
        m.extents.push_back(plane->planeOffset);
    } else if (const auto* polygon = dynamic_cast<const Polygon*>(&object)) {
        // Only the first numVertices entries of the two coordinate arrays are read.
        m.extents.insert(m.extents.end(), polygon->localX, polygon->localX + polygon->numVertices);
        m.extents.insert(m.extents.end(), polygon->localY, polygon->localY + polygon->numVertices);
        m.extents.push_back(polygon->planeOffset);
    } else if (const auto* texture = dynamic_cast<const SolidTexture*>(&object)) {
        m.wavelength = TWO_PI * texture->period;
    }
    return m;
}

bool isExponent(const std::string& keyword)
{
    return keyword == "SPECULARITY" || keyword == "TRANSPARENCY";
}

int refuse(const std::string& what, const std::string& keyword)
{
    return failFormatted(what + " for " + keyword + ".");
}

} // namespace

int checkStatementNumbers(const std::string& keyword, const std::vector<double>& numbers)
{
    for (double v : numbers) {
        // The comparison is negated so that a NaN fails it too; an infinity, which leadingNumber
        // gives for a text too long for a double, is refused the same way.
        if (!(std::fabs(v) <= NUMBER_LIMIT))
            return refuse("Number too large", keyword);
        // An exact 0 is allowed, while 0.00000000001 (1e-11) is refused because it lies below the
        // resolution of 1e-10.
        if (v != 0.0 && std::fabs(v) < NUMBER_RESOLUTION)
            return refuse("Number too small", keyword);
    }
    // The highlight is the cosine at the half vector raised to the exponent:
    // below 0 it would grow without bound towards the rim of every highlight.
    if (isExponent(keyword) && numbers.size() == 1 && numbers[0] < 0.0)
        return refuse("Negative exponent", keyword);
    // A zero in either size skips the test, which keeps the division below defined.
    if (keyword == "TORUS" && numbers.size() == 6 && numbers[4] != 0.0 && numbers[5] != 0.0) {
        const double ratio = std::fabs(numbers[4] / numbers[5]);
        // Both directions are tested because either size may be the larger: 5 and 0.0001 give
        // 50000, 0.0001 and 5 give 0.00002, and both lie outside the range from 0.0001 to 10000.
        if (ratio > TUBE_RATIO_LIMIT || ratio < 1.0 / TUBE_RATIO_LIMIT)
            return refuse("Tube sizes too different", keyword);
    }
    return 0;
}

int checkStatementLine(const std::string& line)
{
    const size_t blank = line.find_first_of(" \t");
    std::vector<double> numbers;
    if (blank != std::string::npos) {
        for (const std::string& word : statementWords(line, blank + 1))
            numbers.push_back(wld::leadingNumber(word));
    }
    // A line without a blank is all keyword: substr with npos takes the whole line and the list of
    // numbers stays empty.
    return checkStatementNumbers(line.substr(0, blank), numbers);
}

int checkBuiltObjects(PrimitiveBase* head, int count, const std::string& keyword)
{
    PrimitiveBase* object = head;
    // The walk ends at the end of the list even when count is larger than the number of objects
    // left.
    for (int i = 0; i < count && object; ++i, object = object->listNext) {
        Magnitudes m = magnitudesOf(*object);
        // The reference point is added here only; checkScaledObjects does not look at it.
        addPoint(m.extents, object->referencePoint);
        for (const std::vector<double>* values : {&m.extents, &m.divisors}) {
            for (double v : *values) {
                if (!(std::fabs(v) <= BUILD_LIMIT))
                    return failFormatted("Coordinate or size too large after " + keyword + ".");
            }
        }
    }
    return 0;
}

int checkScaledObjects(PrimitiveBase* list, long double factor)
{
    // In extended precision a product of two doubles cannot overflow.
    for (PrimitiveBase* object = list; object; object = object->listNext) {
        // The values are still unscaled; each is multiplied by the factor for the test alone, so a
        // refusal leaves the scene as it was.
        const Magnitudes m = magnitudesOf(*object);
        for (double v : m.extents) {
            if (!(fabsl(v * factor) <= SCALED_LIMIT))
                return fail("Object or light too far or too large beside the rest of the scene.");
        }
        for (double v : m.divisors) {
            const long double scaled = fabsl(v * factor);
            if (!(scaled <= SCALED_LIMIT))
                return fail("Object too large beside the rest of the scene.");
            // With a factor of 1e-12 a tube radius of 1e-7 becomes 1e-19 and is refused. A divisor
            // of exactly 0 fails here as well.
            if (!(scaled >= SCALED_RESOLUTION))
                return fail("Object too small beside the rest of the scene.");
        }
        for (double v : m.floors) {
            if (!(fabsl(v * factor) >= SCALED_RESOLUTION))
                return fail("Object too small beside the rest of the scene.");
        }
        // Objects other than solid textures carry a wavelength of 0 and must not be measured
        // against the lower bound.
        if (m.wavelength != 0.0 && !(fabsl(m.wavelength * factor) >= SCALED_RESOLUTION))
            return fail("Texture wavelength too small beside the rest of the scene.");
    }
    return 0;
}
