#pragma once
// The renderers' on-screen preview: every previewStep-th pixel of every
// previewStep-th row is shown as a cell of 2 x 2 screen pixels, red at the
// top left from the red ramp (0..63), green at the top right (64..127), blue
// at the bottom left (128..191); the bottom-right pixel is never drawn.

#include <cstdint>

#include "scene/vector3.h"

// Scale of a quantisation error kept on the screen for dithering.
constexpr int DITHER_ERROR_SCALE = 4080;
constexpr int PREVIEW_LEVELS = 64;
constexpr int RED_RAMP = 0;
constexpr int GREEN_RAMP = 64;
constexpr int BLUE_RAMP = 128;

// Where the preview of one render lies, fixed at its start.
struct PreviewGeometry {
    int16_t step;      // previewStep
    int16_t cellsWide; // pw = width / step
    int16_t cellsHigh; // ph = height / step
    int16_t x0;        // screen position of cell (0, 0)
    int16_t y0;
    int16_t drawnAcross; // cells that are drawn in a row: (width - 1) / step + 1
    int16_t drawnDown;   // rows of cells that are drawn
    // The preview window, left and top included, right and bottom excluded.
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;

    // True when pixel (x, y) of the picture is shown.
    bool shows(int x, int y) const { return y % step == 0 && x % step == 0; }
};

// The step that keeps the preview, two screen pixels per shown pixel, within
// about (W - 22) x (H - 102).
int16_t computePreviewStep(int16_t width, int16_t height, int16_t screenW, int16_t screenH);
PreviewGeometry previewGeometry(int16_t width, int16_t height, int16_t screenW, int16_t screenH);

// The screen pixels the preview reads and writes.
class PreviewSurface {
public:
    virtual ~PreviewSurface() = default;
    virtual uint8_t getPixel(int16_t x, int16_t y) = 0;
    virtual void putPixel(int16_t x, int16_t y, uint8_t colour) = 0;
};

// Draws the cell of a traced pixel of colour v. With dithering, the errors
// that earlier cells left in the cell's pixels are added first, and this
// cell's own error is spread to the drawn cells right of and below it.
void drawTracedCell(PreviewSurface& surface, const PreviewGeometry& g, int x, int y, Vector3 v,
                    bool dither);
// Draws the cell of a pixel given by its stored samples, without dithering.
void drawSampleCell(PreviewSurface& surface, const PreviewGeometry& g, int x, int y, uint16_t red,
                    uint16_t green, uint16_t blue);
