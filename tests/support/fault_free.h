#pragma once
// Runs a piece of scene code in a child process with the floating-point traps
// and the maths-error handler of LUMO installed, so that a division by zero,
// an invalid operation or a maths-library domain error ends the child the way
// it would end the program.

#include <gtest/gtest.h>

#include "process/fatal.h"
#include "tests/support/child_process.h"

template <typename Body>::testing::AssertionResult runsWithoutFault(Body body)
{
    ChildResult child = runInChild([&] {
        installFatalHandlers();
        body();
        ::_exit(0);
    });
    if (child.exited && child.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the child ended with status " << child.exitCode << ", signal " << child.signal;
}
