#pragma once
// Deliberate arithmetic faults for the trap tests. The operands are volatile
// and the integer and x87 faults are written in assembly, so that neither
// the compiler nor a sanitizer can fold or intercept them.

#include <cfloat>

namespace faults {

inline volatile double zero = 0.0;
inline volatile double one = 1.0;
inline volatile double largest = DBL_MAX;
inline volatile double smallest = DBL_MIN;
inline volatile double sink;

inline void integerDivideByZero()
{
    int value = 1;
    int divisor = 0;
    asm volatile("cltd\n\tidivl %1" : "+a"(value) : "r"(divisor) : "edx", "cc");
}

inline void invalidOperation()
{
    sink = zero / zero;
}
inline void divideByZero()
{
    sink = one / zero;
}
inline void overflow()
{
    sink = largest * largest;
}

// Nine pushes overflow the eight x87 registers.
inline void x87StackOverflow()
{
    asm volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfwait" ::
                     : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

} // namespace faults
