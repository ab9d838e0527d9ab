#pragma once
// The maths functions of the run-time library, checked the way its error hook
// expects: each reports a domain, singularity, overflow, underflow or loss of
// significance to the installed handler before the FPU could trap, and
// returns the result the handler leaves in the record.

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

double checkedSqrt(double x);
double checkedSin(double x);
double checkedCos(double x);
double checkedAcos(double x);
double checkedPow(double x, double y);
double checkedFmod(double x, double y);

} // namespace runtime
