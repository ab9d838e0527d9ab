#include "platform/core/fpu_traps.h"

#include <csetjmp>
#include <csignal>
#include <ucontext.h>

namespace fpu {
namespace {

constexpr int TRAPPED = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// x87 status word: invalid operation and stack fault.
constexpr uint16_t X87_INVALID = 0x0001;
constexpr uint16_t X87_STACK_FAULT = 0x0040;

ArithmeticHandler installedHandler = nullptr;

// Where a fault inside runGuarded lands on this thread; null outside it.
thread_local sigjmp_buf* guardedLanding = nullptr;

uint16_t x87StatusOf(void* context)
{
    auto* uc = static_cast<ucontext_t*>(context);
    if (!uc || !uc->uc_mcontext.fpregs)
        return 0;
    return uc->uc_mcontext.fpregs->swd;
}

void onFloatingPointSignal(int signal, siginfo_t* info, void* context)
{
    // Guarded work gives up instead of ending the program.
    if (guardedLanding != nullptr)
        siglongjmp(*guardedLanding, 1);
    int16_t code = arithmeticCode(info ? info->si_code : 0, x87StatusOf(context));
    if (installedHandler)
        installedHandler(static_cast<int16_t>(signal), code);
    // The handler did not end the process: returning would run the faulting
    // instruction again, so the default action ends it instead.
    std::signal(SIGFPE, SIG_DFL);
}

} // namespace

void enableTraps()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(TRAPPED);
}

bool trapsEnabled()
{
    return (fegetexcept() & TRAPPED) == TRAPPED;
}

ThreadFpuState ThreadFpuState::current()
{
    ThreadFpuState state;
    std::fegetenv(&state.environment);
    return state;
}

void ThreadFpuState::adopt() const
{
    std::fesetenv(&environment);
}

void installArithmeticHandler(ArithmeticHandler handler)
{
    installedHandler = handler;
    struct sigaction action = {};
    action.sa_sigaction = onFloatingPointSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
}

bool runGuarded(void (*work)(void* context), void* context)
{
    fenv_t environment;
    std::fegetenv(&environment);
    sigjmp_buf landing;
    if (sigsetjmp(landing, 1) != 0) {
        guardedLanding = nullptr;
        // The signal handler ran with the unit reset; the traps come back.
        std::fesetenv(&environment);
        return false;
    }
    guardedLanding = &landing;
    work(context);
    guardedLanding = nullptr;
    return true;
}

bool inGuardedWork()
{
    return guardedLanding != nullptr;
}

void leaveGuardedWork()
{
    siglongjmp(*guardedLanding, 1);
}

int16_t arithmeticCode(int signalCode, uint16_t x87Status)
{
    switch (signalCode) {
    case FPE_INTDIV:
        return CODE_INTEGER_DIVIDE;
    case FPE_FLTINV:
        if ((x87Status & (X87_INVALID | X87_STACK_FAULT)) == (X87_INVALID | X87_STACK_FAULT))
            return CODE_STACK_FAULT;
        return CODE_INVALID;
    case FPE_FLTDIV:
        return CODE_DIVIDE_BY_ZERO;
    case FPE_FLTOVF:
        return CODE_OVERFLOW;
    default:
        return CODE_OTHER;
    }
}

} // namespace fpu
