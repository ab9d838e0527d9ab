// PLEXOR: converts a fractal program's RAW triangle file into a world file.
#include "converters/raw_to_world.h"
#include "platform/core/termination.h"

int main(int argc, char** argv)
{
    // A signal that ends the conversion leaves no temporary file behind.
    host::installTerminationHandlers();
    return converters::convertRawToWorld(argc, argv);
}
