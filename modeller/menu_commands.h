#pragma once
// The actions behind the menu bar items "File", "Compile" and "Options": the
// pull-down menus, Open, New, Edit, the two-pass compile with its boxes, the
// preview coarseness and the editor path.

#include <string>

void fileMenuCommand();
void optionsMenuCommand();
void openCommand();
void newCommand();
void editCommand();
void compileCommand();
void coarsenessCommand();
void editorCommand();

// The world file name that Open and New make of a typed name: ".WLD" added
// when it holds no '.', then upper-cased.
std::string worldFileNameFrom(const std::string& typed);

// Palette entries the modeller uses beyond the ramps: yellow 192, orange 193.
void setModellerColours();
