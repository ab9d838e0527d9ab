/*
 * Checks how the program ends after a fatal fault: its exit status, its message and the order of
 * its last output. Since such a fault ends the process, nearly all the tests run a probe program
 * as a child, with the scenario's name as its argument, and look at what it left behind. Tables of
 * cases go through one shared check of status and last line, and some tests compare the whole
 * output as well. The last test calls the math error handler directly, which works only for the
 * kinds it returns from.
 */
#include "process/fatal.h"

#include "tests/support/child_process.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

ChildResult runProbe(const std::string& scenario)
{
    return runProgram(FATAL_PROBE_PATH, {scenario});
}

// One probe run: the name must match an entry in the probe's table, and lastLine is compared
// whole, not as a part.
struct Case {
    const char* scenario;
    int status;
    const char* lastLine;
};

// Uses EXPECT rather than ASSERT, so one failing case does not hide the others, and prints the
// child's whole output with each failure.
void expectOutcome(const Case& c)
{
    ChildResult r = runProbe(c.scenario);
    EXPECT_EQ(r.exitCode, c.status) << c.scenario << "\n" << r.output;
    EXPECT_EQ(r.lastLine(), c.lastLine) << c.scenario << "\n" << r.output;
}

} // namespace

TEST(FatalExit, ArithmeticSignalsEndWithTheirMessageAndStatusOne)
{
    const Case cases[] = {
        {"integer-divide", 1, "ERROR: Integer division by zero."},
        {"invalid", 1, "ERROR: Invalid floating-point operation."},
        {"divide", 1, "ERROR: Floating-point division by zero."},
        {"overflow", 1, "ERROR: Floating-point overflow."},
        {"stack-fault", 1, "ERROR: Floating-point stack fault."},
        // A fault without a text of its own keeps what was recorded before.
        {"other-signal", 1, "ERROR: Earlier failure."},
    };
    for (const Case& c : cases)
        expectOutcome(c);
}

TEST(FatalExit, MathLibraryErrorsEndWithStatusTwo)
{
    const Case cases[] = {
        {"sqrt-domain", 2, "ERROR: Floating-point domain error."},
        {"acos-domain", 2, "ERROR: Floating-point domain error."},
        {"pow-singularity", 2, "ERROR: Floating-point singularity error."},
        {"pow-overflow", 2, "ERROR: Floating-point overflow error."},
        {"math-stack-fault", 2, "ERROR: Floating-point stack fault."},
        // No message: only the exit handlers' own output.
        {"math-partial-loss", 2, "[text mode 3]"},
    };
    for (const Case& c : cases)
        expectOutcome(c);
}

// The handler returns for these kinds, so the probe reaches its normal end: status 0, with the
// exit handler's line last.
TEST(FatalExit, UnderflowAndTotalLossGoOn)
{
    const Case cases[] = {
        {"pow-underflow", 0, "[text mode 3]"},
        {"math-underflow", 0, "[text mode 3]"},
        {"math-total-loss", 0, "[text mode 3]"},
        {"sin-total-loss", 0, "[text mode 3]"},
    };
    for (const Case& c : cases)
        expectOutcome(c);
    EXPECT_EQ(runProbe("pow-underflow").output, "result 0\n[text mode 3]\n");
    // The probe's record starts with result 1. Underflow replaces it with 0, while total loss
    // below leaves it at 1.
    EXPECT_EQ(runProbe("math-underflow").output, "went on with 0\n[text mode 3]\n");
    EXPECT_EQ(runProbe("math-total-loss").output, "went on with 1\n[text mode 3]\n");
    char computed[64];
    // The expected value is computed here because it depends on the math library. Seventeen digits
    // identify a double exactly, so equal text means an equal result.
    std::snprintf(computed, sizeof computed, "result %.17g\n", std::sin(1e300));
    EXPECT_EQ(runProbe("sin-total-loss").output, std::string(computed) + "[text mode 3]\n");
}

TEST(FatalExit, ExitWithErrorPrintsTheMessageLast)
{
    ChildResult r = runProbe("exit-with-error");
    EXPECT_EQ(r.exitCode, 255);
    // The message comes after the text mode line because exit handlers run in reverse order of
    // registration and the report is registered first.
    EXPECT_EQ(r.output, "before the error\n[text mode 3]\n"
                        "ERROR: Not enough Expanded memory to allocate noise array\n");
}

TEST(FatalExit, NothingRecordedPrintsNothing)
{
    ChildResult r = runProbe("nothing");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "[text mode 3]\n");
}

TEST(FatalExit, TheNewHandlerEndsWithTheOutOfMemoryMessage)
{
    expectOutcome(
        {"new-handler", 255, "ERROR: Out of memory or memory fragmented, new failed to allocate."});
}

TEST(FatalExit, AFailedAllocationEndsWithTheOutOfMemoryMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's operator new reports a failed allocation itself "
                    "and never calls the new-handler";
#endif
    expectOutcome(
        {"new-fails", 255, "ERROR: Out of memory or memory fragmented, new failed to allocate."});
}

TEST(FatalExit, HandlerGoesOnForUnderflowAndTotalLoss)
{
    // Cleared first, so that the check at the end shows that neither call recorded a message.
    errorMessage = nullptr;
    // The last field is the result the failed function would return. Here it is a tiny nonzero
    // number, so the 0 below must come from the handler.
    runtime::MathException underflow{runtime::MathErrorKind::Underflow, "pow", 10.0, -400.0,
                                     1e-310};
    EXPECT_EQ(handleMathError(underflow), 1);
    EXPECT_EQ(underflow.result, 0.0);
    runtime::MathException loss{runtime::MathErrorKind::TotalLoss, "sin", 1e300, 0.0, 0.25};
    EXPECT_EQ(handleMathError(loss), 1);
    EXPECT_EQ(loss.result, 0.25);
    EXPECT_EQ(errorMessage, nullptr);
}
