/*
 * Checks the quadratic, cubic and quartic solvers against polynomials whose roots are known
 * beforehand. The random tests make a round trip: roots are multiplied out into coefficients, the
 * solver of matching degree takes those, and its answers are compared with the roots at the start.
 * A fixed table also pins the order of the answers and how often a repeated root is given. Nearly
 * repeated roots are judged by the polynomial's value instead. The generators have fixed seeds, so
 * a failing trial number comes back on the next run of the same build.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "scene/root_solver.h"
#include "tests/support/fault_free.h"

namespace {

// The coefficients, constant term first, of the monic polynomial with the
// given real roots times the quadratic factors x² + p·x + q given.
std::vector<double> fromRoots(const std::vector<double>& roots,
                              const std::vector<std::pair<double, double>>& quadratics = {})
{
    std::vector<double> c = {1.0};
    // Multiplying polynomials is a convolution: the term of degree i times the term of degree j
    // lands at i + j. Starting from {1}, the roots 2 and 3 give {-2, 1} and then {6, -5, 1}, which
    // is x² - 5x + 6.
    auto multiply = [&](const std::vector<double>& factor) {
        std::vector<double> out(c.size() + factor.size() - 1, 0.0);
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = 0; j < factor.size(); ++j)
                out[i + j] += c[i] * factor[j];
        c = out;
    };
    for (double r : roots)
        multiply({-r, 1.0});
    for (auto [p, q] : quadratics)
        multiply({q, p, 1.0});
    return c;
}

// Picks the solver by the number of coefficients, one more than the degree. Sizes other than 3 and
// 4 go to the quartic, so a caller must pass 3, 4 or 5.
std::vector<double> solve(const std::vector<double>& c)
{
    double s[4];
    int16_t n = 0;
    if (c.size() == 3)
        n = solveQuadratic(c.data(), s);
    else if (c.size() == 4)
        n = solveCubic(c.data(), s);
    else
        n = solveQuartic(c.data(), s);
    return std::vector<double>(s, s + n);
}

TEST(RootSolver, FixedCases)
{
    struct Case {
        const char* name;
        std::vector<double> coefficients;
        std::vector<double> roots; // in the order the solver gives them
    } cases[] = {
        {"x² - 1", {-1, 0, 1}, {1, -1}}, {"(x + 1)²", {1, 2, 1}, {-1}},
        {"x² + 1", {1, 0, 1}, {}},       {"(x - 1)(x - 2)(x - 3)", {-6, 11, -6, 1}, {3, 2, 1}},
        {"x³", {0, 0, 0, 1}, {0}},       {"x⁴", {0, 0, 0, 0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<double> got = solve(c.coefficients);
        // An assertion, not an expectation, because the loop below indexes both lists by the size
        // of this one.
        ASSERT_EQ(got.size(), c.roots.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.roots[i], 1e-12) << c.name << " root " << i;
    }
}

TEST(RootSolver, FindsTheRootsPolynomialsAreBuiltFrom)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> place(-3, 3), spread(0.2, 2);
    struct Shape {
        const char* name;
        int real;       // distinct real roots
        int quadratics; // factors without a real root
    } shapes[] = {
        {"quadratic, two roots", 2, 0}, {"quadratic, none", 0, 1},     {"cubic, three roots", 3, 0},
        {"cubic, one root", 1, 1},      {"quartic, four roots", 4, 0}, {"quartic, two roots", 2, 1},
        {"quartic, none", 0, 2},
    };
    for (const Shape& shape : shapes) {
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<double> roots;
            // Real roots at least 0.05 apart
            while (static_cast<int>(roots.size()) < shape.real) {
                // A candidate too close to an earlier root is dropped and drawn again, so the
                // number of draws varies between trials.
                double r = place(rng);
                bool apart = std::all_of(roots.begin(), roots.end(),
                                         [&](double q) { return std::fabs(q - r) > 0.05; });
                if (apart)
                    roots.push_back(r);
            }
            std::vector<std::pair<double, double>> quadratics;
            for (int i = 0; i < shape.quadratics; ++i) {
                // (x - m)² + w² with w well away from 0
                double m = place(rng), w = spread(rng);
                // The discriminant p² - 4q is -4w², below zero since w is at least 0.2. With m = 1
                // and w = 0.5, p = -2 and q = 1.25 give 4 - 5 = -1.
                quadratics.push_back({-2 * m, m * m + w * w});
            }
            std::vector<double> c = fromRoots(roots, quadratics);
            // A leading coefficient other than 1
            double lead = trial % 2 ? 1.0 : place(rng) + 5;
            // Scaling every coefficient leaves the roots where they are. The factor lies between 2
            // and 8, so the leading coefficient never becomes 0.
            for (double& x : c)
                x *= lead;
            std::vector<double> got = solve(c);
            ASSERT_EQ(got.size(), roots.size()) << shape.name << " trial " << trial;
            // The solver's order is not ascending, so both lists are sorted before they are
            // compared pair by pair.
            std::sort(got.begin(), got.end());
            std::sort(roots.begin(), roots.end());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], roots[i], 1e-6) << shape.name << " trial " << trial;
        }
    }
}

TEST(RootSolver, NearlyDoubleRootsNeverStopTheProgram)
{
    // Two roots a hair apart put the cubic's cosine at the edge of acos's
    // domain, where rounding may carry it past 1
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> place(-3, 3);
    std::vector<std::vector<double>> cubics;
    for (int i = 0; i < 2000; ++i) {
        double r = place(rng), s = place(rng);
        // The gap runs from 1e-6 down to 1e-15, close to the spacing of doubles near 3.
        double gap = std::pow(10.0, -6 - i % 10);
        cubics.push_back(fromRoots({r, r + gap, s}));
        cubics.push_back(fromRoots({r, r, r + gap}));
    }
    EXPECT_TRUE(runsWithoutFault([&] {
        for (const std::vector<double>& c : cubics)
            solve(c);
    }));
    // Whatever path it takes, each root found is near a true one
    for (size_t i = 0; i < cubics.size(); ++i) {
        const std::vector<double>& c = cubics[i];
        for (double x : solve(c)) {
            // Horner's rule gives the polynomial's value at the root. Near a repeated root a tiny
            // change in the coefficients moves the root a long way, while the value there stays
            // close to 0.
            double value = ((c[3] * x + c[2]) * x + c[1]) * x + c[0];
            EXPECT_NEAR(value, 0, 1e-6) << "cubic " << i << " root " << x;
        }
    }
}

TEST(RootSolver, CompareRootsIsAStrictOrder)
{
    double a = 1, b = 2, c = 1;
    EXPECT_EQ(compareRoots(&a, &b), -1);
    EXPECT_EQ(compareRoots(&b, &a), 1);
    // The two equal numbers have different addresses, so this also shows that values are compared,
    // not pointers.
    EXPECT_EQ(compareRoots(&a, &c), 0);
}

} // namespace
