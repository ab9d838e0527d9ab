#include "platform/core/checked_math.h"

#include "platform/core/fpu_traps.h"

#include <cmath>

namespace runtime {
namespace {

MathErrorHandler installedHandler = nullptr;

// Runs `f` with every floating-point trap masked and the flags it raised
// cleared again, so that a checked function never traps by itself.
template <typename F> double masked(F f)
{
    fpu::TrapsMasked quiet;
    return f();
}

double report(MathErrorKind kind, const char* function, double a, double b, double result)
{
    // Work on a worker thread leaves what to do about the error to the
    // program's own thread, which does the work again.
    if (fpu::inGuardedWork())
        fpu::leaveGuardedWork();
    MathException record{kind, function, a, b, result};
    if (installedHandler)
        installedHandler(record);
    return record.result;
}

// Classifies a finite-argument result: overflow to infinity, underflow to a
// subnormal or to zero from a non-zero exact value.
double finish(const char* function, double a, double b, double value, bool mayUnderflow)
{
    if (std::isinf(value))
        return report(MathErrorKind::Overflow, function, a, b, value);
    if (mayUnderflow && value != 0.0 && std::fpclassify(value) == FP_SUBNORMAL)
        return report(MathErrorKind::Underflow, function, a, b, value);
    return value;
}

} // namespace

void setMathErrorHandler(MathErrorHandler handler)
{
    installedHandler = handler;
}

namespace checked {

double sqrt(double x)
{
    if (std::isnan(x) || x < 0.0)
        return report(MathErrorKind::Domain, "sqrt", x, 0.0, masked([] { return std::nan(""); }));
    return std::sqrt(x);
}

double sin(double x)
{
    if (!std::isfinite(x))
        return report(MathErrorKind::Domain, "sin", x, 0.0, masked([] { return std::nan(""); }));
    if (std::fabs(x) >= TRIG_ARGUMENT_LIMIT)
        return report(MathErrorKind::TotalLoss, "sin", x, 0.0, std::sin(x));
    return std::sin(x);
}

double cos(double x)
{
    if (!std::isfinite(x))
        return report(MathErrorKind::Domain, "cos", x, 0.0, masked([] { return std::nan(""); }));
    if (std::fabs(x) >= TRIG_ARGUMENT_LIMIT)
        return report(MathErrorKind::TotalLoss, "cos", x, 0.0, std::cos(x));
    return std::cos(x);
}

double pow(double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        return report(MathErrorKind::Domain, "pow", x, y, masked([] { return std::nan(""); }));
    if (x == 0.0 && y < 0.0)
        return report(MathErrorKind::Singularity, "pow", x, y, masked([] { return HUGE_VAL; }));
    if (x < 0.0 && std::isfinite(y) && y != std::trunc(y))
        return report(MathErrorKind::Domain, "pow", x, y, masked([] { return std::nan(""); }));
    double value = masked([=] { return std::pow(x, y); });
    if (!std::isfinite(x) || !std::isfinite(y))
        return value;
    if (value == 0.0 && x != 0.0)
        return report(MathErrorKind::Underflow, "pow", x, y, 0.0);
    return finish("pow", x, y, value, true);
}

double fmod(double x, double y)
{
    if (std::isnan(x) || std::isnan(y) || std::isinf(x) || y == 0.0)
        return report(MathErrorKind::Domain, "fmod", x, y, masked([] { return std::nan(""); }));
    return std::fmod(x, y);
}

} // namespace checked

double checkedAcos(double x)
{
    if (std::isnan(x) || x < -1.0 || x > 1.0)
        return report(MathErrorKind::Domain, "acos", x, 0.0, masked([] { return std::nan(""); }));
    return std::acos(x);
}

} // namespace runtime
