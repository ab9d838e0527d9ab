#pragma once
// Key codes of the text-mode kit. Characters are their code page 437 byte
// (1-255; Ctrl+letter gives 1-26, so Tab is 9 and Enter 13); every other key
// has a code of 256 or more. Alt+letter and Alt+digit are ALT_BASE plus the
// lower-case character.

#include <string>

enum Key : int {
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESC = 27,

    F1 = 0x100,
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
    UP_ARROW,
    DOWN_ARROW,
    LEFT_ARROW,
    RIGHT_ARROW,
    HOME,
    END,
    PGUP,
    PGDN,
    INS,
    DEL,
    SHIFT_TAB,
    SHIFT_UP,
    SHIFT_DOWN,
    SHIFT_LEFT,
    SHIFT_RIGHT,
    SHIFT_HOME,
    SHIFT_END,
    SHIFT_PGUP,
    SHIFT_PGDN,
    SHIFT_INS,
    SHIFT_DEL,
    CTRL_INS,
    CTRL_DEL,
    CTRL_UP,
    CTRL_DOWN,
    CTRL_LEFT,
    CTRL_RIGHT,
    CTRL_HOME,
    CTRL_END,
    CTRL_PGUP,
    CTRL_PGDN,
    CTRL_F4,
    ALT_F4,
    SHIFT_F1,
    ALT_BS,
    ALT_SPACE,
    ALT_MINUS,
    CTRL_F6,

    ALT_BASE = 0x200,
    ALT_0 = ALT_BASE + '0',
    ALT_1,
    ALT_2,
    ALT_3,
    ALT_4,
    ALT_5,
    ALT_6,
    ALT_7,
    ALT_8,
    ALT_9,
    ALT_A = ALT_BASE + 'a',
    ALT_B,
    ALT_C,
    ALT_D,
    ALT_E,
    ALT_F,
    ALT_G,
    ALT_H,
    ALT_I,
    ALT_J,
    ALT_K,
    ALT_L,
    ALT_M,
    ALT_N,
    ALT_O,
    ALT_P,
    ALT_Q,
    ALT_R,
    ALT_S,
    ALT_T,
    ALT_U,
    ALT_V,
    ALT_W,
    ALT_X,
    ALT_Y,
    ALT_Z,
};

// Alt with a letter or digit (case ignored); 0 for any other character.
int altKey(char c);
// The lower-case letter or digit of an Alt key, or 0.
char altKeyCharacter(int key);
// True for a key that is a printable character (32-255 except 127).
bool isPrintableKey(int key);
// A short name for menus and help: "Alt+X", "Shift+Del", "F3", "Ctrl+A"...;
// empty for a plain printable character.
std::string keyName(int key);
