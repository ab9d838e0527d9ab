#pragma once
// Translation of host keys into what the BIOS would put in its buffer: an
// ASCII byte, or 0 and a scan code for the extended keys. Both input sources
// use it, so a key named in a script and the same key typed in the window
// give the same bytes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

enum class HostKey {
    Character, // a printable character, given with the key
    Enter,
    Escape,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct DosKey {
    uint8_t ascii = 0; // 0 for an extended key
    uint8_t scan = 0;
};

// The bytes of `key` with `modifiers`; `character` is the printable character
// of a Character key as typed (shift already applied: 'A', '!'). Nothing for
// combinations the BIOS does not report.
std::optional<DosKey> translateKey(HostKey key, char character, KeyModifiers modifiers);

// The key of a script name: "Enter", "Esc", "Tab", "Backspace", "Space",
// "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// "F1".."F12" (any case), or a single printable character.
struct NamedKey {
    HostKey key = HostKey::Character;
    char character = 0;
};
std::optional<NamedKey> keyByName(std::string_view name);

// The BIOS shift state bits for `modifiers` (a held Shift counts as the left one).
uint8_t shiftStateOf(KeyModifiers modifiers);

} // namespace host
