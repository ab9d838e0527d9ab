#pragma once
// The keyboard of the virtual PC: the BIOS type-ahead buffer of DOS key bytes
// and the BIOS shift state. An extended key (arrows, function keys, Alt
// combinations) is the byte 0 followed by its scan code; the two are queued
// together or not at all. Ctrl+C is the byte 3 like any other key: nothing
// here raises a break.

#include <cstddef>
#include <cstdint>

namespace dos {

// Console key-available test: non-zero when a key byte is waiting. Takes the
// host events that are waiting first, but never waits.
int16_t keyAvailable();

// Console read-key without echo: the next key byte, waiting (idle) while the
// buffer is empty.
int16_t readKey();

// The BIOS keyboard shift state byte (0040:0017h).
uint8_t biosShiftState();

} // namespace dos

namespace host {

// Bits of the BIOS shift state.
constexpr uint8_t SHIFT_RIGHT = 0x01;
constexpr uint8_t SHIFT_LEFT = 0x02;
constexpr uint8_t SHIFT_CTRL = 0x04;
constexpr uint8_t SHIFT_ALT = 0x08;

// Room in the buffer, in bytes.
constexpr std::size_t KEY_BUFFER_BYTES = 4096;

// Queues one key: `ascii`, or 0 and `scan` when `ascii` is 0. False when the
// buffer has no room for the whole key (the key is dropped).
bool pushKey(uint8_t ascii, uint8_t scan);

void setShiftState(uint8_t state);

// Bytes waiting, without taking host events.
std::size_t queuedKeyBytes();

// Empty buffer, no shift key down. For tests.
void resetKeyboard();

} // namespace host
