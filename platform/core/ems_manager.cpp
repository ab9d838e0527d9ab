/*
 * Emulates expanded memory by mapping pieces of one in-memory file into a fixed range of host
 * addresses. interrupt67() counts a call, applies a pending refusal or passes the registers
 * through dispatch() to the manager, then puts the status in AH. The manager hands out 16 KB store
 * pages to handles, and mapPage() makes one of them visible in a frame slot. The single Machine
 * object holds the manager, the counters and the refusals, while the frame addresses outlive any
 * one manager.
 */
#include "platform/core/ems_manager.h"

#include "platform/core/host_settings.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace emm {
namespace {

[[noreturn]] void hostFailure(const char* what)
{
    std::perror(what);
    std::abort();
}

// The page frame's address range, reserved once and never released, so that
// every manager of the run shows its pages at the same address.
uint8_t* frameBase()
{
    // PROT_NONE only claims the addresses. A physical page becomes usable once mapScratch() or
    // mapPage() maps over it.
    static uint8_t* base = [] {
        void* p = ::mmap(nullptr, FRAME_BYTES, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            hostFailure("expanded memory: reserving the page frame");
        return static_cast<uint8_t*>(p);
    }();
    return base;
}

uint8_t* slotAddress(int physicalPage)
{
    return frameBase() + physicalPage * PAGE_BYTES;
}

// A physical page that shows no logical page gets private scratch memory of its
// own: reading it gives whatever was written there, never another handle's data.
void mapScratch(int physicalPage)
{
    // MAP_FIXED replaces whatever the slot showed while keeping its address. Fresh anonymous
    // memory reads as zeros.
    void* p = ::mmap(slotAddress(physicalPage), PAGE_BYTES, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (p == MAP_FAILED)
        hostFailure("expanded memory: mapping scratch memory");
}

constexpr int NO_HANDLE = 0;

} // namespace

// Between calls a store page is either in freeStore or in the list of exactly one open handle.
struct ExpandedMemoryManager::Impl {
    int fd = -1;
    std::vector<uint32_t> freeStore;                            // store pages not allocated
    // Indexed directly by handle, so entry 0 stays unused. The position inside a list is the
    // logical page number.
    std::array<std::vector<uint32_t>, MAX_HANDLES + 1> handles; // store pages per handle
    std::array<bool, MAX_HANDLES + 1> open{};
    struct Slot {
        uint16_t handle = NO_HANDLE;
        int64_t storePage = -1; // the store page shown, -1 for scratch memory
    };
    std::array<Slot, PHYSICAL_PAGES> slots{};
};

ExpandedMemoryManager::ExpandedMemoryManager(int totalPages) : impl(new Impl), total(totalPages)
{
    impl->fd = ::memfd_create("lumo-expanded-memory", MFD_CLOEXEC);
    if (impl->fd < 0)
        hostFailure("expanded memory: memfd_create");
    // The file starts as one large hole: untouched pages read as zeros and take no memory until
    // they are written.
    if (::ftruncate(impl->fd, static_cast<off_t>(totalPages) * PAGE_BYTES) != 0)
        hostFailure("expanded memory: sizing the page store");
    // Hand out low store pages first.
    for (int page = totalPages - 1; page >= 0; --page)
        impl->freeStore.push_back(static_cast<uint32_t>(page));
    for (int p = 0; p < PHYSICAL_PAGES; ++p)
        mapScratch(p);
}

ExpandedMemoryManager::~ExpandedMemoryManager()
{
    // The frame outlives this object, and a shared mapping would keep the store alive even after
    // its descriptor is closed. Covering all slots with scratch memory drops those mappings.
    for (int p = 0; p < PHYSICAL_PAGES; ++p)
        mapScratch(p);
    ::close(impl->fd);
    delete impl;
}

EmsStatus ExpandedMemoryManager::status() const
{
    return EmsStatus::Ok;
}

EmsStatus ExpandedMemoryManager::pageFrameSegment(uint16_t& segment) const
{
    segment = FRAME_SEGMENT;
    return EmsStatus::Ok;
}

EmsStatus ExpandedMemoryManager::pageCounts(uint16_t& unallocatedPages, uint16_t& totalPages) const
{
    unallocatedPages = static_cast<uint16_t>(impl->freeStore.size());
    totalPages = static_cast<uint16_t>(total);
    return EmsStatus::Ok;
}

int ExpandedMemoryManager::unallocatedPages() const
{
    return static_cast<int>(impl->freeStore.size());
}

int ExpandedMemoryManager::openHandles() const
{
    int count = 0;
    for (bool isOpen : impl->open)
        count += isOpen;
    return count;
}

// Checks run before anything changes, and `handle` is written only on success. With 100 pages in
// total and 10 free, a request for 101 gives MoreThanTotalPages and one for 11 gives
// MoreThanFreePages. The lowest closed handle is chosen.
EmsStatus ExpandedMemoryManager::allocatePages(uint16_t pages, uint16_t& handle)
{
    if (pages == 0)
        return EmsStatus::ZeroPagesRequested;
    if (pages > total)
        return EmsStatus::MoreThanTotalPages;
    if (pages > impl->freeStore.size())
        return EmsStatus::MoreThanFreePages;
    int found = NO_HANDLE;
    for (int h = 1; h <= MAX_HANDLES && found == NO_HANDLE; ++h) {
        if (!impl->open[h])
            found = h;
    }
    if (found == NO_HANDLE)
        return EmsStatus::NoMoreHandles;
    std::vector<uint32_t>& owned = impl->handles[found];
    owned.clear();
    // Pages come off the back of freeStore, so on a fresh manager a first request for three pages
    // owns store pages 0, 1 and 2 as logical pages 0, 1 and 2.
    for (int i = 0; i < pages; ++i) {
        owned.push_back(impl->freeStore.back());
        impl->freeStore.pop_back();
    }
    impl->open[found] = true;
    handle = static_cast<uint16_t>(found);
    return EmsStatus::Ok;
}

EmsStatus ExpandedMemoryManager::mapPage(uint8_t physicalPage, uint16_t logicalPage,
                                         uint16_t handle)
{
    if (handle == NO_HANDLE || handle > MAX_HANDLES || !impl->open[handle])
        return EmsStatus::InvalidHandle;
    if (physicalPage >= PHYSICAL_PAGES)
        return EmsStatus::PhysicalPageOutOfRange;
    const std::vector<uint32_t>& owned = impl->handles[handle];
    if (logicalPage >= owned.size())
        return EmsStatus::LogicalPageOutOfRange;
    // Mapping the page a physical page already shows changes nothing; skipping
    // the host call keeps the many repeated maps of the noise lattice cheap.
    if (impl->slots[physicalPage].storePage == owned[logicalPage]) {
        impl->slots[physicalPage].handle = handle;
        return EmsStatus::Ok;
    }
    // Store page 3 begins at byte 0xC000 of the file.
    off_t offset = static_cast<off_t>(owned[logicalPage]) * PAGE_BYTES;
    // MAP_SHARED sends writes to the store itself, so the data is still there when the page is
    // mapped again later. A private mapping would lose it.
    void* p = ::mmap(slotAddress(physicalPage), PAGE_BYTES, PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_FIXED, impl->fd, offset);
    if (p == MAP_FAILED)
        return EmsStatus::HardwareMalfunction;
    impl->slots[physicalPage].handle = handle;
    impl->slots[physicalPage].storePage = owned[logicalPage];
    return EmsStatus::Ok;
}

EmsStatus ExpandedMemoryManager::releasePages(uint16_t handle)
{
    if (handle == NO_HANDLE || handle > MAX_HANDLES || !impl->open[handle])
        return EmsStatus::InvalidHandle;
    // Physical pages that still show the released pages show scratch memory
    // from now on, so that nobody writes into pages of a later owner.
    for (int p = 0; p < PHYSICAL_PAGES; ++p) {
        if (impl->slots[p].handle == handle) {
            mapScratch(p);
            impl->slots[p].handle = NO_HANDLE;
            impl->slots[p].storePage = -1;
        }
    }
    // Released pages are emptied: the next owner starts from zeros and the
    // host gets the memory back.
    for (uint32_t page : impl->handles[handle]) {
        ::fallocate(impl->fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                    static_cast<off_t>(page) * PAGE_BYTES, PAGE_BYTES);
        // Released pages go to the back and are handed out first, in reverse: after a handle with
        // store pages 0, 1 and 2 is released, the next request for three gets 2, 1 and 0.
        impl->freeStore.push_back(page);
    }
    impl->handles[handle].clear();
    impl->open[handle] = false;
    return EmsStatus::Ok;
}

namespace {

constexpr int FUNCTION_COUNT = 6;

struct Refusal {
    int remaining = 0;
    EmsStatus status = EmsStatus::SoftwareMalfunction;
    CarryFlag carry = CarryFlag::Clear;
};

// `created` tells "not set up yet" apart from "set up without a manager"; `installed` is null in
// both cases.
struct Machine {
    bool created = false;
    std::unique_ptr<ExpandedMemoryManager> installed;
    std::array<int, FUNCTION_COUNT> calls{};
    int allCalls = 0;
    std::array<Refusal, FUNCTION_COUNT> refusals{};
};

Machine& machine()
{
    static Machine m;
    return m;
}

// Maps 0x40 to 0x45 onto 0 to 5. A raw AH value must pass knownFunction() first, or the index
// leaves the arrays.
int functionIndex(EmsFunction function)
{
    return static_cast<int>(function) - static_cast<int>(EmsFunction::Status);
}

bool knownFunction(uint8_t ah)
{
    return ah >= static_cast<uint8_t>(EmsFunction::Status) &&
           ah <= static_cast<uint8_t>(EmsFunction::Release);
}

// Passes registers by reference as the results: Allocate reads the page count from BX and writes
// the handle to DX. The status is returned, not stored in AH, so that the caller can undo the
// registers first.
EmsStatus dispatch(ExpandedMemoryManager& m, Registers& regs)
{
    switch (static_cast<EmsFunction>(regs.ah())) {
    case EmsFunction::Status:
        return m.status();
    case EmsFunction::PageFrame:
        return m.pageFrameSegment(regs.bx);
    case EmsFunction::PageCounts:
        return m.pageCounts(regs.bx, regs.dx);
    case EmsFunction::Allocate:
        return m.allocatePages(regs.bx, regs.dx);
    case EmsFunction::Map:
        return m.mapPage(regs.al(), regs.bx, regs.dx);
    case EmsFunction::Release:
        return m.releasePages(regs.dx);
    }
    return EmsStatus::UndefinedFunction;
}

} // namespace

ExpandedMemoryManager* manager()
{
    Machine& m = machine();
    if (!m.created)
        installManager(host::emsTotalPages());
    return m.installed.get();
}

void installManager(int totalPages)
{
    Machine& m = machine();
    // The old manager must go before the new one is built, since its destructor remaps the same
    // frame.
    m.installed.reset();
    if (totalPages > 0)
        m.installed = std::make_unique<ExpandedMemoryManager>(totalPages);
    // Set even for zero pages; otherwise manager() would install one from the host setting on its
    // next call.
    m.created = true;
    resetCounters();
    m.refusals = {};
}

// Only the exact frame segment matches; 0xE400, the start of the second physical page, gives null.
uint8_t* frameAt(uint16_t segment)
{
    if (segment != FRAME_SEGMENT || !manager())
        return nullptr;
    return frameBase();
}

void interrupt67(Registers& regs)
{
    // This must come before the counting: on first use it runs installManager(), which resets the
    // counters and would lose this call.
    ExpandedMemoryManager* m = manager();
    Machine& state = machine();
    ++state.allCalls;
    uint8_t ah = regs.ah();
    // An unknown function number counts only towards the total. Calls made without a manager are
    // counted too.
    if (knownFunction(ah))
        ++state.calls[functionIndex(static_cast<EmsFunction>(ah))];
    if (!m)
        return;
    regs.carry = false;
    if (knownFunction(ah)) {
        // A refused call uses up one refusal and returns before dispatch(), so only AH and the
        // carry flag change.
        Refusal& refusal = state.refusals[functionIndex(static_cast<EmsFunction>(ah))];
        if (refusal.remaining > 0) {
            --refusal.remaining;
            regs.setAh(static_cast<uint8_t>(refusal.status));
            regs.carry = refusal.carry == CarryFlag::Set;
            return;
        }
    }
    Registers in = regs;
    EmsStatus status = knownFunction(ah) ? dispatch(*m, regs) : EmsStatus::UndefinedFunction;
    if (status != EmsStatus::Ok) {
        // A failed call leaves the result registers as they were.
        regs = in;
    }
    regs.setAh(static_cast<uint8_t>(status));
}

Registers callManager(EmsFunction function, uint16_t bx, uint16_t dx, uint8_t al)
{
    // Map (0x44) with physical page 2 in `al` gives AX = 0x4402.
    Registers regs;
    regs.ax = static_cast<uint16_t>((static_cast<uint8_t>(function) << 8) | al);
    regs.bx = bx;
    regs.dx = dx;
    interrupt67(regs);
    return regs;
}

int callCount(EmsFunction function)
{
    return machine().calls[functionIndex(function)];
}

int totalCalls()
{
    return machine().allCalls;
}

void resetCounters()
{
    machine().calls = {};
    machine().allCalls = 0;
}

// Overwrites a refusal still pending for the function. installManager() clears refusals, but
// resetCounters() keeps them.
void refuseNext(EmsFunction function, int times, EmsStatus status, CarryFlag carry)
{
    machine().refusals[functionIndex(function)] = Refusal{times, status, carry};
}

} // namespace emm
