/*
 * Turns a host key and its modifiers into the byte pair the BIOS would queue, finds keys by their
 * script names, and packs modifiers into shift state bits. Character keys go through rules for
 * letters, digits and the rest; the others are looked up in one table, which also serves the
 * search by name. An empty result means the combination has no BIOS code, and callers must test
 * for it. The code keeps no state, so calls may come in any order.
 */
#include "platform/input/keymap.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/input/keyboard.h"

namespace host {
namespace {

struct SpecialKey {
    HostKey key;
    const char* name;
    const char* otherName; // or null
    uint8_t ascii;         // 0 for extended keys
    uint8_t scan;          // plain scan code
};

// The keys of the enhanced keyboard that the system's programs read.
constexpr std::array<SpecialKey, 26> specialKeys{{
    {HostKey::Enter, "Enter", "Return", 13, 0x1C}, {HostKey::Escape, "Esc", "Escape", 27, 0x01},
    {HostKey::Tab, "Tab", nullptr, 9, 0x0F},       {HostKey::Backspace, "Backspace", "BS", 8, 0x0E},
    {HostKey::Up, "Up", nullptr, 0, 0x48},         {HostKey::Down, "Down", nullptr, 0, 0x50},
    {HostKey::Left, "Left", nullptr, 0, 0x4B},     {HostKey::Right, "Right", nullptr, 0, 0x4D},
    {HostKey::Home, "Home", nullptr, 0, 0x47},     {HostKey::End, "End", nullptr, 0, 0x4F},
    {HostKey::PageUp, "PgUp", "PageUp", 0, 0x49},  {HostKey::PageDown, "PgDn", "PageDown", 0, 0x51},
    {HostKey::Insert, "Ins", "Insert", 0, 0x52},   {HostKey::Delete, "Del", "Delete", 0, 0x53},
    {HostKey::F1, "F1", nullptr, 0, 0x3B},         {HostKey::F2, "F2", nullptr, 0, 0x3C},
    {HostKey::F3, "F3", nullptr, 0, 0x3D},         {HostKey::F4, "F4", nullptr, 0, 0x3E},
    {HostKey::F5, "F5", nullptr, 0, 0x3F},         {HostKey::F6, "F6", nullptr, 0, 0x40},
    {HostKey::F7, "F7", nullptr, 0, 0x41},         {HostKey::F8, "F8", nullptr, 0, 0x42},
    {HostKey::F9, "F9", nullptr, 0, 0x43},         {HostKey::F10, "F10", nullptr, 0, 0x44},
    {HostKey::F11, "F11", nullptr, 0, 0x85},       {HostKey::F12, "F12", nullptr, 0, 0x86},
}};

// The pointer is into the constant table and stays valid for the whole run. Character has no row
// and gives null.
const SpecialKey* findSpecial(HostKey key)
{
    for (const auto& k : specialKeys)
        if (k.key == key)
            return &k;
    return nullptr;
}

// Compares without regard to case. A null b matches nothing, so rows without a second name can be
// passed as they are.
bool sameName(std::string_view a, const char* b)
{
    if (!b || a.size() != std::char_traits<char>::length(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Scan codes of the letter keys, 'a' to 'z', on the US layout.
constexpr uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::optional<DosKey> translateCharacter(char c, KeyModifiers m)
{
    unsigned char u = static_cast<unsigned char>(c);
    // The test is on the unsigned value, so bytes from 80h up are refused here and never reach the
    // letter table.
    if (u < 32 || u > 126)
        return std::nullopt;
    if (std::isalpha(u)) {
        int letter = std::tolower(u) - 'a';
        // Alt is tested first and wins over Ctrl. Alt+F has index 5 and gives 0 and 21h.
        if (m.alt)
            return DosKey{0, letterScan[letter]};
        // Ctrl+A to Ctrl+Z give 1 to 26: for C the index is 2 and the byte is 3.
        if (m.ctrl)
            return DosKey{static_cast<uint8_t>(letter + 1), letterScan[letter]};
        // Shift is not consulted, because the character already has its case.
        return DosKey{u, letterScan[letter]};
    }
    if (std::isdigit(u) && m.alt) {
        // Alt+1 .. Alt+9, Alt+0 report 78h .. 81h.
        int index = u == '0' ? 9 : u - '1';
        return DosKey{0, static_cast<uint8_t>(0x78 + index)};
    }
    // Ctrl with a digit, and either modifier with a space or punctuation, gives nothing rather
    // than the plain character.
    if (m.alt || m.ctrl)
        return std::nullopt;
    return DosKey{u, 0};
}

} // namespace

std::optional<DosKey> translateKey(HostKey key, char character, KeyModifiers m)
{
    if (key == HostKey::Character)
        return translateCharacter(character, m);
    const SpecialKey* special = findSpecial(key);
    if (!special)
        return std::nullopt;
    // Of these keys Ctrl changes only Backspace and Enter; Ctrl+Esc still gives 27.
    if (special->ascii != 0) {
        // Shift+Tab is Tab with Shift held; the reader looks at the shift state.
        if (m.alt)
            return std::nullopt;
        if (m.ctrl && key == HostKey::Backspace)
            return DosKey{127, special->scan};
        if (m.ctrl && key == HostKey::Enter)
            return DosKey{10, special->scan};
        return DosKey{special->ascii, special->scan};
    }
    // The range test needs F1 to F10 to stay consecutive in HostKey, and the offset needs their
    // scan codes to run from 3Bh to 44h. Ctrl+F3 has offset 2 and gives 60h. F11 and F12 fall
    // through to their plain codes.
    if (key >= HostKey::F1 && key <= HostKey::F10) {
        // Shift, Ctrl and Alt give their own runs of function-key codes.
        uint8_t offset = static_cast<uint8_t>(special->scan - 0x3B);
        if (m.alt)
            return DosKey{0, static_cast<uint8_t>(0x68 + offset)};
        if (m.ctrl)
            return DosKey{0, static_cast<uint8_t>(0x5E + offset)};
        if (m.shift)
            return DosKey{0, static_cast<uint8_t>(0x54 + offset)};
    }
    // Arrow and editing keys keep this code under every modifier; only the shift state tells them
    // apart.
    return DosKey{0, special->scan};
}

std::optional<NamedKey> keyByName(std::string_view name)
{
    // A single character keeps its case, so "a" and "A" are different keys.
    if (name.size() == 1 && name[0] >= 32 && name[0] <= 126)
        return NamedKey{HostKey::Character, name[0]};
    if (sameName(name, "Space"))
        return NamedKey{HostKey::Character, ' '};
    for (const auto& k : specialKeys)
        if (sameName(name, k.name) || sameName(name, k.otherName))
            return NamedKey{k.key, 0};
    return std::nullopt;
}

uint8_t shiftStateOf(KeyModifiers m)
{
    return static_cast<uint8_t>((m.shift ? SHIFT_LEFT : 0) | (m.ctrl ? SHIFT_CTRL : 0) |
                                (m.alt ? SHIFT_ALT : 0));
}

} // namespace host
