#include "platform/input/keyboard.h"

#include <deque>

#include "platform/input/input_source.h"
#include "platform/input/interrupts.h"

namespace {

std::deque<uint8_t> buffer;
uint8_t shiftBits = 0;

} // namespace

namespace dos {

int16_t keyAvailable()
{
    host::inputSource().pump();
    host::safePoint();
    return buffer.empty() ? 0 : 1;
}

int16_t readKey()
{
    // A key already waiting is taken without looking at the host, so that the
    // shift state read right after it is still the one it was typed with.
    while (buffer.empty()) {
        host::inputSource().pump();
        host::safePoint();
        if (!buffer.empty())
            break;
        idle();
    }
    uint8_t byte = buffer.front();
    buffer.pop_front();
    return byte;
}

uint8_t biosShiftState()
{
    return shiftBits;
}

} // namespace dos

namespace host {

bool pushKey(uint8_t ascii, uint8_t scan)
{
    std::size_t bytes = ascii == 0 ? 2 : 1;
    if (buffer.size() + bytes > KEY_BUFFER_BYTES)
        return false;
    buffer.push_back(ascii);
    if (ascii == 0)
        buffer.push_back(scan);
    return true;
}

void setShiftState(uint8_t state)
{
    shiftBits = state;
}

std::size_t queuedKeyBytes()
{
    return buffer.size();
}

void resetKeyboard()
{
    buffer.clear();
    shiftBits = 0;
}

} // namespace host
