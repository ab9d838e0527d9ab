#pragma once
// The bounds the compiler holds scene numbers to. Within them no product,
// square or sum that the tracer or the preview forms from scene data can
// overflow, and no size they divide by vanishes; the README's "Limits of
// numbers" gives the reasons. Each check returns 0, or -1 with errorMessage
// naming the problem.

#include <cstdint>
#include <string>
#include <vector>

class PrimitiveBase;

// A number of a statement is 0 or has a magnitude from NUMBER_RESOLUTION to
// NUMBER_LIMIT. The language computes with ten decimals, so a value below
// the resolution can only come from a literal.
constexpr double NUMBER_LIMIT = 1e9;
constexpr double NUMBER_RESOLUTION = 1e-10;

// Coordinates and sizes of every object while the scene is built: one
// modifier multiplies them by at most NUMBER_LIMIT, so checking after each
// statement keeps every intermediate value far from overflow.
constexpr double BUILD_LIMIT = 1e15;

// After the scene is scaled so that its largest position coordinate is 1:
// no coordinate or size above SCALED_LIMIT, no size that the ray tests or
// a texture lookup divide by (a texture's wavelength among them) below
// SCALED_RESOLUTION.
constexpr double SCALED_LIMIT = 1e18;
constexpr double SCALED_RESOLUTION = 1e-18;

// The two sizes of a torus's tube differ by at most this factor: the root
// solver raises their ratio to high powers.
constexpr double TUBE_RATIO_LIMIT = 1e4;

// The numbers of one statement of `keyword`.
int checkStatementNumbers(const std::string& keyword, const std::vector<double>& numbers);

// The numbers of a statement line "KEYWORD n1 n2 ...", as the statement file
// holds it.
int checkStatementLine(const std::string& line);

// The `count` newest objects from `head` after a statement of `keyword` made
// or changed them.
int checkBuiltObjects(PrimitiveBase* head, int count, const std::string& keyword);

// Every object of the list, as it will be after scaling by `factor`.
int checkScaledObjects(PrimitiveBase* list, long double factor);
