#include "platform/core/fpu_traps.h"

#include "child_process.h"

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Writes the signal and code it receives and ends the child.
void reportAndExit(int16_t signal, int16_t code)
{
    writeOutput(std::to_string(signal) + " " + std::to_string(code));
    ::_exit(0);
}

volatile double zero = 0.0;
volatile double one = 1.0;
volatile double largest = DBL_MAX;
volatile double smallest = DBL_MIN;
volatile double sink;

// An integer division by zero that no compiler or sanitizer can fold away.
void integerDivideByZero()
{
    int value = 1;
    int divisor = 0;
    asm volatile("cltd\n\tidivl %1" : "+a"(value) : "r"(divisor) : "edx", "cc");
}

// Nine pushes overflow the eight x87 registers.
void x87StackOverflow()
{
    asm volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfwait" ::
                     : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

} // namespace

TEST(FpuTraps, EachFaultReachesTheHandlerWithItsCode)
{
    struct Case {
        const char* what;
        void (*fault)();
        int16_t code;
    } cases[] = {
        {"integer division by zero", integerDivideByZero, fpu::CODE_INTEGER_DIVIDE},
        {"invalid operation", [] { sink = zero / zero; }, fpu::CODE_INVALID},
        {"division by zero", [] { sink = one / zero; }, fpu::CODE_DIVIDE_BY_ZERO},
        {"overflow", [] { sink = largest * largest; }, fpu::CODE_OVERFLOW},
        {"x87 stack fault", x87StackOverflow, fpu::CODE_STACK_FAULT},
    };
    for (const Case& c : cases) {
        ChildResult child = runInChild([&] {
            fpu::installArithmeticHandler(reportAndExit);
            fpu::enableTraps();
            c.fault();
            writeOutput("no trap");
        });
        EXPECT_TRUE(child.exited) << c.what;
        EXPECT_EQ(child.output, std::to_string(SIGFPE) + " " + std::to_string(c.code)) << c.what;
    }
}

TEST(FpuTraps, UnderflowAndInexactResultsGoOn)
{
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler(reportAndExit);
        fpu::enableTraps();
        sink = smallest / 1e10;
        sink = one / 3.0;
        writeOutput(fpu::trapsEnabled() ? "went on" : "traps off");
    });
    EXPECT_EQ(child.output, "went on");
}

TEST(FpuTraps, MaskedScopeRaisesNothingAndRestoresTheTraps)
{
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler(reportAndExit);
        fpu::enableTraps();
        double parsed;
        volatile double quotient;
        {
            fpu::TrapsMasked quiet;
            parsed = std::strtod("1e999", nullptr);
            quotient = one / zero;
        }
        bool flagsLeft = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW) != 0;
        writeOutput(std::string(std::isinf(parsed) && std::isinf(quotient) ? "inf " : "finite ") +
                    (flagsLeft ? "flags " : "clean ") + (fpu::trapsEnabled() ? "on" : "off"));
        sink = one / zero; // traps again
    });
    EXPECT_EQ(child.output, "inf clean on" + std::to_string(SIGFPE) + " " +
                                std::to_string(fpu::CODE_DIVIDE_BY_ZERO));
}

TEST(FpuTraps, AHandlerThatReturnsLeavesTheDefaultAction)
{
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler([](int16_t, int16_t) {});
        fpu::enableTraps();
        sink = one / zero;
    });
    EXPECT_FALSE(child.exited);
    EXPECT_EQ(child.signal, SIGFPE);
}

TEST(FpuTraps, SubCodesFollowTheSignalCode)
{
    struct Case {
        int siCode;
        uint16_t x87Status;
        int16_t code;
    } cases[] = {
        {FPE_INTDIV, 0, fpu::CODE_INTEGER_DIVIDE}, {FPE_FLTINV, 0, fpu::CODE_INVALID},
        {FPE_FLTINV, 0x0041, fpu::CODE_STACK_FAULT}, {FPE_FLTINV, 0x0040, fpu::CODE_INVALID},
        {FPE_FLTDIV, 0, fpu::CODE_DIVIDE_BY_ZERO},   {FPE_FLTOVF, 0, fpu::CODE_OVERFLOW},
        {FPE_FLTUND, 0, fpu::CODE_OTHER},            {FPE_INTOVF, 0, fpu::CODE_OTHER},
        {SI_USER, 0, fpu::CODE_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fpu::arithmeticCode(c.siCode, c.x87Status), c.code)
            << "si_code " << c.siCode << " status " << c.x87Status;
}
