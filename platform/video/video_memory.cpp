#include "platform/video/video_memory.h"

#include "platform/video/video_services.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace pc {
namespace {

constexpr uint32_t PAGE_BYTES = 0x1000;
// The scratch area behind video memory in the same file: as large as the
// window, so that every page of a window beyond the memory has its own page.
constexpr uint32_t SCRATCH_OFFSET = VIDEO_MEMORY_BYTES;
constexpr uint32_t FILE_BYTES = VIDEO_MEMORY_BYTES + WINDOW_BYTES;

// Where byte `page` of a window at `offset` lies in the memory file: in video
// memory, or for a page beyond it in the scratch page of the same number.
uint32_t fileOffsetOf(uint32_t offset, uint32_t page)
{
    uint64_t source = uint64_t(offset) + page;
    return source < VIDEO_MEMORY_BYTES ? uint32_t(source) : SCRATCH_OFFSET + page;
}

[[noreturn]] void failed(const char* what)
{
    std::fprintf(stderr, "video memory: %s failed: %s\n", what, std::strerror(errno));
    std::abort();
}

} // namespace

VideoMemory& VideoMemory::instance()
{
    // Never destroyed: exit handlers still reach video memory.
    static auto* memory = new VideoMemory;
    return *memory;
}

VideoMemory::VideoMemory()
{
    file_ = memfd_create("lumo-video-memory", MFD_CLOEXEC);
    if (file_ < 0)
        failed("memfd_create");
    if (ftruncate(file_, FILE_BYTES) != 0)
        failed("ftruncate");
    // Every page is there from the start: no copy of the window faults.
    void* all =
        mmap(nullptr, FILE_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file_, 0);
    if (all == MAP_FAILED)
        failed("mmap of video memory");
    memory_ = static_cast<uint8_t*>(all);
    // Reserve the window's address once; every later map replaces it in place.
    void* reserved = mmap(nullptr, WINDOW_BYTES, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        failed("mmap of the window");
    window_ = static_cast<uint8_t*>(reserved);
    mapWindow(0);
}

void VideoMemory::mapWindow(uint32_t offset)
{
    auto mapPages = [&](uint32_t windowByte, uint32_t fileOffset, uint32_t length) {
        void* at = mmap(window_ + windowByte, length, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_FIXED, file_, fileOffset);
        if (at == MAP_FAILED)
            failed("remap of the window");
        ++remapCount_;
    };
    form_ = WindowForm::Mapped;
    if (offset <= VIDEO_MEMORY_BYTES - WINDOW_BYTES) {
        mapPages(0, offset, WINDOW_BYTES);
        return;
    }
    for (uint32_t page = 0; page < WINDOW_BYTES; page += PAGE_BYTES)
        mapPages(page, fileOffsetOf(offset, page), PAGE_BYTES);
}

void VideoMemory::detachWindow()
{
    void* at = mmap(window_, WINDOW_BYTES, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED)
        failed("detaching the window");
    ++remapCount_;
    form_ = WindowForm::Copied;
}

void VideoMemory::copyIntoWindow(uint32_t offset)
{
    if (offset <= VIDEO_MEMORY_BYTES - WINDOW_BYTES) {
        std::memcpy(window_, memory_ + offset, WINDOW_BYTES);
        return;
    }
    for (uint32_t page = 0; page < WINDOW_BYTES; page += PAGE_BYTES)
        std::memcpy(window_ + page, memory_ + fileOffsetOf(offset, page), PAGE_BYTES);
}

void VideoMemory::copyOutOfWindow(uint32_t offset)
{
    if (offset <= VIDEO_MEMORY_BYTES - WINDOW_BYTES) {
        std::memcpy(memory_ + offset, window_, WINDOW_BYTES);
        return;
    }
    for (uint32_t page = 0; page < WINDOW_BYTES; page += PAGE_BYTES)
        std::memcpy(memory_ + fileOffsetOf(offset, page), window_ + page, PAGE_BYTES);
}

void VideoMemory::moveWindow(uint32_t offset)
{
    offset &= ~(PAGE_BYTES - 1);
    if (offset == windowOffset_)
        return;
    // A mapped window has nothing to write back: video memory already holds
    // what went through it.
    if (form_ == WindowForm::Mapped)
        detachWindow();
    else
        copyOutOfWindow(windowOffset_);
    windowOffset_ = offset;
    copyIntoWindow(offset);
}

uint8_t* VideoMemory::bytes()
{
    if (form_ == WindowForm::Copied) {
        copyOutOfWindow(windowOffset_);
        mapWindow(windowOffset_);
    }
    return memory_;
}

void VideoMemory::clear()
{
    std::memset(memory_, 0, FILE_BYTES);
    if (form_ == WindowForm::Copied)
        std::memset(window_, 0, WINDOW_BYTES);
}

} // namespace pc
