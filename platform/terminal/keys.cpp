/*
 * Converts between characters, Alt key codes and display names. altKey and altKeyCharacter undo
 * each other for a-z and 0-9 and return 0 for anything else, which keyName relies on to recognise
 * Alt keys.
 */
#include "platform/terminal/keys.h"

#include <cctype>

int altKey(char c)
{
    // The inner cast matters because tolower is undefined for a negative char other than EOF. 'X'
    // and 'x' both end as 0x200 + 0x78 = 0x278.
    const unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return ALT_BASE + u;
    return 0;
}

char altKeyCharacter(int key)
{
    // Negative for keys below ALT_BASE, which both ranges reject.
    const int c = key - ALT_BASE;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return static_cast<char>(c);
    return 0;
}

bool isPrintableKey(int key)
{
    return key >= 32 && key <= 255 && key != 127;
}

std::string keyName(int key)
{
    struct Named {
        int key;
        const char* name;
    };
    static const Named names[] = {
        {BACKSPACE, "BS"},
        {TAB, "Tab"},
        {ENTER, "Enter"},
        {ESC, "Esc"},
        {UP_ARROW, "Up"},
        {DOWN_ARROW, "Down"},
        {LEFT_ARROW, "Left"},
        {RIGHT_ARROW, "Right"},
        {HOME, "Home"},
        {END, "End"},
        {PGUP, "PgUp"},
        {PGDN, "PgDn"},
        {INS, "Ins"},
        {DEL, "Del"},
        {SHIFT_TAB, "Shift+Tab"},
        {SHIFT_INS, "Shift+Ins"},
        {SHIFT_DEL, "Shift+Del"},
        {CTRL_INS, "Ctrl+Ins"},
        {CTRL_DEL, "Ctrl+Del"},
        {CTRL_F4, "Ctrl+F4"},
        {CTRL_F6, "Ctrl+F6"},
        {ALT_F4, "Alt+F4"},
        {SHIFT_F1, "Shift+F1"},
        {ALT_BS, "Alt+BS"},
        {ALT_SPACE, "Alt+Space"},
        {ALT_MINUS, "Alt+-"},
        {CTRL_HOME, "Ctrl+Home"},
        {CTRL_END, "Ctrl+End"},
        {CTRL_LEFT, "Ctrl+Left"},
        {CTRL_RIGHT, "Ctrl+Right"},
    };
    for (const Named& n : names)
        if (n.key == key)
            return n.name;
    // Needs F1 to F12 to stay consecutive in Key.
    if (key >= F1 && key <= F12)
        return "F" + std::to_string(key - F1 + 1);
    if (const char c = altKeyCharacter(key))
        return std::string("Alt+") + static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key >= 1 && key <= 26)
        return std::string("Ctrl+") + static_cast<char>('A' + key - 1);
    return "";
}
