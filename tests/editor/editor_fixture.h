#pragma once
// LEditor running on the kit's fake terminal, in a folder of its own that is
// also the current directory, with its options and help files in a
// "program" folder inside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config_file.h"
#include "editor/editor_app.h"
#include "platform/terminal/fake_terminal.h"
#include "tests/support/kit_script.h"
#include "tests/support/temp_folder.h"
#include "textkit/internal.h"

// The fake terminal, except that a job polling for a Cancel (the printing
// slider) sees no keys unless a test lets it: the keys queued for the boxes
// that follow stay theirs.
class EditorTerminal : public FakeTerminal {
public:
    using FakeTerminal::FakeTerminal;
    InputEvent readEvent(Wait wait) override
    {
        if (wait == Wait::No) {
            if (keysForPolls == 0 || scriptEmpty())
                return {};
            --keysForPolls;
        }
        return FakeTerminal::readEvent(wait);
    }
    // How many keys a poll may still take.
    int keysForPolls = 0;
};

class EditorTest : public ::testing::Test {
protected:
    TempFolder folder;
    EditorTerminal term{80, 25};
    KitWindow* app = nullptr;
    std::filesystem::path startDirectory;

    void SetUp() override
    {
        startDirectory = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        std::filesystem::create_directory(folder.path() / "program");
        setEditorFileFolder(folder.file("program"));
        resetConfiguration();
        clipboardText = nullptr;
        useTerminal(&term);
    }

    void TearDown() override
    {
        stopEditor();
        setEditorFileFolder("");
        resetConfiguration();
        std::filesystem::current_path(startDirectory);
    }

    // Starts the editor as "leditor <arguments>".
    KitWindow* start(const std::vector<std::string>& arguments = {})
    {
        args = {"leditor"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        argv.clear();
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        app = startEditor(static_cast<int>(args.size()), argv.data());
        return app;
    }

    // Handles the scripted input until it is used up; answers whether the
    // editor is still running.
    bool run() { return dispatchUntilScriptEnds(term) != 0 && applicationWindow != nullptr; }

    void keys(std::initializer_list<int> list) { queueKeys(term, list); }

    std::string screen() { return screenOf(term); }

    std::vector<KitWindow*> documents() const
    {
        std::vector<KitWindow*> list;
        if (applicationWindow)
            for (KitWindow* w : applicationWindow->children)
                if (isDocumentWindow(w))
                    list.push_back(w);
        return list;
    }

    // A document's place within the desktop (the application's client area).
    std::pair<int, int> placeOf(const KitWindow* w) const
    {
        const Rect c = clientRect(applicationWindow);
        return {w->rect.left - c.left, w->rect.top - c.top};
    }

    std::string path(const std::string& name) const { return folder.file(name); }

private:
    std::vector<std::string> args;
    std::vector<char*> argv;
};
