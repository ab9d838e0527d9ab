// The modeller's error state, for tests built before the modeller library.
#include <cstdio>
#include <cstdlib>

#include "modeller/fatal.h"

const char* errorMessage = nullptr;

void exitWithError(const char* message)
{
    errorMessage = message;
    std::fprintf(stderr, "ERROR: %s\n", message);
    std::exit(255);
}
