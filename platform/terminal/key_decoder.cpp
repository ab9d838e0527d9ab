/*
 * Picks a branch from the first byte or two: UTF-8, CSI, SS3, Alt or a plain byte; nothing is kept
 * between calls. The table functions turn a sequence into a key code, withModifiers folds in
 * Shift, Ctrl or Alt, and give pairs the code with the bytes used. Key code 0 travels through
 * these helpers as "no such key" and ends as a Type::None event whose bytes are still used up.
 * While `complete` is false a cut-off sequence uses 0 bytes, so the caller must offer the same
 * bytes again with more behind them; with it true, non-empty input uses at least one byte.
 */
#include "platform/terminal/key_decoder.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/keys.h"

namespace {

InputEvent keyEvent(int key)
{
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    return e;
}

DecodedInput give(size_t consumed, int key)
{
    return {consumed, key ? keyEvent(key) : InputEvent{}};
}

// Modifier bits of an xterm parameter (value - 1).
constexpr int SHIFT = 1, ALT = 2, CTRL = 4;

// A cursor or editing key with its modifiers folded into the kit's codes.
int withModifiers(int key, int mods)
{
    // For the cursor and editing keys Ctrl wins over Shift, and a pair without a code of its own
    // falls back to the plain key: mods 5 (Shift+Ctrl) on UP_ARROW gives CTRL_UP, ALT alone gives
    // UP_ARROW.
    const bool shift = mods & SHIFT, ctrl = mods & CTRL, alt = mods & ALT;
    switch (key) {
    case UP_ARROW:
        return ctrl ? CTRL_UP : shift ? SHIFT_UP : key;
    case DOWN_ARROW:
        return ctrl ? CTRL_DOWN : shift ? SHIFT_DOWN : key;
    case LEFT_ARROW:
        return ctrl ? CTRL_LEFT : shift ? SHIFT_LEFT : key;
    case RIGHT_ARROW:
        return ctrl ? CTRL_RIGHT : shift ? SHIFT_RIGHT : key;
    case HOME:
        return ctrl ? CTRL_HOME : shift ? SHIFT_HOME : key;
    case END:
        return ctrl ? CTRL_END : shift ? SHIFT_END : key;
    case PGUP:
        return ctrl ? CTRL_PGUP : shift ? SHIFT_PGUP : key;
    case PGDN:
        return ctrl ? CTRL_PGDN : shift ? SHIFT_PGDN : key;
    case INS:
        return ctrl ? CTRL_INS : shift ? SHIFT_INS : key;
    case DEL:
        return ctrl ? CTRL_DEL : shift ? SHIFT_DEL : key;
    case F4:
        return ctrl ? CTRL_F4 : alt ? ALT_F4 : key;
    case F6:
        // Shift+Ctrl+F6 would go the other way, which the kit does not offer.
        return ctrl && !shift ? CTRL_F6 : key;
    case F1:
        return shift ? SHIFT_F1 : key;
    // Code 0 from the key tables passes through here unchanged, as do SHIFT_TAB and the shifted
    // arrows of letterKey, which already carry their Shift.
    default:
        return key;
    }
}

// The key of a "CSI n ~" sequence.
int tildeKey(int n)
{
    // The numbers skip 16 and 22, so F5 is 15 but F6 is 17. Home and End have two numbers each
    // because terminals differ; rxvt sends 7 and 8.
    switch (n) {
    case 1:
    case 7:
        return HOME;
    case 2:
        return INS;
    case 3:
        return DEL;
    case 4:
    case 8:
        return END;
    case 5:
        return PGUP;
    case 6:
        return PGDN;
    case 11:
        return F1;
    case 12:
        return F2;
    case 13:
        return F3;
    case 14:
        return F4;
    case 15:
        return F5;
    case 17:
        return F6;
    case 18:
        return F7;
    case 19:
        return F8;
    case 20:
        return F9;
    case 21:
        return F10;
    case 23:
        return F11;
    case 24:
        return F12;
    default:
        return 0;
    }
}

// The key of a final letter (CSI or SS3): arrows, Home, End, F1-F4.
int letterKey(char c)
{
    switch (c) {
    case 'A':
        return UP_ARROW;
    case 'B':
        return DOWN_ARROW;
    case 'C':
        return RIGHT_ARROW;
    case 'D':
        return LEFT_ARROW;
    case 'H':
        return HOME;
    case 'F':
        return END;
    case 'P':
        return F1;
    case 'Q':
        return F2;
    case 'R':
        return F3;
    case 'S':
        return F4;
    case 'Z':
        return SHIFT_TAB;
    // rxvt sends shifted arrows as lower-case SS3/CSI finals
    case 'a':
        return SHIFT_UP;
    case 'b':
        return SHIFT_DOWN;
    case 'c':
        return SHIFT_RIGHT;
    case 'd':
        return SHIFT_LEFT;
    default:
        return 0;
    }
}

// An empty field reads as 0 and the last field is stored even without a ';', so callers may use
// element 0 unchecked: "" gives {0}, ";5" gives {0, 5}. Other characters are skipped.
std::vector<int> parameters(std::string_view text)
{
    std::vector<int> values;
    int value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Takes no more digits once the value has six, so a long run cannot overflow int.
            if (value < 100000)
                value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            values.push_back(any ? value : 0);
            value = 0;
            any = false;
        }
    }
    values.push_back(any ? value : 0);
    return values;
}

// `params` comes without its '<' and holds button, column and row, the last two 1-based: "0;10;5"
// with final 'M' is a left press at x 9, y 4.
DecodedInput decodeMouse(std::string_view params, char final, size_t consumed)
{
    const std::vector<int> p = parameters(params);
    if (p.size() < 3)
        return {consumed, {}};
    InputEvent e;
    const int b = p[0];
    e.x = p[1] - 1;
    e.y = p[2] - 1;
    e.button = b & 3;
    // The wheel bit is tested first because the low bit then means direction, not button: 64 is up
    // (-1), 65 down (+1). Bit 32 marks motion, so 34 is a drag with the right button.
    if (b & 64) {
        e.type = InputEvent::Type::MouseWheel;
        e.key = (b & 1) ? 1 : -1;
    } else if (b & 32) {
        e.type = InputEvent::Type::MouseDrag;
    } else {
        e.type = final == 'M' ? InputEvent::Type::MousePress : InputEvent::Type::MouseRelease;
    }
    return {consumed, e};
}

// ESC [ ...: bytes[0] is ESC, bytes[1] is '['.
DecodedInput decodeCsi(std::string_view bytes, bool complete)
{
    // The Linux console's function keys: ESC [ [ A .. E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
        // This form must be caught before the scan below, where the second '[' would count as the
        // final byte and leave the letter behind as typed text.
        if (bytes.size() < 4)
            return complete ? give(bytes.size(), 0) : DecodedInput{};
        const char c = bytes[3];
        // F1 to F5 are consecutive codes, so 'C' gives F1 + 2, which is F3.
        return give(4, c >= 'A' && c <= 'E' ? F1 + (c - 'A') : 0);
    }
    size_t i = 2;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // rxvt ends its Shift and Ctrl forms with '$' and '^'.
        if ((c >= 0x40 && c <= 0x7E && !(i == 2 && c == '<')) || c == '$' || c == '^')
            break;
        // Drops just the bytes before the stray one, so an ESC or UTF-8 lead that cuts the
        // sequence short is decoded by the next call.
        if (c < 0x20 || c > 0x7E) // not a sequence after all
            return give(i, 0);
        ++i;
    }
    if (i >= bytes.size())
        return complete ? give(bytes.size(), 0) : DecodedInput{};
    const char final = bytes[i];
    const std::string_view params = bytes.substr(2, i - 2);
    const size_t consumed = i + 1;
    if (!params.empty() && params[0] == '<')
        return decodeMouse(params.substr(1), final, consumed);
    const std::vector<int> p = parameters(params);
    // The second parameter is the modifier bits plus 1: ESC [ 1 ; 5 A has p[1] = 5, so mods is 4
    // and the key CTRL_UP. Missing or 0 means no modifiers.
    const int mods = p.size() >= 2 && p[1] > 0 ? p[1] - 1 : 0;
    switch (final) {
    case '~':
        return give(consumed, withModifiers(tildeKey(p[0]), mods));
    case '^': // rxvt: Ctrl
        return give(consumed, withModifiers(tildeKey(p[0]), CTRL));
    case '$': // rxvt: Shift
        return give(consumed, withModifiers(tildeKey(p[0]), SHIFT));
    default:
        return give(consumed, withModifiers(letterKey(final), mods));
    }
}

// ESC O x: SS3 keys, with an optional modifier digit before x.
DecodedInput decodeSs3(std::string_view bytes, bool complete)
{
    size_t i = 2;
    int mods = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
        // '5' gives 4, which is CTRL; '0' gives -1, raised to 0 below. With several digits the
        // last one counts.
        mods = bytes[i] - '1';
        ++i;
    }
    if (i >= bytes.size())
        return complete ? give(bytes.size(), altKey('o')) : DecodedInput{};
    return give(i + 1, withModifiers(letterKey(bytes[i]), mods < 0 ? 0 : mods));
}

// A UTF-8 character at the front of `bytes`.
DecodedInput decodeUtf8(std::string_view bytes, bool complete)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    // A lead below 0xC0 is a continuation byte without a start and is dropped by itself.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1)
        return give(1, 0);
    if (bytes.size() < length)
        return complete ? give(bytes.size(), 0) : DecodedInput{};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3 A9
    // starts with 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9.
    char32_t code = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        // The byte that breaks the character is not used up, as it may start the next one.
        if ((c & 0xC0) != 0x80)
            return give(k, 0);
        code = (code << 6) | (c & 0x3F);
    }
    return give(length, unicodeToCp437(code));
}

// One plain byte (not ESC).
int plainKey(unsigned char c)
{
    // Ctrl+H and Ctrl+J send the same bytes as Backspace and line feed, so they cannot be told
    // apart here. Other control bytes stay as they are, which is already their Ctrl+letter code.
    switch (c) {
    case 0x7F:
    case 0x08:
        return BACKSPACE;
    case '\r':
    case '\n':
        return ENTER;
    case 0:
        return 0;
    default:
        return c;
    }
}

} // namespace

DecodedInput decodeTerminalInput(std::string_view bytes, bool complete)
{
    if (bytes.empty())
        return {};
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first >= 0x80)
        return decodeUtf8(bytes, complete);
    if (first != 0x1B)
        return give(1, plainKey(first));
    if (bytes.size() == 1)
        return complete ? give(1, ESC) : DecodedInput{};
    const unsigned char second = static_cast<unsigned char>(bytes[1]);
    if (second == '[')
        return decodeCsi(bytes, complete);
    // Has to come before altKey, which ignores case and would turn ESC O A into Alt+O and a typed
    // A.
    if (second == 'O')
        return decodeSs3(bytes, complete);
    if (second == 0x7F || second == 0x08)
        return give(2, ALT_BS);
    // Uses one ESC only, since the second may open a sequence: ESC ESC [ A gives Esc, then Up.
    if (second == 0x1B)
        return give(1, ESC);
    if (second == ' ')
        return give(2, ALT_SPACE);
    if (second == '-')
        return give(2, ALT_MINUS);
    if (const int alt = altKey(static_cast<char>(second)))
        return give(2, alt);
    // ESC followed by something else: the Esc key, the rest decoded on its own.
    return give(1, ESC);
}
