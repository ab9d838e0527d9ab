/*
 * Talks to the expanded-memory manager through callManager and judges each call by the status in
 * AH, 0 meaning success. initEms runs detection first and asks for the page frame only when a
 * manager answered. The total page count is cached in emsPageCount by whichever count query
 * succeeds first, while the free count is queried anew on each call. Allocation yields a handle,
 * which mapping and release then take.
 */
#include "gfx/ems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/dos_handle.h"
#include "platform/core/ems_manager.h"

int16_t emsPresent = 0;
uint8_t* emsFrame = nullptr;
int16_t emsPageCount = 0;
int16_t emsPageCountValid = 0;

static_assert(EMS_PAGE_BYTES == emm::PAGE_BYTES && EMS_PHYSICAL_PAGES == emm::PHYSICAL_PAGES);

namespace {

constexpr int FREE_ATTEMPTS = 5;

using emm::callManager;

bool succeeded(const emm::Registers& regs)
{
    return !regs.carry && regs.ah() == 0;
}

} // namespace

void initEms()
{
    emsPresent = detectEms();
    emsFrame = emsPresent ? getEmsPageFrame() : nullptr;
}

// Opening the name alone proves little, since an ordinary file could bear it, so the
// device-information bit must also mark a character device. The handle is closed before the result
// is judged, so neither outcome leaks it.
int16_t detectEms()
{
    dos::OpenResult opened = dos::openHandle("EMMXXXX0", dos::OpenAccess::Read);
    if (opened.error != dos::DosError::None)
        return 0;
    dos::DeviceInfoResult info = dos::deviceInformation(opened.handle);
    dos::closeHandle(opened.handle);
    return info.error == dos::DosError::None && (info.info & dos::DEVICE_INFO_CHARACTER_DEVICE);
}

uint8_t* getEmsPageFrame()
{
    emm::Registers regs = callManager(emm::EmsFunction::PageFrame);
    if (regs.ah() != 0)
        return nullptr;
    return emm::frameAt(regs.bx);
}

// A failed query returns -1 and leaves the cache unset, so the next call asks again.
int16_t countEmsPages()
{
    if (emsPageCountValid)
        return emsPageCount;
    emm::Registers regs = callManager(emm::EmsFunction::PageCounts);
    if (!succeeded(regs))
        return -1;
    emsPageCount = static_cast<int16_t>(regs.dx);
    emsPageCountValid = 1;
    return emsPageCount;
}

int16_t allocEmsPages(int16_t pages)
{
    if (pages <= 0)
        return 0;
    // This compares with the total, not the free pages; a failed count of -1 is refused here too.
    if (countEmsPages() < pages)
        return 0;
    emm::Registers regs = callManager(emm::EmsFunction::Allocate, static_cast<uint16_t>(pages));
    if (regs.ah() != 0)
        return 0;
    return static_cast<int16_t>(regs.dx);
}

int16_t mapEmsPage(int16_t handle, int16_t physicalPage, int16_t logicalPage)
{
    if (physicalPage < 0 || physicalPage >= EMS_PHYSICAL_PAGES)
        return 0;
    emm::Registers regs =
        callManager(emm::EmsFunction::Map, static_cast<uint16_t>(logicalPage),
                    static_cast<uint16_t>(handle), static_cast<uint8_t>(physicalPage));
    return regs.ah() == 0;
}

int16_t freeEmsPages(int16_t handle)
{
    for (int attempt = 0; attempt < FREE_ATTEMPTS; ++attempt) {
        if (callManager(emm::EmsFunction::Release, 0, static_cast<uint16_t>(handle)).ah() == 0)
            return 1;
    }
    return 0;
}

int16_t queryEmsStatus()
{
    return callManager(emm::EmsFunction::Status).ah() == 0;
}

int16_t countFreeEmsPages()
{
    emm::Registers regs = callManager(emm::EmsFunction::PageCounts);
    if (!succeeded(regs))
        return -1;
    // The same reply carries the total in DX, so it can fill the cache without a second call.
    if (!emsPageCountValid) {
        emsPageCount = static_cast<int16_t>(regs.dx);
        emsPageCountValid = 1;
    }
    return static_cast<int16_t>(regs.bx);
}

int16_t emsPagesNeeded(int16_t pages)
{
    const int16_t total = countEmsPages();
    const int16_t free = countFreeEmsPages();
    // A failed count (-1) or an inconsistent pair counts as none in use. With 256 total, 250 free
    // and 20 wanted, 6 + 20 gives 26.
    const int inUse = total > 0 && free >= 0 && free <= total ? total - free : 0;
    // The sum is made in int and capped, so it cannot wrap negative in 16 bits.
    return static_cast<int16_t>(std::min(inUse + pages, 32767));
}

const char* emsShortfallMessage(const char* message, int16_t pages)
{
    // A fatal exit reports once, so one text serves the run. A plain buffer,
    // never destroyed: the exit handler prints it after static objects went.
    static char text[200];
    const size_t length = std::strlen(message);
    // The length test keeps an empty message from being read before its start.
    const bool stop = length > 0 && message[length - 1] == '.';
    const int16_t needed = emsPagesNeeded(pages);
    std::snprintf(text, sizeof text, "%s%s At least %d %s needed.", message, stop ? "" : ".",
                  needed, needed == 1 ? "page is" : "pages are");
    return text;
}
