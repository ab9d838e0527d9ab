#include "scene/root_solver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/checked_math.h"

using runtime::checkedAcos;
using runtime::checkedCos;
using runtime::checkedPow;
using runtime::checkedSqrt;

namespace {

bool isZero(double x)
{
    return x > -SOLVER_ZERO_EPSILON && x < SOLVER_ZERO_EPSILON;
}

// Zero, or so small beside `scale` (the size of the terms it was formed from)
// that only rounding keeps it from zero.
bool isNegligible(double x, double scale)
{
    return isZero(x) || std::fabs(x) <= SOLVER_RELATIVE_TOLERANCE * scale;
}

double cubeRoot(double x)
{
    if (x > 0.0)
        return checkedPow(x, 1.0 / 3.0);
    if (x < 0.0)
        return -checkedPow(-x, 1.0 / 3.0);
    return 0.0;
}

// The square root of a value that counts as zero when negligible beside
// `scale`; false when it is truly negative.
bool rootOfNonNegative(double& x, double scale)
{
    if (isNegligible(x, scale))
        x = 0.0;
    else if (x > 0.0)
        x = checkedSqrt(x);
    else
        return false;
    return true;
}

} // namespace

int16_t solveQuadratic(const double c[3], double s[2])
{
    // Normal form x² + 2p·x + q = 0
    double p = c[1] / (2.0 * c[2]);
    double q = c[0] / c[2];
    double D = p * p - q;

    if (isZero(D)) {
        s[0] = -p;
        return 1;
    }
    if (D < 0.0)
        return 0;
    double root = checkedSqrt(D);
    s[0] = root - p;
    s[1] = -root - p;
    return 2;
}

int16_t solveCubic(const double c[4], double s[3])
{
    const double pi = std::numbers::pi;

    // Normal form x³ + A·x² + B·x + C = 0
    double A = c[2] / c[3];
    double B = c[1] / c[3];
    double C = c[0] / c[3];

    // Substitute x = y - A/3 to lose the quadratic term: y³ + 3p·y + 2q = 0
    double sqA = A * A;
    double p = 1.0 / 3.0 * (-1.0 / 3.0 * sqA + B);
    double q = 1.0 / 2.0 * (2.0 / 27.0 * A * sqA - 1.0 / 3.0 * A * B + C);
    double cbP = p * p * p;
    double D = q * q + cbP;

    int16_t num;
    if (isZero(D)) {
        if (isZero(q)) {
            // One triple root
            s[0] = 0.0;
            num = 1;
        } else {
            // A single and a double root
            double u = cubeRoot(-q);
            s[0] = 2.0 * u;
            s[1] = -u;
            num = 2;
        }
    } else if (D < 0.0) {
        // Three real roots; rounding may carry the cosine a hair past 1
        double cosine = std::clamp(-q / checkedSqrt(-cbP), -1.0, 1.0);
        double phi = 1.0 / 3.0 * checkedAcos(cosine);
        double t = 2.0 * checkedSqrt(-p);
        s[0] = t * checkedCos(phi);
        s[1] = -t * checkedCos(phi + pi / 3.0);
        s[2] = -t * checkedCos(phi - pi / 3.0);
        num = 3;
    } else {
        // One real root
        double root = checkedSqrt(D);
        s[0] = cubeRoot(root - q) - cubeRoot(root + q);
        num = 1;
    }

    // Undo the substitution
    double sub = A / 3.0;
    for (int i = 0; i < num; ++i)
        s[i] -= sub;
    return num;
}

int16_t solveQuartic(const double c[5], double s[4])
{
    // Normal form x⁴ + A·x³ + B·x² + C·x + D = 0
    double A = c[3] / c[4];
    double B = c[2] / c[4];
    double C = c[1] / c[4];
    double D = c[0] / c[4];

    // Substitute x = y - A/4 to lose the cubic term: y⁴ + p·y² + q·y + r = 0
    double sqA = A * A;
    double p = -3.0 / 8.0 * sqA + B;
    double q = 1.0 / 8.0 * sqA * A - 1.0 / 2.0 * A * B + C;
    double r = -3.0 / 256.0 * sqA * sqA + 1.0 / 16.0 * sqA * B - 1.0 / 4.0 * A * C + D;

    int16_t num;
    if (isZero(r)) {
        // No absolute term: y · (y³ + p·y + q) = 0
        double coeffs[4] = {q, p, 0.0, 1.0};
        num = solveCubic(coeffs, s);
        s[num++] = 0.0;
    } else {
        // One root of the resolvent cubic
        double resolvent[4] = {1.0 / 2.0 * r * p - 1.0 / 8.0 * q * q, -r, -1.0 / 2.0 * p, 1.0};
        solveCubic(resolvent, s);
        double z = s[0];

        // Split into two quadratics
        double u = z * z - r;
        double v = 2.0 * z - p;
        if (!rootOfNonNegative(u, std::max(z * z, std::fabs(r))))
            return 0;
        if (!rootOfNonNegative(v, std::max(std::fabs(2.0 * z), std::fabs(p))))
            return 0;

        double first[3] = {z - u, q < 0.0 ? -v : v, 1.0};
        num = solveQuadratic(first, s);
        double second[3] = {z + u, q < 0.0 ? v : -v, 1.0};
        num += solveQuadratic(second, s + num);
    }

    // Undo the substitution
    double sub = A / 4.0;
    for (int i = 0; i < num; ++i)
        s[i] -= sub;
    return num;
}

int16_t compareRoots(const double* first, const double* second)
{
    if (*first > *second)
        return 1;
    if (*first < *second)
        return -1;
    return 0;
}
