#pragma once
// The emulated expanded-memory manager: 16 KB logical pages allocated under
// handles and shown through one 64 KB page frame of four physical pages. The
// frame sits at one fixed address for the whole process; each physical page
// is a window onto a shared memory object, so two physical pages showing the
// same logical page alias byte for byte, as they do on the real hardware.
//
// The system reaches the manager through interrupt67() with the function
// number in AH; the class below is the service behind it and returns the
// manager's own status codes.

#include <cstdint>

namespace emm {

constexpr int PAGE_BYTES = 0x4000;
constexpr int PHYSICAL_PAGES = 4;
constexpr int FRAME_BYTES = PAGE_BYTES * PHYSICAL_PAGES;
// The segment reported as the page frame's.
constexpr uint16_t FRAME_SEGMENT = 0xE000;
// Handles are 1..MAX_HANDLES; 0 is never handed out.
constexpr int MAX_HANDLES = 255;

// The manager's status codes, returned in AH.
enum class EmsStatus : uint8_t {
    Ok = 0x00,
    SoftwareMalfunction = 0x80,
    HardwareMalfunction = 0x81,
    InvalidHandle = 0x83,
    UndefinedFunction = 0x84,
    NoMoreHandles = 0x85,
    MoreThanTotalPages = 0x87, // the request exceeds every page the manager has
    MoreThanFreePages = 0x88,  // the request exceeds the unallocated pages
    ZeroPagesRequested = 0x89,
    LogicalPageOutOfRange = 0x8A,
    PhysicalPageOutOfRange = 0x8B,
};

// The functions of interrupt 67h this manager knows, by their AH value.
enum class EmsFunction : uint8_t {
    Status = 0x40,
    PageFrame = 0x41,
    PageCounts = 0x42,
    Allocate = 0x43,
    Map = 0x44,
    Release = 0x45,
};

// The manager behind interrupt 67h. It owns the page frame while it lives, so
// only installManager() creates one.
class ExpandedMemoryManager {
public:
    explicit ExpandedMemoryManager(int totalPages);
    ~ExpandedMemoryManager();
    ExpandedMemoryManager(const ExpandedMemoryManager&) = delete;
    ExpandedMemoryManager& operator=(const ExpandedMemoryManager&) = delete;

    EmsStatus status() const;
    EmsStatus pageFrameSegment(uint16_t& segment) const;
    EmsStatus pageCounts(uint16_t& unallocatedPages, uint16_t& totalPages) const;
    EmsStatus allocatePages(uint16_t pages, uint16_t& handle);
    EmsStatus mapPage(uint8_t physicalPage, uint16_t logicalPage, uint16_t handle);
    EmsStatus releasePages(uint16_t handle);

    int totalPages() const { return total; }
    int unallocatedPages() const;
    int openHandles() const;

private:
    struct Impl;
    Impl* impl;
    int total;
};

// The installed manager, or null when the machine has none. Installed on
// first use with host::emsTotalPages() pages.
ExpandedMemoryManager* manager();

// Replaces the manager by a fresh one of `totalPages` pages (0: none),
// forgetting every handle, and resets the counters and the refusals.
void installManager(int totalPages);

// The host address of real-mode `segment`:0 when it is the page frame of an
// installed manager, else null.
uint8_t* frameAt(uint16_t segment);

// Registers of an interrupt 67h call.
struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t dx = 0;
    bool carry = false;

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax & 0xff); }
    void setAh(uint8_t value) { ax = static_cast<uint16_t>((ax & 0x00ff) | (value << 8)); }
};

// Interrupt 67h: runs the function in AH and returns its status in AH. Without
// a manager the vector leads nowhere and the registers come back unchanged.
void interrupt67(Registers& regs);

// One call of `function` with the other input registers as given; returns the
// registers as the interrupt left them.
Registers callManager(EmsFunction function, uint16_t bx = 0, uint16_t dx = 0, uint8_t al = 0);

// Test support: calls of each function through interrupt67() since the last
// installManager() or resetCounters().
int callCount(EmsFunction function);
int totalCalls();
void resetCounters();

enum class CarryFlag { Clear, Set };

// The next `times` calls of `function` through interrupt67() fail with
// `status` (and the carry flag as given) and change nothing.
void refuseNext(EmsFunction function, int times, EmsStatus status = EmsStatus::SoftwareMalfunction,
                CarryFlag carry = CarryFlag::Clear);

} // namespace emm
