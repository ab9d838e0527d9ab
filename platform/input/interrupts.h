#pragma once
// The processor's interrupt flag and the user timer tick (vector 1Ch) of the
// virtual PC. There is one thread: the installed tick handler is called
// synchronously at safe points (the key and mouse calls, STI and idle), about
// 18.2 times a second, never while interrupts are disabled and never inside
// itself. A handler chains to the one it replaced by calling it.

namespace dos {

using InterruptHandler = void (*)();

// DOS get and set interrupt vector (INT 21h functions 35h and 25h) for 1Ch.
// The vector starts at the BIOS's own handler, which does nothing.
InterruptHandler getTimerVector();
void setTimerVector(InterruptHandler handler);
void biosTimerTick();

// CLI and STI. They do not nest: STI enables whatever CLI disabled, and is a
// safe point at which a tick that fell due meanwhile is delivered.
void cli();
void sti();
bool interruptsEnabled();

// Waits for the next host event or timer tick. Busy loops that wait for the
// user call it between their tests; the window library's poll never does.
void idle();

} // namespace dos

namespace host {

// Delivers the tick that is due, if any, unless interrupts are disabled or a
// tick handler is running. Ticks that fell due meanwhile collapse into one,
// as a latched timer interrupt does.
void safePoint();

// Number of ticks delivered to the vector so far.
long deliveredTicks();

// Back to the power-on state: BIOS vector, interrupts on, no tick pending.
// For tests.
void resetInterrupts();

} // namespace host
