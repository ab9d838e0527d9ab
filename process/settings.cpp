/*
 * Defines the shared settings with their built-in values, in force until overwritten.
 */
#include "process/settings.h"

std::string worldFileName = DEFAULT_WORLD_FILE_NAME;
std::string editorPath = DEFAULT_EDITOR_PATH;
int16_t videoDriver = SETTING_NOT_GIVEN;
int16_t videoMode = SETTING_NOT_GIVEN;
int16_t coarseness = DEFAULT_COARSENESS;
