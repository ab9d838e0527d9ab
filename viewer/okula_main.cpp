// OKULA on the graphics library: the Super VGA layer of the virtual card as
// the viewer's screen, and the console key read.
#include <cstdlib>
#include <iostream>

#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "platform/input/input_source.h"
#include "platform/input/keyboard.h"
#include "platform/video/video_services.h"
#include "viewer/viewer_main.h"

namespace {

class SvgaScreen : public viewer::ViewerScreen {
public:
    void setGraphicsMode(int16_t chip, int16_t mode) override
    {
        // The machine's card is the one the user named, so that the driver's
        // own mode set and bank switching find their chip.
        pc::installVideoCard(chip);
        ::setGraphicsMode(chip, mode);
        // Text mode comes back at every end of the run from here on, also
        // when the run ends inside a key read.
        static bool registered = false;
        if (!registered) {
            std::atexit(::restoreTextMode);
            registered = true;
        }
    }
    void restoreTextMode() override { ::restoreTextMode(); }
    int screenWidth() const override { return ::screenWidth; }
    int screenHeight() const override { return ::screenHeight; }
    void putPixel(int x, int y, int colour) override
    {
        if (onScreen(x, y))
            ::putPixel(int16_t(x), int16_t(y), int16_t(colour));
    }
    int getPixel(int x, int y) override
    {
        return onScreen(x, y) ? ::getPixel(int16_t(x), int16_t(y)) : 0;
    }
    void setPaletteEntry(int index, int red, int green, int blue) override
    {
        ::setPaletteEntry(int16_t(index), int16_t(red), int16_t(green), int16_t(blue));
    }
    void setRgbRampPalette() override { ::setRgbRampPalette(); }
    uint32_t rowEntry(int y) const override { return ::rowTable[0][y]; }
    void setBank(int bank) override { ::setBank(int16_t(bank)); }
    uint8_t* videoWindow() override { return ::videoWindow(); }

private:
    // Picture coordinates reach beyond 16 bits at double size; such pixels
    // are off every screen.
    static bool onScreen(int x, int y)
    {
        return x >= 0 && y >= 0 && x < ::screenWidth && y < ::screenHeight;
    }
};

} // namespace

int main(int argc, char** argv)
{
    host::startMachine("OKULA");
    SvgaScreen screen;
    int status = viewer::viewerMain(
        argc, argv, screen, [] { return int(dos::readKey()); }, std::cout);
    std::cout.flush();
    return status;
}
