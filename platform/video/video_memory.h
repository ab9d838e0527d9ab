#pragma once
// The card's 4 MiB of video memory and the 64 KB window that shows one part of
// it at a fixed address.
//
// The window takes one of two forms. Mapped, it is a view of the same memory
// file as video memory, so a byte written through it is at once in video
// memory. Copied, it is private pages at the same address that hold a copy of
// the part shown; moving it writes that copy back and copies the new part in,
// which costs no system call and no page fault (a remap costs both). The
// window is copied while banks change and mapped again as soon as video memory
// itself is looked at (`bytes`), so whoever reads or writes video memory always
// sees what was written through the window, and the window what was written
// into video memory.

#include <cstdint>

namespace pc {

constexpr uint32_t VIDEO_MEMORY_BYTES = 4u << 20;

class VideoMemory {
public:
    static VideoMemory& instance();

    // All of video memory, up to date with the window, followed by the scratch
    // pages; the window is mapped (a view of it) until it next moves.
    uint8_t* bytes();
    uint8_t* window() { return window_; }

    // Shows video memory from `offset` (a multiple of 4 KB) in the window;
    // the part beyond video memory shows scratch pages that hold no picture.
    void moveWindow(uint32_t offset);
    uint32_t windowOffset() const { return windowOffset_; }

    // System calls made on the window's pages so far (maps and detaches), for
    // benches and tests of the bank switch.
    uint64_t remapCount() const { return remapCount_; }

    // Zeroes video memory and the scratch pages.
    void clear();

private:
    enum class WindowForm { Mapped, Copied };

    VideoMemory();
    // The window as a view of the memory file at `offset`.
    void mapWindow(uint32_t offset);
    // Fresh private pages at the window's address.
    void detachWindow();
    // Copies between the window and the memory it shows at `offset`.
    void copyIntoWindow(uint32_t offset);
    void copyOutOfWindow(uint32_t offset);

    int file_ = -1;
    uint8_t* memory_ = nullptr;
    uint8_t* window_ = nullptr;
    uint32_t windowOffset_ = 0;
    WindowForm form_ = WindowForm::Mapped;
    uint64_t remapCount_ = 0;
};

} // namespace pc
