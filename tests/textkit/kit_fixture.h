/*
 * Runs the kit on an 80 by 25 fake terminal and records the messages that window procedures get.
 * SetUp starts messaging and fills the menu, makeApplication then passes that menu's address to
 * the application window, and makeDocument uses the application as parent, so the calls belong in
 * that order. Tests queue input with keys and have it handled by runScript. The recorded state is
 * static because window procedures are plain functions with no fixture object to reach.
 */
#pragma once
// A kit running on the fake terminal, with an application window, a menu
// bar and helpers that record what window procedures receive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/fake_terminal.h"
#include "tests/support/kit_script.h"
#include "textkit/internal.h"
#include "textkit/textkit.h"

// One call of a window procedure, with its arguments. The pointer can outlive its window, so
// compare it and don't follow it once the window may have closed.
struct Received {
    KitWindow* window;
    Message message;
    long p1;
    long p2;
};

class KitTest : public ::testing::Test {
protected:
    FakeTerminal term{80, 25};
    MenuBarTable menu;
    KitWindow* app = nullptr;

    static inline std::vector<Received> received;
    static inline KitWindow* preparedWith = nullptr;
    static inline bool refuseClose = false;

    void SetUp() override
    {
        // Statics live on from test to test, so each test clears them before it creates a window.
        received.clear();
        preparedWith = nullptr;
        refuseClose = false;
        clipboardText = nullptr;
        useTerminal(&term);
        ASSERT_TRUE(initMessaging());
        menu = standardMenu();
    }

    void TearDown() override { shutdownMessaging(); }

    // Preparation hook of the Edit menu. Cut, Copy and Delete are switched off first and come back
    // only for a multi-line edit box with marked text; Paste also needs clipboard text, and Undo
    // needs undo text.
    static void prepareEdit(KitWindow* focused)
    {
        preparedWith = focused;
        MenuBarTable* t = applicationMenu();
        for (int c : {ID_CUT, ID_COPY, ID_DELETETEXT})
            deactivateMenuCommand(t, c);
        if (isMultiLineEditBox(focused) && isTextMarked(focused))
            for (int c : {ID_CUT, ID_COPY, ID_DELETETEXT})
                activateMenuCommand(t, c);
        if (isMultiLineEditBox(focused) && clipboardText)
            activateMenuCommand(t, ID_PASTE);
        else
            deactivateMenuCommand(t, ID_PASTE);
        if (isMultiLineEditBox(focused) && hasUndoText(focused))
            activateMenuCommand(t, ID_UNDO);
        else
            deactivateMenuCommand(t, ID_UNDO);
    }

    // The first list holds the pull-downs, the second the cascaded menu, which is tied to its
    // entry in Options by ID_TABS.
    static MenuBarTable standardMenu()
    {
        return MenuBarTable{
            {
                {"~File",
                 "Files and the program",
                 nullptr,
                 {{"~New", ID_NEW},
                  {"~Open...", ID_OPEN},
                  {MENU_SEPARATOR},
                  {"E~xit", ID_EXIT, ALT_X}}},
                {"~Edit",
                 "Clipboard and text",
                 prepareEdit,
                 {{"~Undo", ID_UNDO, ALT_BS, INACTIVE},
                  {MENU_SEPARATOR},
                  {"Cu~t", ID_CUT, SHIFT_DEL, INACTIVE},
                  {"~Copy", ID_COPY, CTRL_INS, INACTIVE},
                  {"~Paste", ID_PASTE, SHIFT_INS, INACTIVE},
                  {"~Delete", ID_DELETETEXT, DEL, INACTIVE}}},
                {"~Options",
                 "Editor options",
                 nullptr,
                 {{"~Insert", ID_INSERT, INS, TOGGLE},
                  {"~Word wrap", ID_WRAP, 0, TOGGLE},
                  {"~Tabs ( )", ID_TABS, 0, CASCADED}}},
                {"~Window", "Select windows", prepareWindowMenu, {}},
            },
            {
                {"Tabs",
                 "",
                 nullptr,
                 {{"~2 tab stops", ID_TAB2}, {"~4 tab stops", ID_TAB4}},
                 ID_TABS},
            },
        };
    }

    // Records every message, handles nothing.
    static int recorder(KitWindow* w, Message m, long p1, long p2)
    {
        // Recorded before the base procedure runs, so messages sent from inside that call come
        // later in the list.
        received.push_back({w, m, p1, p2});
        // A refusal returns 0 without reaching the base procedure.
        if (m == CLOSE_WINDOW && refuseClose)
            return 0;
        return baseClassProcedure(w, m, p1, p2);
    }

    static int commandsReceived(KitWindow* w, long command)
    {
        int n = 0;
        for (const Received& r : received)
            if (r.window == w && r.message == COMMAND && r.p1 == command)
                ++n;
        return n;
    }

    KitWindow* makeApplication(WindowProcedure proc = recorder)
    {
        // app is assigned only when createWindow returns, so messages recorded during creation
        // come before app points to this window.
        app = createWindow(APPLICATION, "Kit Test", 0, 0, -1, -1, &menu, nullptr, proc, 0xC406);
        sendWindowMessage(app, SETFOCUS, 1, 0);
        return app;
    }

    KitWindow* makeDocument(const char* title, WindowProcedure proc = recorder, int left = 2,
                            int top = 2)
    {
        KitWindow* d = createWindow(EDITBOX, title, left, top, 12, 40, nullptr, app, proc, 0x6637);
        sendWindowMessage(d, SETFOCUS, 1, 0);
        return d;
    }

    // A new session of the kit on a terminal of the given size, with its
    // application window (what a test left open is gone).
    void restartKit(int columns = 80, int rows = 25)
    {
        // Windows of the old session must not be used after this; app is replaced below, while
        // received and refuseClose keep their contents.
        shutdownMessaging();
        term.setSize(columns, rows);
        useTerminal(&term);
        ASSERT_TRUE(initMessaging());
        makeApplication();
    }

    // Handles the scripted input until it is used up (or the application ends).
    int runScript() { return dispatchUntilScriptEnds(term); }

    void keys(std::initializer_list<int> list) { queueKeys(term, list); }

    std::string screen() { return screenOf(term); }
};
