/*
 * Runs the checked math functions over one table of calls and checks both the value each returns
 * and the error it reports. A handler installed with setMathErrorHandler notes the kind of each
 * report in a shared list, which the table test empties before each call. A second test lets the
 * handler overwrite the result. The last repeats the table in a forked child with arithmetic traps
 * on, where a trap would replace the expected output. The handler is process-wide state, so the
 * first two tests set it back to null at their end.
 */
#include "platform/core/checked_math.h"
#include "platform/core/fpu_traps.h"

#include "tests/support/child_process.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using runtime::MathErrorKind;

namespace {

// Kept at file level because recordAndGoOn is a plain function and has no other way to hand its
// findings to a test.
std::vector<MathErrorKind> reported;

// Goes on with the result the function proposes.
int recordAndGoOn(runtime::MathException& record)
{
    reported.push_back(record.kind);
    // record.result is left untouched, so the caller gets the value the function had already put
    // there. HandlerDecidesTheResult returns 1 too, but changes that field first.
    return 1;
}

struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each call runs when a
    // test asks for it and not while the table is built.
    double (*call)();
    std::optional<MathErrorKind> kind; // nothing: no report
    double result;                     // NaN: any NaN
};

// The expected values, std::sin(1e300) among them, are worked out when the table is initialised,
// before a test turns traps on. An underflow row need not end in zero: pow(2,-1074) is the
// smallest subnormal double, yet its report is still expected.
const Case cases[] = {
    {"sqrt(4)", [] { return runtime::checkedSqrt(4.0); }, std::nullopt, 2.0},
    {"sqrt(-1)", [] { return runtime::checkedSqrt(-1.0); }, MathErrorKind::Domain, NAN},
    {"sqrt(-0)", [] { return runtime::checkedSqrt(-0.0); }, std::nullopt, -0.0},
    {"sin(inf)", [] { return runtime::checkedSin(INFINITY); }, MathErrorKind::Domain, NAN},
    {"sin(1e300)", [] { return runtime::checkedSin(1e300); }, MathErrorKind::TotalLoss,
     std::sin(1e300)},
    {"cos(-inf)", [] { return runtime::checkedCos(-INFINITY); }, MathErrorKind::Domain, NAN},
    {"cos(0)", [] { return runtime::checkedCos(0.0); }, std::nullopt, 1.0},
    {"acos(1.5)", [] { return runtime::checkedAcos(1.5); }, MathErrorKind::Domain, NAN},
    {"acos(-1)", [] { return runtime::checkedAcos(-1.0); }, std::nullopt, M_PI},
    {"pow(0,-1)", [] { return runtime::checkedPow(0.0, -1.0); }, MathErrorKind::Singularity,
     HUGE_VAL},
    {"pow(-8,1/3)", [] { return runtime::checkedPow(-8.0, 1.0 / 3.0); }, MathErrorKind::Domain,
     NAN},
    {"pow(-2,3)", [] { return runtime::checkedPow(-2.0, 3.0); }, std::nullopt, -8.0},
    {"pow(10,400)", [] { return runtime::checkedPow(10.0, 400.0); }, MathErrorKind::Overflow,
     HUGE_VAL},
    {"pow(10,-400)", [] { return runtime::checkedPow(10.0, -400.0); }, MathErrorKind::Underflow,
     0.0},
    {"pow(2,-1074)", [] { return runtime::checkedPow(2.0, -1074.0); }, MathErrorKind::Underflow,
     std::ldexp(1.0, -1074)},
    {"fmod(1,0)", [] { return runtime::checkedFmod(1.0, 0.0); }, MathErrorKind::Domain, NAN},
    {"fmod(inf,1)", [] { return runtime::checkedFmod(INFINITY, 1.0); }, MathErrorKind::Domain, NAN},
    {"fmod(5.5,2)", [] { return runtime::checkedFmod(5.5, 2.0); }, std::nullopt, 1.5},
    // The answers given inline and where they hand over to the full checks
    {"sqrt(nan)", [] { return runtime::checkedSqrt(NAN); }, MathErrorKind::Domain, NAN},
    {"sqrt(inf)", [] { return runtime::checkedSqrt(INFINITY); }, std::nullopt, INFINITY},
    {"sin(2^63)", [] { return runtime::checkedSin(9223372036854775808.0); },
     MathErrorKind::TotalLoss, std::sin(9223372036854775808.0)},
    {"cos(nan)", [] { return runtime::checkedCos(NAN); }, MathErrorKind::Domain, NAN},
    {"pow(0.5,1074)", [] { return runtime::checkedPow(0.5, 1074.0); }, MathErrorKind::Underflow,
     std::ldexp(1.0, -1074)},
    {"pow(1e-200,2)", [] { return runtime::checkedPow(1e-200, 2.0); }, MathErrorKind::Underflow,
     0.0},
    {"pow(-0.5,3)", [] { return runtime::checkedPow(-0.5, 3.0); }, std::nullopt, -0.125},
    {"pow(-1,7)", [] { return runtime::checkedPow(-1.0, 7.0); }, std::nullopt, -1.0},
    {"pow(0,3)", [] { return runtime::checkedPow(0.0, 3.0); }, std::nullopt, 0.0},
    {"pow(-0,3)", [] { return runtime::checkedPow(-0.0, 3.0); }, std::nullopt, -0.0},
    {"pow(0,0)", [] { return runtime::checkedPow(0.0, 0.0); }, std::nullopt, 1.0},
    {"pow(0.81,0.5)", [] { return runtime::checkedPow(0.81, 0.5); }, std::nullopt, 0.9},
    {"pow(nan,2)", [] { return runtime::checkedPow(NAN, 2.0); }, MathErrorKind::Domain, NAN},
    {"fmod(-5.5,2)", [] { return runtime::checkedFmod(-5.5, 2.0); }, std::nullopt, -1.5},
    {"fmod(1,nan)", [] { return runtime::checkedFmod(1.0, NAN); }, MathErrorKind::Domain, NAN},
};

} // namespace

TEST(CheckedMath, ReportsEachErrorKindWithItsResult)
{
    runtime::setMathErrorHandler(recordAndGoOn);
    for (const Case& c : cases) {
        reported.clear();
        double value = c.call();
        if (c.kind) {
            // Exactly one report is required, and the assertion also guards the access to
            // reported[0] below.
            ASSERT_EQ(reported.size(), 1u) << c.what;
            EXPECT_EQ(reported[0], *c.kind) << c.what;
        } else {
            EXPECT_TRUE(reported.empty()) << c.what;
        }
        if (std::isnan(c.result))
            EXPECT_TRUE(std::isnan(value)) << c.what;
        else
            EXPECT_EQ(value, c.result) << c.what;
        // Equality treats 0.0 and -0.0 as the same, so the sign is compared separately: pow(-0,3)
        // must give -0.0 while pow(0,3) gives 0.0. NaN rows go through this check too, so their
        // sign bit must match that of NAN.
        EXPECT_EQ(std::signbit(value), std::signbit(c.result)) << c.what;
    }
    runtime::setMathErrorHandler(nullptr);
}

TEST(CheckedMath, HandlerDecidesTheResult)
{
    runtime::setMathErrorHandler([](runtime::MathException& record) {
        record.result = 42.0;
        return 1;
    });
    EXPECT_EQ(runtime::checkedSqrt(-1.0), 42.0);
    // The proposed 0.0 of an underflow is replaced just like the NaN of a domain error.
    EXPECT_EQ(runtime::checkedPow(10.0, -400.0), 42.0);
    runtime::setMathErrorHandler(nullptr);
}

TEST(CheckedMath, NoErrorTrapsWhileTrapsAreOn)
{
    // Trap settings and both handlers are changed in the child only, so the other tests keep
    // theirs.
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler([](int16_t, int16_t code) {
            // Either path leaves the child with exit code 0, so the text it wrote is what tells a
            // trap from a full run.
            writeOutput("trapped " + std::to_string(code));
            ::_exit(0);
        });
        runtime::setMathErrorHandler(recordAndGoOn);
        fpu::enableTraps();
        for (const Case& c : cases)
            c.call();
        writeOutput("went on");
    });
    EXPECT_EQ(child.output, "went on");
}
