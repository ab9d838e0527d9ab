#pragma once
// The maths functions of the run-time library, checked the way its error hook
// expects: each reports a domain, singularity, overflow, underflow or loss of
// significance to the installed handler before the FPU could trap, and
// returns the result the handler leaves in the record. The arguments the
// tracer passes on every ray are answered inline, without a call.

#include <cmath>
#include <cstdint>

namespace runtime {

enum class MathErrorKind {
    Domain = 1,
    Singularity = 2,
    Overflow = 3,
    Underflow = 4,
    TotalLoss = 5,
    PartialLoss = 6,
    StackFault = 7,
};

struct MathException {
    MathErrorKind kind;
    const char* function;
    double arg1;
    double arg2;
    double result; // the value the function returns when the handler goes on
};

// The handler returns non-zero to go on with `result`; it may end the process.
using MathErrorHandler = int (*)(MathException&);

void setMathErrorHandler(MathErrorHandler handler);

// The full checks of each function, out of line. The functions below answer
// inline for the arguments that have nothing to report and leave the rest
// to these, which compute the same result.
namespace checked {
double sqrt(double x);
double sin(double x);
double cos(double x);
double pow(double x, double y);
double fmod(double x, double y);
} // namespace checked

// Beyond this magnitude the FPU's sine and cosine keep no significant digit
// of the argument's reduction.
constexpr double TRIG_ARGUMENT_LIMIT = 9223372036854775808.0; // 2^63

// The comparisons below are the quiet ones: a NaN argument goes to the full
// checks without raising the invalid-operation exception on the way.

inline double checkedSqrt(double x)
{
    if (std::isgreaterequal(x, 0.0))
        return std::sqrt(x);
    return checked::sqrt(x);
}

inline double checkedSin(double x)
{
    if (std::isless(std::fabs(x), TRIG_ARGUMENT_LIMIT))
        return std::sin(x);
    return checked::sin(x);
}

inline double checkedCos(double x)
{
    if (std::isless(std::fabs(x), TRIG_ARGUMENT_LIMIT))
        return std::cos(x);
    return checked::cos(x);
}

double checkedAcos(double x);

// A base within [-1, 1] to a whole power from 0 up can neither overflow nor
// divide by zero nor leave the real numbers, so pow runs with the traps as
// they are: only a result too small to be normal (an underflow) is left for
// the full checks to report.
inline double checkedPow(double x, double y)
{
    constexpr double WHOLE_POWER_LIMIT = 2147483648.0; // 2^31
    if (std::islessequal(std::fabs(x), 1.0) && std::isgreaterequal(y, 0.0) &&
        std::isless(y, WHOLE_POWER_LIMIT) && y == static_cast<double>(static_cast<int32_t>(y))) {
        const double value = std::pow(x, y);
        if (std::isnormal(value) || (value == 0.0 && x == 0.0))
            return value;
    }
    return checked::pow(x, y);
}

inline double checkedFmod(double x, double y)
{
    if (std::isfinite(x) && !std::isnan(y) && y != 0.0) {
        // The remainder by 1, the fraction with the sign of x, is exact
        // either way; this way is the quicker
        if (y == 1.0)
            return std::copysign(x - std::trunc(x), x);
        return std::fmod(x, y);
    }
    return checked::fmod(x, y);
}

} // namespace runtime
