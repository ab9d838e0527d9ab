/*
 * Checks that arithmetic faults reach an installed handler as a signal and a code, that traps can
 * be masked for a scope, and that guarded work ends on a fault without ending the program. Real
 * faults end the process, so those tests run in a child and the parent compares the text it wrote,
 * or the signal that ended it. Each child installs its handler before enabling the traps, so that
 * a fault finds the handler in place. The mapping from signal code to arithmetic code is tested by
 * direct calls, with no fault raised.
 */
#include "platform/core/checked_math.h"
#include "platform/core/fpu_traps.h"

#include "tests/support/child_process.h"
#include "tests/support/faults.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Writes the signal and code it receives and ends the child.
void reportAndExit(int16_t signal, int16_t code)
{
    // The child has to end here: a handler that returns leaves the signal's default action to kill
    // it, and the parent would see no normal exit.
    writeOutput(std::to_string(signal) + " " + std::to_string(code));
    ::_exit(0);
}

} // namespace

TEST(FpuTraps, EachFaultReachesTheHandlerWithItsCode)
{
    struct Case {
        const char* what;
        void (*fault)();
        int16_t code;
    } cases[] = {
        {"integer division by zero", faults::integerDivideByZero, fpu::CODE_INTEGER_DIVIDE},
        {"invalid operation", faults::invalidOperation, fpu::CODE_INVALID},
        {"division by zero", faults::divideByZero, fpu::CODE_DIVIDE_BY_ZERO},
        {"overflow", faults::overflow, fpu::CODE_OVERFLOW},
        {"x87 stack fault", faults::x87StackOverflow, fpu::CODE_STACK_FAULT},
    };
    for (const Case& c : cases) {
        // A fresh child for each case, since the first fault ends it.
        ChildResult child = runInChild([&] {
            fpu::installArithmeticHandler(reportAndExit);
            fpu::enableTraps();
            c.fault();
            // Reached only if the fault raised no signal; the text then fails the comparison.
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
        // The first division underflows and the second is inexact. Neither may trap, or the
        // handler's signal and code would stand in place of "went on".
        faults::sink = faults::smallest / 1e10;
        faults::sink = faults::one / 3.0;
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
        // Volatile keeps the division inside the masked scope, where it has to happen at run time.
        volatile double quotient;
        {
            // The masking lasts until the closing brace, so the checks after the block see the
            // restored state.
            fpu::TrapsMasked quiet;
            // 1e999 is beyond a double, so strtod overflows to infinity, which would trap without
            // the mask.
            parsed = std::strtod("1e999", nullptr);
            quotient = faults::one / faults::zero;
        }
        // The scope must also drop the sticky flags: on the x87, a flag still set when its trap is
        // unmasked faults at a later floating-point instruction.
        bool flagsLeft = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW) != 0;
        writeOutput(std::string(std::isinf(parsed) && std::isinf(quotient) ? "inf " : "finite ") +
                    (flagsLeft ? "flags " : "clean ") + (fpu::trapsEnabled() ? "on" : "off"));
        faults::divideByZero(); // traps again
    });
    EXPECT_EQ(child.output, "inf clean on" + std::to_string(SIGFPE) + " " +
                                std::to_string(fpu::CODE_DIVIDE_BY_ZERO));
}

// Going back to the faulting division would only fault again, so after the empty handler returns
// the child must die of SIGFPE and not exit.
TEST(FpuTraps, AHandlerThatReturnsLeavesTheDefaultAction)
{
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler([](int16_t, int16_t) {});
        fpu::enableTraps();
        faults::divideByZero();
    });
    EXPECT_FALSE(child.exited);
    EXPECT_EQ(child.signal, SIGFPE);
}

TEST(FpuTraps, SubCodesFollowTheSignalCode)
{
    struct Case {
        int siCode;
        // Matters only for FPE_FLTINV. 0x0041 has the invalid bit (0x01) and the stack-fault bit
        // (0x40) and means a stack fault; 0x0040 alone stays an invalid operation.
        uint16_t x87Status;
        int16_t code;
    } cases[] = {
        {FPE_INTDIV, 0, fpu::CODE_INTEGER_DIVIDE},
        {FPE_FLTINV, 0, fpu::CODE_INVALID},
        {FPE_FLTINV, 0x0041, fpu::CODE_STACK_FAULT},
        {FPE_FLTINV, 0x0040, fpu::CODE_INVALID},
        {FPE_FLTDIV, 0, fpu::CODE_DIVIDE_BY_ZERO},
        {FPE_FLTOVF, 0, fpu::CODE_OVERFLOW},
        {FPE_FLTUND, 0, fpu::CODE_OTHER},
        {FPE_INTOVF, 0, fpu::CODE_OTHER},
        {SI_USER, 0, fpu::CODE_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fpu::arithmeticCode(c.siCode, c.x87Status), c.code)
            << "si_code " << c.siCode << " status " << c.x87Status;
}

// Work run guarded, as on a render's worker thread: a fault ends the work,
// not the program, and the traps are on again after it; a maths-library
// report inside the work ends it the same way, and outside it reaches the
// handler as always.
TEST(FpuTraps, AFaultInGuardedWorkEndsTheWorkOnly)
{
    ChildResult child = runInChild([] {
        fpu::installArithmeticHandler(reportAndExit);
        runtime::setMathErrorHandler([](runtime::MathException&) {
            writeOutput("handler ");
            return 1;
        });
        fpu::enableTraps();
        // Static, so that the captureless lambdas can reach it and still convert to plain function
        // pointers; volatile, so that the store before the fault is kept. 1 means the work began,
        // 2 that it got past the fault.
        static volatile int reached = 0;
        const struct {
            const char* what;
            void (*work)(void*);
        } works[] = {
            {"divide",
             [](void*) {
                 reached = 1;
                 faults::divideByZero();
                 reached = 2;
             }},
            {"invalid",
             [](void*) {
                 reached = 1;
                 faults::invalidOperation();
                 reached = 2;
             }},
            {"domain",
             [](void*) {
                 reached = 1;
                 // A maths-library report, not a trap. Inside guarded work it ends the work
                 // without calling the handler, so "handler" is missing from this part of the
                 // expected text.
                 faults::sink = runtime::checkedSqrt(-1.0);
                 reached = 2;
             }},
            {"none",
             [](void*) {
                 reached = 1;
                 faults::sink = runtime::checkedSqrt(4.0);
                 reached = 2;
             }},
        };
        for (const auto& w : works) {
            reached = 0;
            // False when a fault or report cut the work short, true when it returned by itself.
            const bool done = fpu::runGuarded(w.work, nullptr);
            writeOutput(std::string(w.what) + (done ? " done " : " ended ") +
                        std::to_string(reached) + (fpu::trapsEnabled() ? " on; " : " off; "));
            // A guard left standing would swallow the report made after the loop.
            if (fpu::inGuardedWork())
                writeOutput("still guarded; ");
        }
        // Outside, a report reaches the handler and a fault the program's end
        faults::sink = runtime::checkedSqrt(-1.0);
        // Goes to reportAndExit, which ends the child before the next line.
        faults::divideByZero();
        writeOutput("no trap");
    });
    EXPECT_EQ(child.output, "divide ended 1 on; invalid ended 1 on; domain ended 1 on; "
                            "none done 2 on; handler 8 131");
}
