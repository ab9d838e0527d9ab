#pragma once
// Transparent bitmaps captured from the screen and stored as runs of
// non-zero pixels: the pointer and the standard icons. Colour index 0 is
// transparent and never part of a run. Spans, the horizontal pixel copies
// sprites draw with, always address page 0, the page the pointer lives on.

#include <cstdint>
#include <memory>
#include <vector>

class sprite {
public:
    // Captures columns x1..x2-1 of rows y1..y2-1; pixels outside the clip
    // rectangle read as 0 and so become transparent.
    sprite(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // The same rows and runs with a pixel array of its own, zeroed: how a
    // SafeSprite gets the store for the pixels under it.
    sprite(const sprite& source);
    sprite& operator=(const sprite&) = delete;
    virtual ~sprite() = default;

    // Later draws at (x, y) put the capture's point (dx, dy) at (x, y).
    void setHotSpot(int16_t dx, int16_t dy);

    virtual void draw(int16_t x, int16_t y);
    // Fills the pixels of every run with colour 0.
    virtual void erase(int16_t x, int16_t y);
    virtual void move(int16_t oldX, int16_t oldY, int16_t newX, int16_t newY);

    int16_t rows = 0;
    int16_t runCount = 0;
    int16_t pixelCount = 0;
    int16_t yOffset = 0;
    std::vector<int16_t> runsPerRow;
    std::vector<int16_t> runX;
    std::vector<int16_t> runLength;
    std::vector<uint8_t> pixels;

protected:
    // Calls visit(x, y, length, first pixel index) for every run placed at
    // (x, y), top to bottom, skipping rows without runs.
    template <class Visit> void walkRuns(int16_t x, int16_t y, Visit visit) const
    {
        int row = 0;
        int remaining = rows > 0 ? runsPerRow[0] : 0;
        int pixel = 0;
        for (int k = 0; k < runCount; ++k) {
            while (remaining == 0)
                remaining = runsPerRow[++row];
            visit(static_cast<int16_t>(x + runX[k]), static_cast<int16_t>(y + yOffset + row),
                  runLength[k], pixel);
            pixel += runLength[k];
            --remaining;
        }
    }
};

// A sprite with the extent a Button gives its clickable rectangle.
class Icon : public sprite {
public:
    Icon(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height);
    int16_t width;
    int16_t height;
};

// A sprite that keeps the screen pixels under it while it is drawn and puts
// them back when erased.
class SafeSprite : public sprite {
public:
    SafeSprite(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void draw(int16_t x, int16_t y) override;
    void erase(int16_t x, int16_t y) override;
    void move(int16_t oldX, int16_t oldY, int16_t newX, int16_t newY) override;

    std::unique_ptr<sprite> background;
};

// Writes or reads `length` pixels of row y from column x on page 0, clipped
// to the clip rectangle; the pixel pointer is taken to match the unclipped span.
void putSpan(int16_t x, int16_t y, int16_t length, const uint8_t* pixels);
void getSpan(int16_t x, int16_t y, int16_t length, uint8_t* pixels);
