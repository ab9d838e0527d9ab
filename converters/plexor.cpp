// PLEXOR: converts a fractal program's RAW triangle file into a world file.
#include "converters/raw_to_world.h"

int main(int argc, char** argv)
{
    return converters::convertRawToWorld(argc, argv);
}
