#pragma once
// The monitor side of the card: the picture of the visible page as 8-bit RGB.
// 256-colour modes go through the DAC; the direct-colour modes read their
// words or their blue, green, red bytes. Text mode shows no picture.

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, rows from the top

    bool empty() const { return width == 0 || height == 0; }
};

Frame scanOut();

// Scans rows `first` to `end` - 1 of the visible page into `frame`, which
// holds an earlier scan of the same mode (an unchained mode scans it whole).
void scanRows(Frame& frame, int first, int end);

// What the picture of the visible page is made from: the mode and its
// geometry, the palette it goes through, and the bytes of video memory each
// row shows. Equal states give equal pictures, so the monitor compares them
// to learn whether anything it shows has changed, and which rows.
struct VisibleState {
    int mode = -1;               // the mode's number
    std::vector<uint8_t> header; // mode, geometry, display start, palette
    std::vector<uint8_t> rows;   // `height` rows of `rowBytes` each
    int rowBytes = 0;
    int height = 0;
};
void readVisibleState(VisibleState& state);
// True when the visible page shows what `state` was read from; compares
// without copying.
bool visibleStateIs(const VisibleState& state);

// Writes `frame` as an 8-bit RGB PNG file. False with `error` set.
bool writePng(const std::string& path, const Frame& frame, std::string& error);

} // namespace pc
