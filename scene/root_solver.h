#pragma once
// Real roots of polynomials up to degree four in closed form: Cardano's
// formula for the cubic, Ferrari's method through a resolvent cubic for the
// quartic. Coefficients run from the constant term up (c[0] + c[1]·x + ...),
// and the highest must not be 0. Each returns the number of roots it wrote.

#include <cstdint>

// Below this magnitude a value counts as zero.
constexpr double SOLVER_ZERO_EPSILON = 1e-58;
// The quartic's intermediate values that are differences of nearly equal
// terms count as zero within this fraction of those terms: a ray that crosses
// a torus symmetrically makes them zero in exact arithmetic, and rounding
// must not turn its crossings into no root at all.
constexpr double SOLVER_RELATIVE_TOLERANCE = 1e-10;

int16_t solveQuadratic(const double c[3], double s[2]);
int16_t solveCubic(const double c[4], double s[3]);
int16_t solveQuartic(const double c[5], double s[4]);

// The order of roots, ascending: 1 when *first > *second, -1 when it is
// smaller, 0 when they are equal.
int16_t compareRoots(const double* first, const double* second);
