// Starts up the way LUMO does (the error report registered first, a stand-in
// for the text-mode restore after it, then the fatal handlers) and meets the
// fault named by its argument.

#include "process/fatal.h"
#include "tests/support/faults.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Volatile keeps the compiler from knowing the size and rejecting or removing the allocation. 2^62
// still fits the largest array size, so the request reaches operator new and fails there.
volatile size_t hugeSize = static_cast<size_t>(1) << 62;

void restoreTextModeStandIn()
{
    std::fputs("[text mode 3]\n", stdout);
}

// The line is printed only if the handler returns. The result starts at 1, so a change to 0 can be
// seen.
void mathError(runtime::MathErrorKind kind)
{
    runtime::MathException record{kind, "probe", 0.0, 0.0, 1.0};
    handleMathError(record);
    std::printf("went on with %g\n", record.result);
}

// A plain function pointer, so the lambdas in the table cannot capture anything.
struct Scenario {
    const char* name;
    void (*run)();
};

const Scenario scenarios[] = {
    {"nothing", [] {}},
    {"integer-divide", faults::integerDivideByZero},
    {"invalid", faults::invalidOperation},
    {"divide", faults::divideByZero},
    {"overflow", faults::overflow},
    {"stack-fault", faults::x87StackOverflow},
    {"other-signal",
     [] {
         // Recorded before the signal, so the test can see that a signal without its own text
         // leaves it in place.
         errorMessage = "Earlier failure.";
         std::raise(SIGFPE);
     }},
    {"sqrt-domain", [] { faults::sink = runtime::checkedSqrt(-1.0); }},
    {"acos-domain", [] { faults::sink = runtime::checkedAcos(2.0); }},
    {"pow-singularity", [] { faults::sink = runtime::checkedPow(0.0, -2.0); }},
    {"pow-overflow", [] { faults::sink = runtime::checkedPow(10.0, 400.0); }},
    {"pow-underflow", [] { std::printf("result %g\n", runtime::checkedPow(10.0, -400.0)); }},
    {"sin-total-loss", [] { std::printf("result %.17g\n", runtime::checkedSin(1e300)); }},
    {"math-stack-fault", [] { mathError(runtime::MathErrorKind::StackFault); }},
    {"math-partial-loss", [] { mathError(runtime::MathErrorKind::PartialLoss); }},
    {"math-underflow", [] { mathError(runtime::MathErrorKind::Underflow); }},
    {"math-total-loss", [] { mathError(runtime::MathErrorKind::TotalLoss); }},
    {"exit-with-error",
     [] {
         std::puts("before the error");
         exitWithError("Not enough Expanded memory to allocate noise array");
     }},
    {"new-fails",
     [] {
         // Should the allocation succeed, the probe prints and ends with status 0, which the test
         // sees as a failure.
         char* block = new char[hugeSize];
         std::printf("allocated %p\n", static_cast<void*>(block));
     }},
    {"new-handler", [] { std::get_new_handler()(); }},
};

} // namespace

int main(int argc, char** argv)
{
    // Must be registered before the text mode handler: exit handlers run last in, first out, so
    // this one prints after the screen is restored.
    std::atexit(reportExitError);
    if (argc != 2)
        return 3;
    std::atexit(restoreTextModeStandIn);
    // Has to come before any scenario runs; the new-handler scenario calls whatever handler is
    // installed at that point.
    installFatalHandlers();
    for (const Scenario& s : scenarios) {
        if (std::strcmp(argv[1], s.name) == 0) {
            s.run();
            // Reached only when the fault was survived. Status 3 below marks a wrong call, apart
            // from the 0, 1, 2 and 255 the tests expect.
            return 0;
        }
    }
    std::fputs("unknown scenario\n", stderr);
    return 3;
}
