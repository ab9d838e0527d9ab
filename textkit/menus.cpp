// The menu bar and its pop-downs: the table operations, accelerators, the
// Window menu and the loop that runs while a pop-down is open.

#include "textkit/menus.h"

#include <algorithm>
#include <cctype>

#include "platform/terminal/keys.h"
#include "textkit/internal.h"
#include "textkit/system.h"

namespace {

// The pop-down whose preparation callback runs (the Window menu fills it).
PopDownMenu* preparingPopdown = nullptr;

// The first character alone decides, so a title that merely begins with the separator character
// counts as one too. Selection, hot keys, accelerators and the command lookup all pass over such
// items.
bool isSeparator(const MenuItem& item)
{
    return !item.title.empty() && item.title[0] == MENU_SEPARATOR_CHAR;
}

// Visits the pop-downs of the bar before the cascades, so a search built on it meets an item of
// the bar first. A null table counts as an empty one, which lets the command functions below take
// the null that applicationMenu may return.
template <typename F> void forEachPopdown(MenuBarTable* t, F&& f)
{
    if (!t)
        return;
    for (PopDownMenu& p : t->popdowns)
        f(p);
    for (PopDownMenu& p : t->cascades)
        f(p);
}

// Needs a table: openCascade tests for null before it calls this. A null result means that the
// item has no pop-down to open.
PopDownMenu* cascadeFor(MenuBarTable* t, int command)
{
    for (PopDownMenu& p : t->cascades)
        if (p.cascadeOf == command)
            return &p;
    return nullptr;
}

// The windows the Window menu lists: the application's ordinary children.
std::vector<KitWindow*> listedWindows()
{
    std::vector<KitWindow*> list;
    if (!applicationWindow)
        return list;
    for (KitWindow* c : applicationWindow->children)
        if (!c->closed && !(c->attributes & (NOCLIP | HIDDEN)) && !c->isControl)
            list.push_back(c);
    return list;
}

} // namespace

// The first match wins, so the functions that change an item leave later duplicates of the command
// as they are. The pointer leads into a vector of items: once a preparation callback refills that
// vector, the item must be looked up again.
MenuItem* findMenuItem(MenuBarTable* table, int command)
{
    MenuItem* found = nullptr;
    forEachPopdown(table, [&](PopDownMenu& p) {
        for (MenuItem& item : p.items)
            if (!found && !isSeparator(item) && item.command == command)
                found = &item;
    });
    return found;
}

// A changed title affects the pop-down's width from its next opening, because popdownRect measures
// the items when the window is made.
std::string* getMenuCommandTitle(MenuBarTable* table, int command)
{
    MenuItem* item = findMenuItem(table, command);
    return item ? &item->title : nullptr;
}

// An unknown command or a null table changes nothing, here and in the other three functions that
// set or clear an attribute.
void activateMenuCommand(MenuBarTable* table, int command)
{
    if (MenuItem* item = findMenuItem(table, command))
        item->attributes &= ~static_cast<unsigned>(INACTIVE);
}

void deactivateMenuCommand(MenuBarTable* table, int command)
{
    if (MenuItem* item = findMenuItem(table, command))
        item->attributes |= INACTIVE;
}

// An unknown command reads as inactive, so false does not prove that the item exists.
bool isMenuCommandActive(MenuBarTable* table, int command)
{
    MenuItem* item = findMenuItem(table, command);
    return item && !(item->attributes & INACTIVE);
}

bool isMenuCommandChecked(MenuBarTable* table, int command)
{
    MenuItem* item = findMenuItem(table, command);
    return item && (item->attributes & CHECKED);
}

void checkMenuCommand(MenuBarTable* table, int command)
{
    if (MenuItem* item = findMenuItem(table, command))
        item->attributes |= CHECKED;
}

void uncheckMenuCommand(MenuBarTable* table, int command)
{
    if (MenuItem* item = findMenuItem(table, command))
        item->attributes &= ~static_cast<unsigned>(CHECKED);
}

// The cast is unchecked: the extension of the application window must be null or point to a
// MenuBarTable.
MenuBarTable* applicationMenu()
{
    return applicationWindow ? static_cast<MenuBarTable*>(applicationWindow->extension) : nullptr;
}

// The callback type has no parameter for the pop-down, so the target comes through
// preparingPopdown; called outside a preparation, this does nothing. The items are rebuilt from
// scratch: 12 windows give nine numbered items, "More windows...", a separator and "Close all",
// while no windows give just an inactive "Close all".
void prepareWindowMenu(KitWindow* focusedBefore)
{
    PopDownMenu* p = preparingPopdown;
    if (!p)
        return;
    p->items.clear();
    const std::vector<KitWindow*> list = listedWindows();
    // The number serves as the hot key, and a hot key is one character: a tenth title, "~10",
    // would share its key with the first.
    for (size_t i = 0; i < list.size() && i < 9; ++i) {
        MenuItem item("~" + std::to_string(i + 1) + " " +
                      (list[i]->title.empty() ? "Untitled" : list[i]->title));
        item.command = ID_WINDOW + static_cast<int>(i);
        // When the focus was on something the list leaves out, such as a control, no item gets the
        // check mark.
        item.attributes = list[i] == focusedBefore ? static_cast<unsigned>(CHECKED) : 0u;
        item.help = "ID_WINDOW";
        p->items.push_back(item);
    }
    if (list.size() > 9)
        p->items.push_back({"~More windows...", ID_MOREWINDOWS, 0, 0, "ID_MOREWINDOWS"});
    if (!list.empty())
        p->items.push_back({MENU_SEPARATOR, 0, 0, 0, ""});
    p->items.push_back({"~Close all", ID_CLOSEALL, 0,
                        list.empty() ? static_cast<unsigned>(INACTIVE) : 0u, "ID_CLOSEALL"});
}

namespace kit {

// Uses the same filter and order as the menu, so command ID_WINDOW + i stands for entry i here as
// long as the children keep their order. Unlike the menu, the list is not cut at nine.
std::vector<KitWindow*> windowMenuList()
{
    return listedWindows();
}

// The column of a pop-down's title on the menu bar.
int menuBarTitleX(KitWindow* app, int index)
{
    MenuBarTable* t = static_cast<MenuBarTable*>(app->extension);
    int x = clientRect(app).left + 1;
    // A title takes its shown length plus a blank on either side, and one free column follows.
    // With the client area at column 0 and a first title of 4 columns, title 0 starts at 1 and
    // title 1 at 1 + 4 + 3 = 8. The click tests rely on the same layout.
    for (int i = 0; i < index && i < static_cast<int>(t->popdowns.size()); ++i)
        x += hotTextLength(t->popdowns[i].title) + 3;
    return x;
}

// Painting, click tests and the placing of pop-downs all take the row from here. With the
// application at row 0 the bar is row 1 and a pop-down starts at row 2.
int menuBarRow(KitWindow* app)
{
    return app->rect.top + 1;
}

void paintMenuBar(KitWindow* app, const Rect& clip)
{
    MenuBarTable* t = static_cast<MenuBarTable*>(app->extension);
    const int y = menuBarRow(app);
    const Rect c = clientRect(app);
    const uint8_t normal = colourAttribute(MENUBAR, STANDARD_COLOUR);
    fillRect({c.left, y, c.right, y + 1}, ' ', normal, clip);
    for (int i = 0; i < static_cast<int>(t->popdowns.size()); ++i) {
        const int x = menuBarTitleX(app, i);
        // MenuRun::open sets openPopdown and runMenuBar puts it back to -1, which matches no
        // title.
        const bool open = app->openPopdown == i;
        const uint8_t attr = open ? colourAttribute(MENUBAR, SELECTED_COLOUR) : normal;
        putChar(x, y, ' ', attr, clip);
        const int n = putHotText(x + 1, y, t->popdowns[i].title, attr,
                                 open ? attr : colourAttribute(MENUBAR, HIGHLIGHT_COLOUR), clip);
        putChar(x + 1 + n, y, ' ', attr, clip);
    }
}

namespace {

// A title of 5 columns with a key name of 3 gives 5 + 3 + 3 = 11, the last 3 being the gap between
// them. popdownRect adds 4 for the two frame columns, the check mark column and the blank before
// the right frame, which makes 15. paintPopdown counts on these margins.
int itemWidth(const MenuItem& item)
{
    const std::string accel = item.accelerator ? keyName(item.accelerator) : "";
    return hotTextLength(item.title) + (accel.empty() ? 0 : static_cast<int>(accel.size()) + 3) +
           ((item.attributes & CASCADED) ? 2 : 0);
}

Rect popdownRect(const PopDownMenu& p, int x, int y)
{
    int width = hotTextLength(p.title) + 2;
    for (const MenuItem& item : p.items)
        width = std::max(width, itemWidth(item) + 4);
    const int height = static_cast<int>(p.items.size()) + 2;
    const Rect s = screenRect();
    // A pop-down that would cross the right edge shifts left: at column 70, 15 wide on a screen of
    // 80, it starts at 65. The row is left as given.
    if (x + width > s.right)
        x = std::max(0, s.right - width);
    return {x, y, x + width, y + height};
}

// Inactive items count as selectable; choosing one just beeps. The result is -1 for a menu that is
// empty or holds nothing but separators, so users of selectedItem must allow for it.
int firstSelectable(const PopDownMenu& p)
{
    for (size_t i = 0; i < p.items.size(); ++i)
        if (!isSeparator(p.items[i]))
            return static_cast<int>(i);
    return -1;
}

void moveSelection(KitWindow* w, int step)
{
    const auto& items = w->popdown->items;
    const int n = static_cast<int>(items.size());
    if (n == 0)
        return;
    int i = w->selectedItem;
    // At most n steps, so a menu of separators alone ends the search with the selection unchanged.
    // Adding n keeps the remainder from going negative: with 5 items, going up from 0 gives (0 - 1
    // + 5) % 5 = 4.
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (!isSeparator(items[i])) {
            w->selectedItem = i;
            break;
        }
    }
    invalidateScreen();
}

} // namespace

void paintPopdown(KitWindow* w, const Rect& clip)
{
    const Rect r = w->rect;
    const uint8_t normal = colourAttribute(POPDOWNMENU, STANDARD_COLOUR);
    const uint8_t selected = colourAttribute(POPDOWNMENU, SELECTED_COLOUR);
    const uint8_t hot = colourAttribute(POPDOWNMENU, HIGHLIGHT_COLOUR);
    // Keeps the upper four bits of the normal attribute and sets the lower four to 8, so 0x70
    // becomes 0x78.
    const uint8_t inactive = static_cast<uint8_t>((normal & 0xF0) | 0x08);
    fillRect(r, ' ', normal, clip);
    drawFrame(r, false, colourAttribute(POPDOWNMENU, FRAME_COLOUR), clip);
    if (!w->popdown)
        return;
    const auto& items = w->popdown->items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuItem& item = items[i];
        // Item i stands on row top + 1 + i; MenuRun::click turns a row back into an index with the
        // reverse sum, so the two must change together.
        const int y = r.top + 1 + i;
        if (isSeparator(item)) {
            putChar(r.left, y, glyph::TEE_LEFT, normal, clip);
            for (int x = r.left + 1; x < r.right - 1; ++x)
                putChar(x, y, glyph::H, normal, clip);
            putChar(r.right - 1, y, glyph::TEE_RIGHT, normal, clip);
            continue;
        }
        const bool isInactive = item.attributes & INACTIVE;
        // Selection wins over the inactive colour. The hot key gets its own colour just on items
        // that are neither selected nor inactive.
        uint8_t attr = i == w->selectedItem ? selected : isInactive ? inactive : normal;
        fillRect({r.left + 1, y, r.right - 1, y + 1}, ' ', attr, clip);
        if (item.attributes & CHECKED)
            putChar(r.left + 1, y, glyph::CHECK, attr, clip);
        putHotText(r.left + 2, y, item.title, attr, isInactive || i == w->selectedItem ? attr : hot,
                   clip);
        // The name ends one blank short of the frame: with r.right at 30, a name of 3 starts at
        // column 25 and ends at 27, column 28 stays blank and 29 is the frame.
        if (item.accelerator) {
            const std::string name = keyName(item.accelerator);
            putText(r.right - 2 - static_cast<int>(name.size()), y, name, attr, clip);
        }
        if (item.attributes & CASCADED)
            putChar(r.right - 2, y, glyph::TRIANGLE_RIGHT, attr, clip);
    }
}

// Keys and clicks for an open pop-down do not arrive as messages: runMenuLoop reads them from the
// terminal and hands them to MenuRun.
int popdownProcedure(KitWindow* w, Message m, long p1, long p2)
{
    return classBase(POPDOWNMENU, w, m, p1, p2);
}

namespace {

KitWindow* openPopdownWindow(PopDownMenu& p, int x, int y, KitWindow* before)
{
    // Preparation must come before the window is created, since it may replace the items from
    // which popdownRect takes the size and firstSelectable the selection.
    preparingPopdown = &p;
    if (p.prepare)
        p.prepare(before);
    preparingPopdown = nullptr;
    KitWindow* w = createWindowAt(POPDOWNMENU, p.title.c_str(), popdownRect(p, x, y), nullptr,
                                  applicationWindow, nullptr, 0);
    // The window keeps a pointer to the pop-down, not a copy, so the PopDownMenu must outlive the
    // window and stay at its address.
    w->popdown = &p;
    w->selectedItem = firstSelectable(p);
    giveFocus(w);
    return w;
}

// The menu loop's state while pop-downs are open.
struct MenuRun {
    // Null for a control menu; the guards on detached keep such a run away from code that reads
    // the table.
    MenuBarTable* table;
    // Stays the same while the user moves between pop-downs, so each preparation gets the window
    // that had the focus before the menu, not a pop-down.
    KitWindow* before;
    int current = -1;
    KitWindow* pop = nullptr;
    KitWindow* cascade = nullptr;
    // The command of the chosen item, or -1 while there is none. The callers send it after the
    // loop, once the pop-down is gone.
    int chosen = -1;
    bool done = false;
    // A pop-down of its own (a window's control menu), not one of the bar.
    bool detached = false;

    KitWindow* active() const { return cascade ? cascade : pop; }

    void setStatus(const std::string& text)
    {
        if (!applicationWindow)
            return;
        applicationWindow->statusText = text;
        invalidateScreen();
    }

    void open(int index)
    {
        const int n = static_cast<int>(table->popdowns.size());
        if (n == 0)
            return;
        // Wraps at both ends: with 5 pop-downs, -1 becomes 4 and 5 becomes 0.
        index = (index % n + n) % n;
        closeCascade();
        KitWindow* old = pop;
        current = index;
        applicationWindow->openPopdown = index;
        pop = openPopdownWindow(table->popdowns[index], menuBarTitleX(applicationWindow, index) - 1,
                                menuBarRow(applicationWindow) + 1, before);
        // The old window goes last, after openPopdownWindow has given the focus to the new one.
        if (old)
            destroyWindow(old);
        setStatus(table->popdowns[index].statusText);
    }

    void openCascade()
    {
        if (!table)
            return;
        const MenuItem& item = pop->popdown->items[pop->selectedItem];
        PopDownMenu* c = cascadeFor(table, item.command);
        if (!c)
            return;
        cascade = openPopdownWindow(*c, pop->rect.right - 1, pop->rect.top + 1 + pop->selectedItem,
                                    before);
    }

    // The focus returns to the parent pop-down before the cascade is destroyed, and the member is
    // cleared first so that active() no longer yields the dying window.
    void closeCascade()
    {
        if (!cascade)
            return;
        KitWindow* c = cascade;
        cascade = nullptr;
        giveFocus(pop);
        destroyWindow(c);
    }

    void choose(KitWindow* w, int index)
    {
        if (index < 0 || index >= static_cast<int>(w->popdown->items.size()))
            return;
        // Must be set before openCascade, which finds its item and its row through selectedItem.
        // After a click the selection may still be on another item.
        w->selectedItem = index;
        MenuItem& item = w->popdown->items[index];
        if (isSeparator(item))
            return;
        // A cascaded item never becomes the chosen command. Cascades go one level deep: such an
        // item inside a cascade does nothing.
        if (item.attributes & CASCADED) {
            if (w == pop && !cascade)
                openCascade();
            return;
        }
        if (item.attributes & INACTIVE) {
            if (terminal)
                terminal->beep();
            return;
        }
        // The mark flips before the command is sent, so a handler that asks isMenuCommandChecked
        // sees the new state.
        if (item.attributes & TOGGLE)
            item.attributes ^= CHECKED;
        chosen = item.command;
        done = true;
    }

    void key(int k)
    {
        KitWindow* a = active();
        // A control menu has no neighbours, and open would read the null table.
        if (detached && (k == LEFT_ARROW || k == RIGHT_ARROW))
            return;
        if (detached && altKeyCharacter(k)) {
            done = true;
            return;
        }
        switch (k) {
        case LEFT_ARROW:
            if (cascade)
                closeCascade();
            else
                open(current - 1);
            return;
        case RIGHT_ARROW:
            if (!cascade && pop->selectedItem >= 0 &&
                (pop->popdown->items[pop->selectedItem].attributes & CASCADED))
                openCascade();
            else {
                closeCascade();
                open(current + 1);
            }
            return;
        case UP_ARROW:
            moveSelection(a, -1);
            return;
        case DOWN_ARROW:
            moveSelection(a, 1);
            return;
        case HOME:
            // Starting from -1, one step down tries item 0 first; End starts from 0, so that one
            // step up wraps to the last item. Separators are skipped in both cases.
            a->selectedItem = -1;
            moveSelection(a, 1);
            return;
        case END:
            a->selectedItem = 0;
            moveSelection(a, -1);
            return;
        case ENTER:
            choose(a, a->selectedItem);
            return;
        case ESC:
            if (cascade)
                closeCascade();
            else
                done = true;
            return;
        case F10:
            done = true;
            return;
        case F1:
            if (a->selectedItem >= 0)
                helpRequest(a, a->popdown->items[a->selectedItem].help.c_str());
            return;
        default:
            break;
        }
        if (const char c = altKeyCharacter(k)) {
            for (int i = 0; i < static_cast<int>(table->popdowns.size()); ++i)
                if (hotKeyOf(table->popdowns[i].title) == c) {
                    open(i);
                    return;
                }
            return;
        }
        if (isPrintableKey(k)) {
            const char c = static_cast<char>(std::tolower(k));
            const auto& items = a->popdown->items;
            for (int i = 0; i < static_cast<int>(items.size()); ++i)
                if (!isSeparator(items[i]) && hotKeyOf(items[i].title) == c) {
                    choose(a, i);
                    return;
                }
        }
    }

    void click(int x, int y)
    {
        if (detached) {
            if (pop->rect.inset(1).contains(x, y))
                choose(pop, y - pop->rect.top - 1);
            else
                done = true;
            return;
        }
        if (y == menuBarRow(applicationWindow)) {
            for (int i = 0; i < static_cast<int>(table->popdowns.size()); ++i) {
                // The title with its two blanks answers the click, the free column after it does
                // not. A click on the title already open closes the menu.
                const int left = menuBarTitleX(applicationWindow, i);
                if (x >= left && x < left + hotTextLength(table->popdowns[i].title) + 2) {
                    if (i == current)
                        done = true;
                    else
                        open(i);
                    return;
                }
            }
            done = true;
            return;
        }
        // The cascade is tried first because it overlaps the pop-down, by at least the frame
        // column and by more when the screen edge pushes it left.
        for (KitWindow* w : {cascade, pop}) {
            if (w && w->rect.inset(1).contains(x, y)) {
                // Closing the cascade first lets choose open the one that belongs to the clicked
                // item, which it does just while none is open.
                if (w == pop)
                    closeCascade();
                choose(w, y - w->rect.top - 1);
                return;
            }
        }
        done = true;
    }
};

// Needs a terminal and an open run.pop; both callers see to that. Events are read here directly,
// so mouse drags, releases and the wheel are dropped while a menu is open.
void runMenuLoop(MenuRun& run)
{
    while (!run.done && (applicationWindow || run.detached) && !run.pop->closed) {
        updateScreen();
        const InputEvent e = terminal->readEvent(Wait::Yes);
        switch (e.type) {
        case InputEvent::Type::Key:
            run.key(e.key);
            break;
        case InputEvent::Type::MousePress:
            run.click(e.x, e.y);
            break;
        case InputEvent::Type::Resize:
            layoutForScreen();
            break;
        default:
            break;
        }
    }
}

// The control menu of a window: what it can do in its present state.
PopDownMenu& systemMenuFor(const KitWindow* w)
{
    // Static because the open window points to it. One menu serves all windows, so its attributes
    // are set afresh on each call.
    static PopDownMenu menu("", "", nullptr,
                            {{"~Restore", ID_SYSRESTORE, 0, 0, "ID_SYSRESTORE"},
                             {"~Move", ID_SYSMOVE, 0, 0, "ID_SYSMOVE"},
                             {"~Size", ID_SYSSIZE, 0, 0, "ID_SYSSIZE"},
                             {"Mi~nimize", ID_SYSMINIMIZE, 0, 0, "ID_SYSMINIMIZE"},
                             {"Ma~ximize", ID_SYSMAXIMIZE, 0, 0, "ID_SYSMAXIMIZE"},
                             {MENU_SEPARATOR},
                             {"~Close", ID_SYSCLOSE, CTRL_F4, 0, "ID_SYSCLOSE"}});
    const bool normal = w->condition == WindowCondition::Normal;
    const bool minmax = w->attributes & MINMAXBOX;
    // The entries follow the order of the first five items, and the loop below pairs them by
    // index; "Close" stays active. A maximised window with all the attributes tested here gets
    // true, false, false, true, false: just "Restore" and "Minimize" are active.
    const bool can[] = {
        !normal,
        (w->attributes & MOVEABLE) && w->condition != WindowCondition::Maximised,
        (w->attributes & SIZEABLE) && normal,
        minmax && w->condition != WindowCondition::Minimised,
        minmax && w->condition != WindowCondition::Maximised,
    };
    for (size_t i = 0; i < std::size(can); ++i)
        menu.items[i].attributes = can[i] ? 0u : static_cast<unsigned>(INACTIVE);
    return menu;
}

} // namespace

// The focus goes back to the window before the pop-down is destroyed, and the command is sent
// last, so its handler finds the menu gone. The window may close while the loop runs, hence the
// repeated tests of closed.
void runSystemMenu(KitWindow* w)
{
    if (!w || w->closed || !terminal)
        return;
    MenuRun run;
    run.table = nullptr;
    run.before = w;
    run.detached = true;
    run.pop = openPopdownWindow(systemMenuFor(w), w->rect.left + 1, w->rect.top + 1, w);
    runMenuLoop(run);
    if (!w->closed)
        giveFocus(w);
    destroyWindow(run.pop);
    invalidateScreen();
    if (run.chosen >= 0 && !w->closed)
        sendWindowMessage(w, COMMAND, run.chosen, 0);
}

// Runs its own input loop and applies each arrow key to the window at once, so Enter merely ends
// the loop while Esc has to put the original rectangle back.
void runMoveOrSize(KitWindow* w, bool size)
{
    if (!w || w->closed || !terminal)
        return;
    const Rect original = w->rect;
    const Rect area = w->parent ? clientRect(w->parent) : screenRect();
    bool done = false;
    while (!done && !w->closed) {
        updateScreen();
        const InputEvent e = terminal->readEvent(Wait::Yes);
        if (e.type == InputEvent::Type::Resize) {
            layoutForScreen();
            continue;
        }
        if (e.type != InputEvent::Type::Key)
            continue;
        int dx = 0, dy = 0;
        switch (e.key) {
        case LEFT_ARROW:
            dx = -1;
            break;
        case RIGHT_ARROW:
            dx = 1;
            break;
        case UP_ARROW:
            dy = -1;
            break;
        case DOWN_ARROW:
            dy = 1;
            break;
        case ENTER:
            done = true;
            break;
        case ESC:
            moveWindowTo(w, original.left, original.top);
            resizeWindowTo(w, original.width(), original.height());
            done = true;
            break;
        default:
            break;
        }
        // Sizing keeps at least 10 by 3; the inner max keeps the upper bound from falling below
        // the lower one, which std::clamp requires. Moving leaves 6 columns in the area: a window
        // 30 wide in columns 0 to 79 can have its left edge from -24 to 74.
        if (size) {
            resizeWindowTo(
                w, std::clamp(w->rect.width() + dx, 10, std::max(10, area.right - w->rect.left)),
                std::clamp(w->rect.height() + dy, 3, std::max(3, area.bottom - w->rect.top)));
        } else {
            // The title stays within reach.
            moveWindowTo(
                w, std::clamp(w->rect.left + dx, area.left - w->rect.width() + 6, area.right - 6),
                std::clamp(w->rect.top + dy, area.top, std::max(area.top, area.bottom - 1)));
        }
    }
}

void runMenuBar(int popdownIndex)
{
    if (!applicationWindow || !applicationWindow->extension || !terminal)
        return;
    MenuRun run;
    run.table = static_cast<MenuBarTable*>(applicationWindow->extension);
    run.before = focusedWindow;
    // With no pop-downs, open would return without making a window, and the loop reads run.pop at
    // once.
    if (run.table->popdowns.empty())
        return;
    run.open(popdownIndex);
    runMenuLoop(run);
    run.closeCascade();
    if (!applicationWindow)
        return;
    applicationWindow->openPopdown = -1;
    applicationWindow->statusText.clear();
    // The window that had the focus may have closed while the menu was open; the application
    // window then takes both the focus and the command.
    KitWindow* target = run.before && !run.before->closed ? run.before : applicationWindow;
    giveFocus(target);
    destroyWindow(run.pop);
    invalidateScreen();
    if (run.chosen >= 0)
        sendWindowMessage(target, COMMAND, run.chosen, 0);
}

bool handleMenuBarClick(int x, int y)
{
    if (!applicationWindow || !applicationWindow->extension || y != menuBarRow(applicationWindow))
        return false;
    MenuBarTable* t = static_cast<MenuBarTable*>(applicationWindow->extension);
    for (int i = 0; i < static_cast<int>(t->popdowns.size()); ++i) {
        const int left = menuBarTitleX(applicationWindow, i);
        if (x >= left && x < left + hotTextLength(t->popdowns[i].title) + 2) {
            runMenuBar(i);
            return true;
        }
    }
    // A click beside the titles still counts as handled, so mousePress does not pass it on to a
    // window.
    return true;
}

// Tries F10, the control menu, the hot keys of the titles and then the accelerators. False leaves
// the key to handleInputEvent, which sends it to the focused window. An Alt key that fits no title
// can still be an accelerator.
bool handleMenuKey(int key)
{
    MenuBarTable* t = applicationMenu();
    if (!t)
        return false;
    if (key == F10) {
        runMenuBar(0);
        return true;
    }
    if (key == ALT_MINUS && focusedWindow && (focusedWindow->attributes & CONTROLBOX)) {
        runSystemMenu(focusedWindow);
        return true;
    }
    if (const char c = altKeyCharacter(key)) {
        for (int i = 0; i < static_cast<int>(t->popdowns.size()); ++i)
            if (hotKeyOf(t->popdowns[i].title) == c) {
                runMenuBar(i);
                return true;
            }
    }
    // Accelerators: the pop-down's preparation decides whether the item is
    // active now; an inactive one leaves the key to the window.
    PopDownMenu* owner = nullptr;
    MenuItem* item = nullptr;
    forEachPopdown(t, [&](PopDownMenu& p) {
        for (MenuItem& i : p.items)
            if (!item && !isSeparator(i) && i.accelerator == key) {
                item = &i;
                owner = &p;
            }
    });
    if (!item)
        return false;
    // The callback may rebuild the items, which would leave the pointer found above dangling, so
    // the accelerator is looked up again in the same pop-down. If the item is gone by then, the
    // key is not handled.
    if (owner->prepare) {
        preparingPopdown = owner;
        owner->prepare(focusedWindow);
        preparingPopdown = nullptr;
        item = nullptr;
        for (MenuItem& i : owner->items)
            if (!item && !isSeparator(i) && i.accelerator == key)
                item = &i;
    }
    if (!item || (item->attributes & INACTIVE))
        return false;
    if (item->attributes & TOGGLE)
        item->attributes ^= CHECKED;
    KitWindow* target = focusedWindow ? focusedWindow : applicationWindow;
    sendWindowMessage(target, COMMAND, item->command, 0);
    return true;
}

} // namespace kit
