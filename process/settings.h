#pragma once
// The modeller's settings: program-wide, starting from the built-in values
// at every run and changed only by the command line and the menu commands.

#include <cstdint>
#include <string>

// The current world file; set by Open and New, compiled by Compile.
extern std::string worldFileName;
// The program the Edit command runs with the world file name.
extern std::string editorPath;
// While the command line is parsed, an index into the driver names; then the
// chip type handed to the mode set. -2 until given.
extern int16_t videoDriver;
// While parsing, -5/-4/-3 for the driver's 640/800/1024 wide mode and -1 for
// an unsupported one; then the BIOS or VESA mode number. -2 until given.
extern int16_t videoMode;
// Detail of the preview mesh.
extern int16_t coarseness;

constexpr const char* DEFAULT_WORLD_FILE_NAME = "WORLD.WLD";
constexpr const char* DEFAULT_EDITOR_PATH = "C:\\UTILS\\K7.EXE";
constexpr int16_t SETTING_NOT_GIVEN = -2;
constexpr int16_t DEFAULT_COARSENESS = 6;
