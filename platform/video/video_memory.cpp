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
    void* all = mmap(nullptr, FILE_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, file_, 0);
    if (all == MAP_FAILED)
        failed("mmap of video memory");
    memory_ = static_cast<uint8_t*>(all);
    // Reserve the window's address once; every later map replaces it in place.
    void* reserved = mmap(nullptr, WINDOW_BYTES, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        failed("mmap of the window");
    window_ = static_cast<uint8_t*>(reserved);
    windowOffset_ = 1; // not a page offset: forces the first map
    moveWindow(0);
}

void VideoMemory::mapPages(uint32_t windowByte, uint32_t fileOffset, uint32_t length)
{
    void* at = mmap(window_ + windowByte, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                    file_, fileOffset);
    if (at == MAP_FAILED)
        failed("remap of the window");
}

void VideoMemory::moveWindow(uint32_t offset)
{
    offset &= ~(PAGE_BYTES - 1);
    if (offset == windowOffset_)
        return;
    windowOffset_ = offset;
    if (offset <= VIDEO_MEMORY_BYTES - WINDOW_BYTES) {
        mapPages(0, offset, WINDOW_BYTES);
        return;
    }
    for (uint32_t page = 0; page < WINDOW_BYTES; page += PAGE_BYTES) {
        uint64_t source = uint64_t(offset) + page;
        mapPages(page, source < VIDEO_MEMORY_BYTES ? uint32_t(source) : SCRATCH_OFFSET + page,
                 PAGE_BYTES);
    }
}

void VideoMemory::clear() { std::memset(memory_, 0, FILE_BYTES); }

} // namespace pc
