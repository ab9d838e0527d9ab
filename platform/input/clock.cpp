/*
 * Subtracts the steady-clock reading saved at construction from a fresh one, so setting the wall
 * clock cannot make time jump.
 */
#include "platform/input/clock.h"

#include <chrono>

namespace host {
namespace {

int64_t hostMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

RealClock::RealClock() : originMicroseconds(hostMicroseconds()) {}

int64_t RealClock::nowMicroseconds() const
{
    return hostMicroseconds() - originMicroseconds;
}

} // namespace host
