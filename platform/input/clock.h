#pragma once
// Time of the virtual PC. Interactive runs follow the host's monotonic clock;
// scripted runs and tests use a virtual clock that only moves when told to,
// so that a run is the same every time and no test ever sleeps.

#include <cstdint>

namespace host {

// The timer chip divides 1 193 182 Hz by 65 536: about 18.2 ticks a second.
constexpr int64_t TIMER_INPUT_HZ = 1193182;
constexpr int64_t TIMER_DIVISOR = 65536;

// Number of whole ticks that have passed at `microseconds`.
constexpr int64_t tickIndexAt(int64_t microseconds)
{
    return microseconds * TIMER_INPUT_HZ / (TIMER_DIVISOR * 1000000);
}

// The first microsecond at which tick `tick` has passed.
constexpr int64_t tickStartMicroseconds(int64_t tick)
{
    return (tick * TIMER_DIVISOR * 1000000 + TIMER_INPUT_HZ - 1) / TIMER_INPUT_HZ;
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMicroseconds() const = 0;
};

// The host's monotonic clock, counted from the clock's creation.
class RealClock final : public Clock {
public:
    RealClock();
    int64_t nowMicroseconds() const override;

private:
    int64_t originMicroseconds;
};

class VirtualClock final : public Clock {
public:
    int64_t nowMicroseconds() const override { return now; }
    void advanceMicroseconds(int64_t microseconds) { now += microseconds; }
    // Moves to the moment the next tick falls due.
    void advanceToNextTick() { now = tickStartMicroseconds(tickIndexAt(now) + 1); }

private:
    int64_t now = 0;
};

} // namespace host
