/*
 * Ends the process with a text and an exit status when a failure cannot be continued from. The
 * handlers leave their text in the shared errorMessage and call std::exit rather than print;
 * reportExitError prints it later, when run as an exit handler. Only underflow and total loss of
 * significance let the program go on.
 */
#include "process/fatal.h"

#include "platform/core/fpu_traps.h"

#include <cstdio>
#include <cstdlib>
#include <new>

const char* errorMessage = nullptr;

namespace {

// Exit statuses of LUMO.
constexpr int STATUS_ARITHMETIC_SIGNAL = 1;
constexpr int STATUS_MATH_ERROR = 2;
constexpr int STATUS_FATAL = -1; // exit code 255

constexpr const char* OUT_OF_MEMORY_TEXT =
    "Out of memory or memory fragmented, new failed to allocate.";

} // namespace

void exitWithError(const char* message)
{
    errorMessage = message;
    std::exit(STATUS_FATAL);
}

void onArithmeticSignal(int16_t /*signal*/, int16_t code)
{
    switch (code) {
    case fpu::CODE_INTEGER_DIVIDE:
        errorMessage = "Integer division by zero.";
        break;
    case fpu::CODE_INVALID:
        errorMessage = "Invalid floating-point operation.";
        break;
    case fpu::CODE_DIVIDE_BY_ZERO:
        errorMessage = "Floating-point division by zero.";
        break;
    case fpu::CODE_OVERFLOW:
        errorMessage = "Floating-point overflow.";
        break;
    case fpu::CODE_STACK_FAULT:
        errorMessage = "Floating-point stack fault.";
        break;
    default:
        // An unnamed fault keeps whatever was recorded before.
        break;
    }
    std::exit(STATUS_ARITHMETIC_SIGNAL);
}

int handleMathError(runtime::MathException& record)
{
    using runtime::MathErrorKind;
    switch (record.kind) {
    case MathErrorKind::Domain:
        errorMessage = "Floating-point domain error.";
        break;
    case MathErrorKind::Singularity:
        errorMessage = "Floating-point singularity error.";
        break;
    case MathErrorKind::Overflow:
        errorMessage = "Floating-point overflow error.";
        break;
    case MathErrorKind::Underflow:
        record.result = 0.0;
        return 1;
    case MathErrorKind::TotalLoss:
        // record.result stays as it was handed in, unlike in the underflow case.
        return 1;
    case MathErrorKind::StackFault:
        errorMessage = "Floating-point stack fault.";
        break;
    default:
        // Partial loss of significance and anything else: no message.
        break;
    }
    // Kinds without a text of their own also end here, leaving any earlier message in place.
    std::exit(STATUS_MATH_ERROR);
}

void onOutOfMemory()
{
    // Recording a literal needs no allocation, which matters while memory is exhausted.
    errorMessage = OUT_OF_MEMORY_TEXT;
    // operator new tries again whenever its handler returns, so this one must not return.
    std::exit(STATUS_FATAL);
}

void reportExitError()
{
    if (!errorMessage)
        return;
    std::fputs("ERROR: ", stdout);
    std::fputs(errorMessage, stdout);
    std::fputs("\n", stdout);
}

void installFatalHandlers()
{
    fpu::installArithmeticHandler(onArithmeticSignal);
    // The handler is in place before the traps are enabled, so the first trapped fault already
    // finds it.
    fpu::enableTraps();
    runtime::setMathErrorHandler(handleMathError);
    std::set_new_handler(onOutOfMemory);
}
