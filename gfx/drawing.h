#pragma once
// The drawing primitives of the screen: pixels, horizontal and general lines,
// rectangles, polylines, filled convex polygons, circles, viewport clears,
// block copies of screen areas, the 2 x 2 RGB cells and the DAC palette. All
// work in palette indices on the active page and respect the one clip
// rectangle (gfx/svga.h). None of them hides the mouse pointer; callers do.

#include <cstdint>

void putPixel(int16_t x, int16_t y, int16_t colour);
int16_t getPixel(int16_t x, int16_t y);
void drawHLine(int16_t y, int16_t x1, int16_t x2, int16_t colour);
void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void drawRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// points: n (x, y) pairs.
void drawPolyline(const int16_t* points, int16_t n, int16_t colour);
// Convex polygons of 1 to 21 points; other counts draw nothing.
void fillPolygon(const int16_t* points, int16_t n, int16_t colour);
constexpr int POLYGON_MAX_POINTS = 21;

void clearViewport();
void clearScreen();
void clearClipRect();
// Narrows the clip rectangle to (a, b)-(c, d), edges inclusive.
void intersectClipRect(int16_t a, int16_t b, int16_t c, int16_t d);

// Copies between a packed byte array and the clip rectangle, row by row from
// the top, (clipRight - clipLeft + 1) bytes a row.
void putImage(const uint8_t* pixels);
void getImage(uint8_t* pixels);
// n bytes to row y from column 0 of the active page, unclipped (n is limited
// to the row's width).
void putRow(const uint8_t* pixels, int16_t y, int16_t n);

void fillCircle(int16_t x, int16_t y, int16_t r, int16_t colour);
void drawCircle(int16_t x, int16_t y, int16_t r, int16_t colour);

// RGB cells on the ramp palette (red 0-63, green 64-127, blue 128-191).
void fillRgbSpan(int16_t y, int16_t x1, int16_t x2, int16_t c0, int16_t c1, int16_t c2);
void fillRgbCircle(int16_t x, int16_t y, int16_t r, int16_t red, int16_t green, int16_t blue);
void putRgbPixel(int16_t x, int16_t y, int16_t red, int16_t green, int16_t blue);
// The components of a pixel written by putRgbPixel (0 for a sub-pixel that
// holds no index of its ramp).
void getRgbPixel(int16_t x, int16_t y, int16_t& red, int16_t& green, int16_t& blue);
void fillRgbPolygon(const int16_t* points, int16_t n, int16_t red, int16_t green, int16_t blue);

// The DAC palette.
void setPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue);
void setRgbRampPalette();
void setGreyRampPalette();

// The screen file: width and height bytes, then the rows of the area
// (0, 0)-(width - 1, height - 1). Return 0 on success; saveScreenFile 1 when
// the file cannot be created, 6 when the size does not fit a byte or the
// screen, or a write fails (an earlier file of that name is kept whole then);
// loadScreenFile 1 when the file cannot be opened, 3 when it is cut short,
// larger than the screen, or memory runs out.
int16_t saveScreenFile(int16_t width, int16_t height, const char* path);
int16_t loadScreenFile(int16_t& width, int16_t& height, const char* path);
