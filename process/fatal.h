#pragma once
// Program-wide error state of LUMO that the lower layers report through: the
// last error text, the fatal exit, and the handlers that turn arithmetic
// faults, maths-library errors and exhausted memory into an orderly end of
// the process with a message.

#include <cstdint>

#include "platform/core/checked_math.h"

// The last error text, or null. Points at a literal or at a buffer that lives
// for the rest of the run; never freed.
extern const char* errorMessage;

// Records `message` and ends the process with status -1 (exit code 255).
[[noreturn]] void exitWithError(const char* message);

// Handler of the floating-point signal: records the text of `code` and ends
// the process with status 1.
[[noreturn]] void onArithmeticSignal(int16_t signal, int16_t code);

// The maths library's error hook: returns 1 to go on, or ends the process
// with status 2.
int handleMathError(runtime::MathException& record);

// Called when an allocation fails; ends the process with status -1.
[[noreturn]] void onOutOfMemory();

// The last exit handler: prints "ERROR: " and the recorded message, if any.
void reportExitError();

// Installs the three handlers for the rest of the run: the SIGFPE handler with
// invalid, divide-by-zero and overflow traps on, the maths hook, and the
// new-handler.
void installFatalHandlers();
