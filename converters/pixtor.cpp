// PIXTOR: converts a picture file of the renderers into a 24-bit BMP file.
#include "converters/bin_to_bmp.h"

int main(int argc, char** argv)
{
    return converters::convertBinToBmp(argc, argv);
}
