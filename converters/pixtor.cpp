// PIXTOR: converts a picture file of the renderers into a 24-bit BMP file.
#include "converters/bin_to_bmp.h"
#include "platform/core/termination.h"

int main(int argc, char** argv)
{
    // A signal that ends the conversion leaves no temporary file behind.
    host::installTerminationHandlers();
    return converters::convertBinToBmp(argc, argv);
}
