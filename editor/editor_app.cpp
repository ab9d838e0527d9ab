// LEditor's start, its application window and the boxes it shows itself:
// Exit?, the about box and a failed Save options.

#include "editor/editor_app.h"

#include <string>

#include "editor/config_file.h"
#include "editor/help_window.h"

// Runs the editor from start to shutdown: editorMain calls startEditor, pumps dispatchMessages
// until it answers false, then calls stopEditor. In between, commands reach
// handleEditorAppMessage, which deals with the editor's own and hands the rest to
// baseClassProcedure. The tab width is kept in the configuration record, in the kit and as a digit
// in the menu title, so a change has to reach all three. The menu and the record must be ready
// before the application window is created, because its CREATE_WINDOW handling reads both.
void showEditorError(const std::string& text)
{
    showGenericMessageBox(applicationWindow, "Error", text.c_str(), "   OK   ", nullptr,
                          handleErrorBoxMessage);
}

bool askEditorQuestion(const std::string& question)
{
    return showGenericMessageBox(applicationWindow, nullptr, question.c_str(), "  Yes   ",
                                 "   No   ", handleYesNoBoxMessage);
}

namespace {

// The options from the menu's toggles into the record.
void takeToggle(int command, int16_t& field)
{
    // The check mark is only read here, not flipped, so the record follows whatever state the menu
    // shows when the command arrives.
    field = isMenuCommandChecked(&editorMainMenu, command) ? 1 : 0;
}

void setTabWidth(int width)
{
    // The record is set first because updateTabsMenuTitle takes its digit from there; the other
    // way round the menu would show the old width.
    editorConfiguration.tabWidth = static_cast<int16_t>(width);
    kitTabWidth = width;
    updateTabsMenuTitle();
    invalidateScreen();
}

} // namespace

void updateTabsMenuTitle()
{
    std::string* title = getMenuCommandTitle(&editorMainMenu, ID_TABS);
    if (!title)
        return;
    // The character after '(' is overwritten in place, so "~Tabs ( )" becomes "~Tabs (4)" for a
    // width of 4 and a later change replaces the 4. There is room for one digit, hence the % 10. A
    // title that ends in '(' is left alone.
    const size_t open = title->find('(');
    if (open != std::string::npos && open + 1 < title->size())
        (*title)[open + 1] = static_cast<char>('0' + editorConfiguration.tabWidth % 10);
    // An open pop-down has already drawn the old title, so it is painted again when it holds the
    // focus.
    if (focusedWindow && focusedWindow->cls == POPDOWNMENU)
        sendWindowMessage(focusedWindow, PAINT, 0, 0);
}

void showAboutBox(KitWindow* parent)
{
    // The product name in block letters ('#' a full block), in a double frame.
    static const char* const letters[] = {
        "#     #   # #   #  ### ", "#     #   # ## ## #   #", "#     #   # # # # #   #",
        "#     #   # #   # #   #", "#####  ###  #   #  ### ",
    };
    // The frame is measured from the first row alone: 23 characters plus a blank on either side
    // give a rule of 25. All rows must keep that same length, or the right edge no longer lines
    // up.
    const std::string rule(std::string(letters[0]).size() + 2, '\xCD');
    std::string banner = "\xC9" + rule + "\xBB\n";
    for (const char* row : letters) {
        std::string line = row;
        for (char& c : line)
            if (c == '#')
                c = '\xDB';
        banner += "\xBA " + line + " \xBA\n";
    }
    banner += "\xC8" + rule + "\xBC\n";
    const std::string text = banner + "\n"
                                      "The editor for Lumo world files.\n"
                                      "It is built on Lumo's own\n"
                                      "text-mode window kit: windows,\n"
                                      "menus, dialogs and edit boxes.\n"
                                      "------------------------------\n"
                                      "Lumo Editor v1.0";
    showGenericMessageBox(parent, "About Lumo Editor", text.c_str(), "   OK   ", nullptr,
                          handleMessageBoxMessage);
}

void saveEditorOptions()
{
    // The kit's current values are fetched into the record before it is written; without this step
    // the file would get stale ones.
    takeConfigurationFromKit();
    if (saveConfiguration())
        return;
    showEditorError("Cannot save the options in\n" + editorFilePath(".cfg"));
}

int handleEditorAppMessage(KitWindow* window, Message message, long p1, long p2)
{
    switch (message) {
    case CREATE_WINDOW: {
        // The base class creates the window first; the toggles and the tab title are then brought
        // in line with the loaded record.
        const int r = baseClassProcedure(window, message, p1, p2);
        if (editorConfiguration.insertMode)
            checkMenuCommand(&editorMainMenu, ID_INSERT);
        if (editorConfiguration.wordWrap)
            checkMenuCommand(&editorMainMenu, ID_WRAP);
        updateTabsMenuTitle();
        return r;
    }
    case COMMAND:
        // Only a COMMAND with a zero p2 is handled here. With any other p2 the same ID goes
        // straight to the base class, so even ID_EXIT would then skip its question.
        if (p2 != 0)
            break;
        switch (p1) {
        case ID_OPEN:
            chooseAndOpenDocument(window);
            return 1;
        case ID_NEW:
            newDocument(window);
            return 1;
        case ID_SAVE:
        case ID_SAVEAS:
            // Without a focused document nothing is done, yet the command still counts as handled
            // and does not reach the base class.
            if (isDocumentWindow(focusedWindow))
                saveDocument(focusedWindow, p1 == ID_SAVEAS);
            return 1;
        case ID_DELETEFILE:
            if (isDocumentWindow(focusedWindow))
                deleteDocumentFile(focusedWindow);
            return 1;
        case ID_PRINT:
            if (isDocumentWindow(focusedWindow))
                printDocument(focusedWindow);
            return 1;
        case ID_PRINTSETUP:
            runDialogBox(window, &printSetupDialog, true, handlePrintSetupMessage);
            return 1;
        case ID_EXIT:
            // Yes passes the command on to the base class; No answers 0 and the base class never
            // sees it.
            if (askEditorQuestion("Exit?"))
                return baseClassProcedure(window, message, p1, p2);
            return 0;
        case ID_INSERT:
            takeToggle(ID_INSERT, editorConfiguration.insertMode);
            return 1;
        case ID_WRAP:
            takeToggle(ID_WRAP, editorConfiguration.wordWrap);
            return 1;
        case ID_TAB2:
            setTabWidth(2);
            return 1;
        case ID_TAB4:
            setTabWidth(4);
            return 1;
        case ID_TAB6:
            setTabWidth(6);
            return 1;
        case ID_TAB8:
            setTabWidth(8);
            return 1;
        case ID_ABOUT:
            showAboutBox(window);
            return 1;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return baseClassProcedure(window, message, p1, p2);
}

KitWindow* startEditor(int argc, char** argv)
{
    // Nothing else is set up before this succeeds, which is why editorMain can return 1 without
    // calling stopEditor.
    if (!initMessaging())
        return nullptr;
    programArguments = argv;
    documentCascade = 0;
    lastDocumentWindow = nullptr;
    // A fresh table drops the check marks, active states and tab digit that an earlier run in the
    // same process left behind.
    editorMainMenu = makeEditorMainMenu();
    // Without a configuration file that loads, the screen height comes from the adapter: the BIOS
    // keeps the row count less one, so 24 gives 25 lines. Adapters other than VGA and EGA get 25.
    if (!loadConfiguration())
        editorConfiguration.screenLines =
            static_cast<int16_t>(isVgaAdapter() || isEgaAdapter() ? biosRowCount() + 1 : 25);
    applyConfigurationToKit();
    kitSaveOptionsHook = saveEditorOptions;

    KitWindow* app = createWindow(APPLICATION, "Lumo Editor", 0, 0, -1, -1, &editorMainMenu,
                                  nullptr, handleEditorAppMessage, APPLICATION_ATTRIBUTES);
    app->helpTopic = editorApplicationName;
    loadHelpFile(editorApplicationName);
    sendWindowMessage(app, SETFOCUS, 1, 0);
    // Argument 0 is the program itself, so file names start at 1; each may match several files.
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            openFilesMatching(app, argv[i]);
    return app;
}

void stopEditor()
{
    // This has to come before shutdownMessaging, which closes the document windows without asking
    // and would leave their kept data unreleased.
    forgetDocuments(applicationWindow);
    shutdownMessaging();
    kitSaveOptionsHook = nullptr;
    useHelpFile(std::nullopt);
    lastDocumentWindow = nullptr;
}

int editorMain(int argc, char** argv)
{
    if (!startEditor(argc, argv))
        return 1;
    while (dispatchMessages()) {
    }
    stopEditor();
    return 0;
}
