#pragma once
// Menus: the application's menu-bar table with its pop-downs, and the
// operations on its items.

#include <string>
#include <utility>
#include <vector>

struct KitWindow;

// Item attributes.
enum MenuItemAttribute : unsigned {
    INACTIVE = 1,
    CHECKED = 2,
    TOGGLE = 4,
    CASCADED = 8,
};

// A title made of this character alone is a separator line.
constexpr char MENU_SEPARATOR_CHAR = '\xC4';
inline const char* const MENU_SEPARATOR = "\xC4";

struct MenuItem {
    MenuItem(std::string title, int command = 0, int accelerator = 0, unsigned attributes = 0,
             std::string help = "")
        : title(std::move(title)), command(command), accelerator(accelerator),
          attributes(attributes), help(std::move(help))
    {
    }

    std::string title; // '~' marks the hot key
    int command = 0;
    int accelerator = 0;     // a key code, 0 for none
    unsigned attributes = 0; // INACTIVE, CHECKED, TOGGLE, CASCADED
    std::string help;        // help topic
};

// Called with the window that had the focus before the pop-down opens.
using MenuPrepareProc = void (*)(KitWindow* focusedBefore);

struct PopDownMenu {
    PopDownMenu(std::string title, std::string statusText, MenuPrepareProc prepare,
                std::vector<MenuItem> items, int cascadeOf = 0)
        : title(std::move(title)), statusText(std::move(statusText)), prepare(prepare),
          items(std::move(items)), cascadeOf(cascadeOf)
    {
    }

    std::string title;
    std::string statusText;
    MenuPrepareProc prepare = nullptr;
    std::vector<MenuItem> items;
    // For a cascade: the command of the CASCADED item that opens it.
    int cascadeOf = 0;
};

struct MenuBarTable {
    std::vector<PopDownMenu> popdowns;
    std::vector<PopDownMenu> cascades;
};

// The kit's window-list callback: makes a pop-down the Window menu (the
// document windows, then "Close all" and "More windows...").
void prepareWindowMenu(KitWindow* focusedBefore);

// The item of `command` anywhere in the table (cascades too), or null.
MenuItem* findMenuItem(MenuBarTable* table, int command);
// The item's title, to read or change in place; null when there is no item.
std::string* getMenuCommandTitle(MenuBarTable* table, int command);
void activateMenuCommand(MenuBarTable* table, int command);
void deactivateMenuCommand(MenuBarTable* table, int command);
bool isMenuCommandActive(MenuBarTable* table, int command);
bool isMenuCommandChecked(MenuBarTable* table, int command);
void checkMenuCommand(MenuBarTable* table, int command);
void uncheckMenuCommand(MenuBarTable* table, int command);
// The menu table of the application window, or null.
MenuBarTable* applicationMenu();
