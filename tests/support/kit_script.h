#pragma once
// The text-mode kit on its fake terminal, driven the way a person would:
// keys queued, the kit's messages handled until the keys are used up, and
// the screen read back as text. The kit's and the editor's fixtures share it.

#include <initializer_list>
#include <string>

#include "platform/terminal/fake_terminal.h"
#include "textkit/internal.h"
#include "textkit/system.h"

inline void queueKeys(FakeTerminal& term, std::initializer_list<int> keys)
{
    for (int k : keys)
        term.pushKey(k);
}

// Handles messages until the queued input is used up or the application
// ends; answers the last dispatch result (0 once the application ended).
inline int dispatchUntilScriptEnds(FakeTerminal& term)
{
    int result = 1;
    while (!term.scriptEmpty() && (result = dispatchMessages()) != 0) {
    }
    kit::updateScreen();
    return result;
}

inline std::string screenOf(FakeTerminal& term)
{
    kit::updateScreen();
    return term.screenText();
}
