#include "platform/input/interrupts.h"

#include "platform/input/input_source.h"

namespace {

dos::InterruptHandler timerVector = dos::biosTimerTick;
bool interruptFlag = true;
bool inTickHandler = false;
int64_t lastTickIndex = 0;
long tickCount = 0;

} // namespace

namespace dos {

void biosTimerTick() {}

InterruptHandler getTimerVector()
{
    return timerVector;
}

void setTimerVector(InterruptHandler handler)
{
    timerVector = handler ? handler : biosTimerTick;
}

void cli()
{
    interruptFlag = false;
}

void sti()
{
    interruptFlag = true;
    host::safePoint();
}

bool interruptsEnabled()
{
    return interruptFlag;
}

void idle()
{
    host::inputSource().idle();
    host::safePoint();
}

} // namespace dos

namespace host {

void safePoint()
{
    if (!interruptFlag || inTickHandler)
        return;
    int64_t now = tickIndexAt(inputSource().clock().nowMicroseconds());
    if (now < lastTickIndex)
        lastTickIndex = now; // a new source brought a new clock
    if (now <= lastTickIndex)
        return;
    lastTickIndex = now;
    ++tickCount;
    // The handler runs as an interrupt handler does: interrupts off, and the
    // interrupted code's flag back afterwards.
    inTickHandler = true;
    interruptFlag = false;
    timerVector();
    interruptFlag = true;
    inTickHandler = false;
}

long deliveredTicks()
{
    return tickCount;
}

void resetInterrupts()
{
    timerVector = dos::biosTimerTick;
    interruptFlag = true;
    inTickHandler = false;
    lastTickIndex = tickIndexAt(inputSource().clock().nowMicroseconds());
    tickCount = 0;
}

} // namespace host
