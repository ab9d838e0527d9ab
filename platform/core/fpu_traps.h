#pragma once
// The floating-point unit as the system expects it: invalid-operation,
// division-by-zero and overflow exceptions trap, and the floating-point
// signal reaches one handler with the run-time library's sub-code of the
// fault. Library code that raises exceptions on purpose (number parsing, the
// host's media library) runs inside a TrapsMasked scope.

#include <cfenv>
#include <cstdint>

namespace fpu {

// Sub-codes handed to the arithmetic handler.
constexpr int16_t CODE_INTEGER_DIVIDE = 127;
constexpr int16_t CODE_INVALID = 129;
constexpr int16_t CODE_DIVIDE_BY_ZERO = 131;
constexpr int16_t CODE_OVERFLOW = 132;
constexpr int16_t CODE_STACK_FAULT = 135;
constexpr int16_t CODE_OTHER = 0; // any fault the table above does not name

// Called with the signal number and the sub-code; it must end the process.
using ArithmeticHandler = void (*)(int16_t signal, int16_t code);

// Unmasks the invalid-operation, division-by-zero and overflow exceptions.
void enableTraps();
bool trapsEnabled();

// The floating-point state of a thread: its traps, rounding and flags. A
// thread the program starts takes the state of the thread that started it,
// so that it traps as that thread does.
class ThreadFpuState {
public:
    // The calling thread's state.
    static ThreadFpuState current();
    // Gives the calling thread this state.
    void adopt() const;

private:
    std::fenv_t environment;
};

// Installs `handler` for the floating-point signal for the rest of the run.
void installArithmeticHandler(ArithmeticHandler handler);

// The sub-code of a floating-point signal from its si_code and the x87 status
// word at the time of the fault (a stack fault is an invalid operation with
// the stack-fault bit set).
int16_t arithmeticCode(int signalCode, uint16_t x87Status);

// Work on a thread other than the program's own, which must never end the
// program itself: a floating-point signal inside `work`, or a maths-library
// error it reports (runtime::checked), ends `work` at once instead, and
// runGuarded returns false. The caller then has the program's own thread do
// that work again, so that the fault ends the program there, in its own order
// and with its own message. The floating-point environment of the thread is
// the same after the fault as before.
bool runGuarded(void (*work)(void* context), void* context);
// True while the calling thread is inside runGuarded.
bool inGuardedWork();
// Leaves the work of runGuarded at once, as a fault does.
[[noreturn]] void leaveGuardedWork();

// Masks every exception for the lifetime of the object; on the way out the
// previous environment comes back and the flags raised inside are dropped.
// Meant for library calls: the compiler may move arithmetic written inline
// out of the scope unless its result is stored through a volatile inside.
class TrapsMasked {
public:
    TrapsMasked() { std::feholdexcept(&saved); }
    ~TrapsMasked() { std::fesetenv(&saved); }
    TrapsMasked(const TrapsMasked&) = delete;
    TrapsMasked& operator=(const TrapsMasked&) = delete;

private:
    std::fenv_t saved;
};

} // namespace fpu
