/*
 * Turns the visible page into RGB, and captures or compares the bytes that picture is made from.
 * Text mode gives an empty frame, a 256-colour mode with chain-four off goes through scanPlanar,
 * and the other modes are scanned row by row through scanLinearRow. walkVisibleState sets the
 * header and the order of rows for both readVisibleState, which copies them, and visibleStateIs,
 * which compares them in place. Whatever a scan depends on must be in that header or those rows,
 * or a change to it would go unnoticed.
 */
#include "platform/video/scan_out.h"

#include "platform/video/video_card.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

// Masking wraps an address correctly only while the memory size is a power of two.
constexpr uint32_t ADDRESS_MASK = VIDEO_MEMORY_BYTES - 1;
constexpr int LARGEST_SIDE = 2048;

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 + 7
// = 255 and 16 becomes 132. A plain shift would leave white at 248. expand6 does the same, with 63
// becoming 255.
uint8_t expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t expand6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void putDacColour(const VideoCard& card, uint8_t index, uint8_t* out)
{
    const DacEntry& entry = card.dac.entry(index);
    out[0] = VideoDac::toEightBits(entry.red);
    out[1] = VideoDac::toEightBits(entry.green);
    out[2] = VideoDac::toEightBits(entry.blue);
}

// An unchained 256-colour mode: the geometry comes from the CRTC timing
// registers, pixel x of a row in plane x AND 3 at byte x / 4.
Frame scanPlanar(const VideoCard& card)
{
    const auto& crtc = card.crtc;
    // The register counts groups of four pixels, less one: 0x4F gives 80 * 4 = 320.
    int width = (crtc[0x01] + 1) * 4;
    // The count less one has ten bits: the low eight in 0x12, bit 8 from bit 1 of 0x07 and bit 9
    // from its bit 6. With 0x8F and 0x1F that is 143 + 256 + 1 = 400 lines.
    int lines = (crtc[0x12] | (crtc[0x07] & 0x02) << 7 | (crtc[0x07] & 0x40) << 3) + 1;
    // Each row is shown on several lines: the low five bits plus one, doubled by bit 7. A value of
    // 0x41 gives 2, so 400 lines make 200 rows.
    int linesPerRow = ((crtc[0x09] & 0x1F) + 1) * ((crtc[0x09] & 0x80) ? 2 : 1);
    int height = lines / linesPerRow;
    // The pitch counts bytes within one plane. An offset of 0x28 in byte mode (bit 6 of 0x17 set,
    // bit 6 of 0x14 clear) gives 80, which is 320 pixels across four planes.
    uint32_t pitch = crtc[0x13] * ((crtc[0x14] & 0x40) ? 8u : (crtc[0x17] & 0x40) ? 2u : 4u);
    Frame frame;
    frame.width = std::min(width, LARGEST_SIDE);
    frame.height = std::min(height, LARGEST_SIDE);
    frame.rgb.resize(size_t(frame.width) * frame.height * 3);
    const uint8_t* memory = card.memory();
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x, out += 3) {
            // The planes are interleaved in memory, four bytes to each offset, and the offset
            // wraps at 64 KB. Pixel 5 of a row lies one offset on, in plane 1.
            uint32_t offset = (card.crtcStart() + y * pitch + x / 4) & 0xFFFF;
            putDacColour(card, memory[offset * 4 + (x & 3)], out);
        }
    return frame;
}

int bytesPerPixel(PixelForm form)
{
    switch (form) {
    case PixelForm::Rgb15:
    case PixelForm::Rgb16:
        return 2;
    case PixelForm::Bgr24:
        return 3;
    default:
        return 1;
    }
}

bool planar(const VideoCard& card)
{
    // Depends on the live chain-four setting as well as the mode, so one mode number can take
    // either path.
    return card.mode().form == PixelForm::Chained8 && !card.chainFour();
}

// One row of a linear mode, `width` pixels from video address `row`.
void scanLinearRow(const VideoCard& card, uint32_t row, int width, uint8_t* out)
{
    const ModeEntry& mode = card.mode();
    const uint8_t* memory = card.memory();
    for (int x = 0; x < width; ++x, out += 3) {
        switch (mode.form) {
        case PixelForm::Chained8:
            putDacColour(card, memory[(row + x) & ADDRESS_MASK], out);
            break;
        case PixelForm::Rgb15:
        case PixelForm::Rgb16: {
            uint32_t at = row + 2 * x;
            // Low byte first, each byte wrapped on its own. In Rgb15 the word 0x7C00 has red 31
            // and nothing else, which comes out as 255, 0, 0.
            unsigned word = memory[at & ADDRESS_MASK] | memory[(at + 1) & ADDRESS_MASK] << 8;
            if (mode.form == PixelForm::Rgb15) {
                out[0] = expand5((word >> 10) & 0x1F);
                out[1] = expand5((word >> 5) & 0x1F);
            } else {
                out[0] = expand5((word >> 11) & 0x1F);
                out[1] = expand6((word >> 5) & 0x3F);
            }
            out[2] = expand5(word & 0x1F);
            break;
        }
        case PixelForm::Bgr24: {
            uint32_t at = row + 3 * x;
            // Memory holds blue, green, red, so the output is filled from its last byte to its
            // first.
            out[2] = memory[at & ADDRESS_MASK];
            out[1] = memory[(at + 1) & ADDRESS_MASK];
            out[0] = memory[(at + 2) & ADDRESS_MASK];
            break;
        }
        case PixelForm::Text:
            break;
        }
    }
}

// Copies the value's raw bytes, which serve only for comparison within this process. Use it for
// types without padding, since padding could differ between equal values.
template <typename T> void appendValue(std::vector<uint8_t>& out, T value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// `length` bytes of video memory from `address`, wrapping at its end as the
// scan does.
void appendMemory(std::vector<uint8_t>& out, const uint8_t* memory, uint32_t address,
                  uint32_t length)
{
    address &= ADDRESS_MASK;
    // Splits a run that passes the end of memory: 320 bytes starting 100 before the end become 100
    // there and 220 from address 0. It allows for one wrap, so length must not exceed the memory
    // size.
    uint32_t first = std::min(length, VIDEO_MEMORY_BYTES - address);
    out.insert(out.end(), memory + address, memory + address + first);
    out.insert(out.end(), memory, memory + (length - first));
}

} // namespace

Frame scanOut()
{
    const VideoCard& card = videoCard();
    const ModeEntry& mode = card.mode();
    if (mode.form == PixelForm::Text)
        return {};
    if (planar(card))
        return scanPlanar(card);

    Frame frame;
    frame.width = mode.width;
    frame.height = mode.height;
    // scanRows writes into the buffer without resizing it for linear modes, so it must have its
    // full size first.
    frame.rgb.resize(size_t(frame.width) * frame.height * 3);
    scanRows(frame, 0, frame.height);
    return frame;
}

void scanRows(Frame& frame, int first, int end)
{
    const VideoCard& card = videoCard();
    const ModeEntry& mode = card.mode();
    if (mode.form == PixelForm::Text)
        return;
    if (planar(card)) {
        frame = scanPlanar(card);
        return;
    }
    uint32_t start = card.displayStart();
    // The range is clamped to the frame: asking for -5 to 10 scans rows 0 to 9, and an empty range
    // scans none.
    for (int y = std::max(first, 0); y < std::min(end, frame.height); ++y)
        scanLinearRow(card, start + y * mode.pitchBytes, frame.width,
                      frame.rgb.data() + size_t(y) * frame.width * 3);
}

namespace {

// Everything of the state but the rows: the header, the row size and count.
// Calls `row(address, length)` for each row it shows, top row first; an
// unchained mode shows its four planes whole, as one row.
template <typename RowVisitor> void walkVisibleState(VisibleState& state, RowVisitor row)
{
    const VideoCard& card = videoCard();
    const ModeEntry& mode = card.mode();
    state.header.clear();
    state.mode = mode.number;
    state.rowBytes = 0;
    state.height = 0;
    appendValue(state.header, mode.number);
    appendValue(state.header, mode.form);
    if (mode.form == PixelForm::Text)
        return;
    bool unchained = planar(card);
    // Recorded because the mode number stays the same when chain-four is switched, though the
    // picture is then built differently.
    appendValue(state.header, unchained);
    if (mode.form == PixelForm::Chained8)
        for (int i = 0; i < 256; ++i) {
            // Only 256-colour modes go through the DAC, so palette changes in direct-colour modes
            // do not count as a change of picture.
            const DacEntry& entry = card.dac.entry(i);
            state.header.insert(state.header.end(), {entry.red, entry.green, entry.blue});
        }
    if (unchained) {
        // The CRTC shapes the picture, which may come from anywhere in the
        // four planes.
        state.header.insert(state.header.end(), card.crtc.value.begin(),
                            card.crtc.value.begin() + 0x19);
        // 4 * 65536 = 262144 bytes, exactly what scanPlanar can reach: its highest index is 0xFFFF
        // * 4 + 3 = 262143.
        state.rowBytes = 4 * 0x10000;
        state.height = 1;
        row(0u, uint32_t(state.rowBytes));
        return;
    }
    uint32_t start = card.displayStart();
    appendValue(state.header, mode.width);
    appendValue(state.header, mode.height);
    appendValue(state.header, mode.pitchBytes);
    appendValue(state.header, start);
    // The header, row size and height must be complete before the first call of row, because
    // visibleStateIs checks them inside that call.
    state.rowBytes = mode.width * bytesPerPixel(mode.form);
    state.height = mode.height;
    for (int y = 0; y < state.height; ++y)
        if (!row(start + y * mode.pitchBytes, uint32_t(state.rowBytes)))
            return;
}

} // namespace

void readVisibleState(VisibleState& state)
{
    const uint8_t* memory = videoCard().memory();
    state.rows.clear();
    walkVisibleState(state, [&](uint32_t address, uint32_t length) {
        appendMemory(state.rows, memory, address, length);
        return true;
    });
}

bool visibleStateIs(const VisibleState& state)
{
    const uint8_t* memory = videoCard().memory();
    // Receives only the header and geometry; its rows stay empty, which is why sameShape measures
    // state.rows instead.
    VisibleState now;
    auto sameShape = [&] {
        return now.header == state.header && now.rowBytes == state.rowBytes &&
               now.height == state.height &&
               state.rows.size() == size_t(now.rowBytes) * now.height;
    };
    size_t at = 0;
    bool same = true, shapeChecked = false;
    walkVisibleState(now, [&](uint32_t address, uint32_t length) {
        // The rows are compared once the header and geometry are known equal.
        if (!shapeChecked) {
            // Also guards the comparison below: once the sizes agree, state.rows is long enough
            // for every row the walk visits.
            same = sameShape();
            shapeChecked = true;
        }
        address &= ADDRESS_MASK;
        uint32_t first = std::min(length, VIDEO_MEMORY_BYTES - address);
        // When the row does not wrap, first equals length and the second comparison covers zero
        // bytes, which counts as equal.
        same = same && std::memcmp(state.rows.data() + at, memory + address, first) == 0 &&
               std::memcmp(state.rows.data() + at + first, memory, length - first) == 0;
        at += length;
        return same;
    });
    // Text mode visits no row, so the check inside the walk never ran and the shape must be
    // compared here.
    return same && sameShape();
}

} // namespace pc
