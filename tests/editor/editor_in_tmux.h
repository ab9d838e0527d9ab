#pragma once
// What the end-to-end tests look for on a tmux pane that runs leditor.

#include <string>
#include <unistd.h>

#include "tests/support/tmux_session.h"

// The width of a captured row in cells (UTF-8 characters).
inline int cellsIn(const std::string& row)
{
    int n = 0;
    for (unsigned char c : row)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Waits until the editor has drawn itself at the pane's new size: the first
// row of the desktop then ends with the right frame edge in the last column.
inline bool waitForLayout(TmuxSession& tmux, int columns, std::string& screen)
{
    for (int i = 0; i < 200; ++i) {
        screen = tmux.capture();
        size_t start = screen.find('\n');
        start = start == std::string::npos ? start : screen.find('\n', start + 1);
        if (start == std::string::npos)
            continue;
        ++start;
        const std::string row = screen.substr(start, screen.find('\n', start) - start);
        if (row.find("\u2591") != std::string::npos && cellsIn(row) == columns &&
            row.rfind("\u2502") == row.size() - 3)
            return true;
        usleep(50 * 1000);
    }
    return false;
}

// A frame, shade or block character of the editor's screen.
inline bool holdsEditorCharacters(const std::string& text)
{
    for (const char* c : {"\u2502", "\u2500", "\u2550", "\u2551", "\u2591", "\u2592", "\u2588"})
        if (text.find(c) != std::string::npos)
            return true;
    return false;
}
