#pragma once
// The card's 4 MiB of video memory and the 64 KB window that shows one part of
// it at a fixed address. Both are views of one memory file, so a byte written
// through the window is at once in video memory; moving the window is a remap
// of the same address, never a copy.

#include <cstdint>

namespace pc {

constexpr uint32_t VIDEO_MEMORY_BYTES = 4u << 20;

class VideoMemory {
public:
    static VideoMemory& instance();

    uint8_t* bytes() { return memory_; }
    uint8_t* window() { return window_; }

    // Shows video memory from `offset` (a multiple of 4 KB) in the window;
    // the part beyond video memory shows scratch pages that hold no picture.
    void moveWindow(uint32_t offset);
    uint32_t windowOffset() const { return windowOffset_; }

    // Zeroes video memory and the scratch pages.
    void clear();

private:
    VideoMemory();
    void mapPages(uint32_t windowByte, uint32_t fileOffset, uint32_t length);

    int file_ = -1;
    uint8_t* memory_ = nullptr;
    uint8_t* window_ = nullptr;
    uint32_t windowOffset_ = 0;
};

} // namespace pc
