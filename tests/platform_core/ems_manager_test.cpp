/*
 * Drives the expanded-memory manager through its register interface and checks the status left in
 * AH, the results in BX and DX, and the bytes seen through the page frame. The fixture installs a
 * 16-page manager before each test and takes it away afterwards. That manager is global state, so
 * the helpers act on whichever one was installed last, and a test that needs another size simply
 * installs its own. Data tests allocate a handle, map its logical pages into physical ones and
 * then read or write through the frame pointer.
 */
#include "platform/core/ems_manager.h"

#include <cstring>
#include <gtest/gtest.h>

using emm::EmsFunction;
using emm::EmsStatus;

namespace {

class EmsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { emm::installManager(16); }
    // A size of 0 takes the manager away; manager() is null from then on.
    void TearDown() override { emm::installManager(0); }

    static emm::Registers call(EmsFunction function, uint16_t bx = 0, uint16_t dx = 0,
                               uint8_t al = 0)
    {
        return emm::callManager(function, bx, dx, al);
    }
    // A refused allocation is reported but does not stop the test. DX then comes back as call()
    // sent it, 0, which later calls reject as an invalid handle.
    static uint16_t allocate(uint16_t pages)
    {
        emm::Registers regs = call(EmsFunction::Allocate, pages);
        EXPECT_EQ(regs.ah(), 0) << "allocating " << pages;
        return regs.dx;
    }
    // The manager gives a segment in BX, not a pointer; frameAt turns it into a host address.
    static uint8_t* frame()
    {
        emm::Registers regs = call(EmsFunction::PageFrame);
        return emm::frameAt(regs.bx);
    }
};

} // namespace

TEST_F(EmsManagerTest, ReportsTheManagersStatusCodes)
{
    // Ten of the 16 pages are taken, leaving 6. A request for 7 is therefore more than free but
    // not more than total, while 17 exceeds both and has to report the total.
    uint16_t handle = allocate(10);
    struct Case {
        const char* what;
        EmsFunction function;
        // For Map, bx is the logical page, dx the handle and al the physical page; for Allocate,
        // bx is the number of pages.
        uint16_t bx, dx;
        uint8_t al;
        EmsStatus expected;
    } cases[] = {
        {"status", EmsFunction::Status, 0, 0, 0, EmsStatus::Ok},
        {"zero pages", EmsFunction::Allocate, 0, 0, 0, EmsStatus::ZeroPagesRequested},
        {"more than total", EmsFunction::Allocate, 17, 0, 0, EmsStatus::MoreThanTotalPages},
        {"more than free", EmsFunction::Allocate, 7, 0, 0, EmsStatus::MoreThanFreePages},
        {"map, handle 0", EmsFunction::Map, 0, 0, 0, EmsStatus::InvalidHandle},
        {"map, unknown handle", EmsFunction::Map, 0, 77, 0, EmsStatus::InvalidHandle},
        {"map, physical 4", EmsFunction::Map, 0, handle, 4, EmsStatus::PhysicalPageOutOfRange},
        {"map, logical 10", EmsFunction::Map, 10, handle, 0, EmsStatus::LogicalPageOutOfRange},
        {"map, logical -1", EmsFunction::Map, 0xffff, handle, 0, EmsStatus::LogicalPageOutOfRange},
        {"map, last page", EmsFunction::Map, 9, handle, 3, EmsStatus::Ok},
        {"release, unknown", EmsFunction::Release, 0, 99, 0, EmsStatus::InvalidHandle},
        {"release", EmsFunction::Release, 0, handle, 0, EmsStatus::Ok},
        {"release again", EmsFunction::Release, 0, handle, 0, EmsStatus::InvalidHandle},
    };
    // The cases share one manager and run in table order. The releases stand last because the Map
    // cases need the handle alive, and the second release expects it to be gone.
    for (const Case& c : cases)
        EXPECT_EQ(call(c.function, c.bx, c.dx, c.al).ah(), static_cast<int>(c.expected)) << c.what;

    // The function number goes in AH, so 0x4600 asks for 0x46, which this manager does not offer.
    // The registers are passed by reference and the status replaces the number in AH.
    emm::Registers unknown;
    unknown.ax = 0x4600;
    emm::interrupt67(unknown);
    EXPECT_EQ(unknown.ah(), static_cast<int>(EmsStatus::UndefinedFunction));
}

TEST_F(EmsManagerTest, CountsPagesAndHandles)
{
    // BX holds the free pages and DX the total; only BX moves as handles come and go.
    emm::Registers counts = call(EmsFunction::PageCounts);
    EXPECT_EQ(counts.bx, 16);
    EXPECT_EQ(counts.dx, 16);
    uint16_t a = allocate(5);
    // 5 + 11 uses up all 16 pages, so releasing the first handle must bring back exactly 5.
    uint16_t b = allocate(11);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    counts = call(EmsFunction::PageCounts);
    EXPECT_EQ(counts.bx, 0);
    EXPECT_EQ(counts.dx, 16);
    EXPECT_EQ(call(EmsFunction::Release, 0, a).ah(), 0);
    EXPECT_EQ(call(EmsFunction::PageCounts).bx, 5);
    // A failed allocation leaves DX alone.
    emm::Registers failed = call(EmsFunction::Allocate, 6, 0x1234);
    // Six pages are within the total of 16 but more than the 5 free, which decides the status.
    EXPECT_EQ(failed.ah(), static_cast<int>(EmsStatus::MoreThanFreePages));
    EXPECT_EQ(failed.dx, 0x1234);
}

TEST_F(EmsManagerTest, RunsOutOfHandles)
{
    // Five more pages than handles: with one page for each handle, 5 pages are still free when the
    // handles run out, so the refusal below cannot come from a lack of pages.
    emm::installManager(emm::MAX_HANDLES + 5);
    for (int i = 1; i <= emm::MAX_HANDLES; ++i) {
        emm::Registers regs = call(EmsFunction::Allocate, 1);
        ASSERT_EQ(regs.ah(), 0) << "allocation " << i;
        ASSERT_GE(regs.dx, 1);
        ASSERT_LE(regs.dx, emm::MAX_HANDLES);
    }
    EXPECT_EQ(call(EmsFunction::Allocate, 1).ah(), static_cast<int>(EmsStatus::NoMoreHandles));
    EXPECT_EQ(emm::manager()->openHandles(), emm::MAX_HANDLES);
}

// Logical page 1 is shown at physical pages 0 and 2 at once. A write through either must be seen
// through the other without another Map call, so one byte is sent in each direction, the second at
// the very end of the page.
TEST_F(EmsManagerTest, PhysicalPagesShowingOneLogicalPageAlias)
{
    uint16_t handle = allocate(2);
    uint8_t* f = frame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(call(EmsFunction::Map, 1, handle, 0).ah(), 0);
    ASSERT_EQ(call(EmsFunction::Map, 1, handle, 2).ah(), 0);
    f[100] = 0x5a;
    EXPECT_EQ(f[2 * emm::PAGE_BYTES + 100], 0x5a);
    f[2 * emm::PAGE_BYTES + emm::PAGE_BYTES - 1] = 0xa5;
    EXPECT_EQ(f[emm::PAGE_BYTES - 1], 0xa5);
}

TEST_F(EmsManagerTest, PagesKeepTheirContentsWhileOthersAreMapped)
{
    uint16_t first = allocate(6);
    uint16_t second = allocate(6);
    uint8_t* f = frame();
    // Fill every logical page of both handles through physical page 0.
    for (uint16_t handle : {first, second}) {
        for (uint16_t page = 0; page < 6; ++page) {
            ASSERT_EQ(call(EmsFunction::Map, page, handle, 0).ah(), 0);
            // The fill value tells handle and page apart: handle 2, page 3 gives 35. With pages
            // below 16, two pages of one handle cannot share a value.
            std::memset(f, handle * 16 + page, emm::PAGE_BYTES);
        }
    }
    // Read them back in another order through the other physical pages.
    for (uint16_t page = 0; page < 6; ++page) {
        for (uint16_t handle : {second, first}) {
            // Gives 1 to 3, never physical page 0, through which the pages were filled. Page 4 of
            // handle 2 is read at 1 + 6 % 3 = 1.
            uint8_t physical = static_cast<uint8_t>(1 + (page + handle) % 3);
            ASSERT_EQ(call(EmsFunction::Map, page, handle, physical).ah(), 0);
            const uint8_t* shown = f + physical * emm::PAGE_BYTES;
            uint8_t expected = static_cast<uint8_t>(handle * 16 + page);
            EXPECT_EQ(shown[0], expected) << "handle " << handle << " page " << page;
            // The last byte is checked as well, so a page mapped only in part is noticed.
            EXPECT_EQ(shown[emm::PAGE_BYTES - 1], expected)
                << "handle " << handle << " page " << page;
        }
    }
}

TEST_F(EmsManagerTest, ReleasedPagesAreNeitherVisibleNorHandedOnWithTheirData)
{
    uint16_t handle = allocate(1);
    uint8_t* f = frame();
    ASSERT_EQ(call(EmsFunction::Map, 0, handle, 1).ah(), 0);
    std::memset(f + emm::PAGE_BYTES, 0x77, emm::PAGE_BYTES);
    ASSERT_EQ(call(EmsFunction::Release, 0, handle).ah(), 0);
    // The physical page stays usable but no longer shows the released page.
    f[emm::PAGE_BYTES] = 1;
    // Neither the 0x77 fill nor the 1 written after the release may turn up in the next owner's
    // page.
    uint16_t next = allocate(1);
    ASSERT_EQ(call(EmsFunction::Map, 0, next, 2).ah(), 0);
    EXPECT_EQ(f[2 * emm::PAGE_BYTES], 0);
    EXPECT_EQ(f[3 * emm::PAGE_BYTES - 1], 0);
}

// Callers may keep the frame pointer, since installing a manager of another size does not move it.
TEST_F(EmsManagerTest, FrameStaysAtOneAddressForTheWholeRun)
{
    uint8_t* before = frame();
    emm::installManager(4);
    EXPECT_EQ(frame(), before);
    EXPECT_EQ(emm::frameAt(0xD000), nullptr);
}

TEST_F(EmsManagerTest, CountsCallsAndRefusesOnRequest)
{
    uint16_t handle = allocate(1);
    // Two calls are refused with the given status and the third goes through. Refused calls are
    // counted too: 3 releases and 1 allocation make the total of 4.
    emm::refuseNext(EmsFunction::Release, 2, EmsStatus::SoftwareMalfunction);
    EXPECT_EQ(call(EmsFunction::Release, 0, handle).ah(), 0x80);
    EXPECT_EQ(call(EmsFunction::Release, 0, handle).ah(), 0x80);
    EXPECT_EQ(emm::manager()->openHandles(), 1); // a refused call changes nothing
    EXPECT_EQ(call(EmsFunction::Release, 0, handle).ah(), 0);
    EXPECT_EQ(emm::callCount(EmsFunction::Release), 3);
    EXPECT_EQ(emm::callCount(EmsFunction::Allocate), 1);
    EXPECT_EQ(emm::totalCalls(), 4);

    // Carry is raised only when the refusal asks for it, and the next accepted call returns with
    // it clear.
    emm::refuseNext(EmsFunction::PageCounts, 1, EmsStatus::HardwareMalfunction,
                    emm::CarryFlag::Set);
    emm::Registers refused = call(EmsFunction::PageCounts);
    EXPECT_TRUE(refused.carry);
    EXPECT_EQ(refused.ah(), 0x81);
    emm::Registers accepted = call(EmsFunction::PageCounts);
    EXPECT_FALSE(accepted.carry);
    EXPECT_EQ(accepted.dx, 16);

    emm::resetCounters();
    EXPECT_EQ(emm::totalCalls(), 0);
}

TEST_F(EmsManagerTest, WithoutAManagerTheCallComesBackUnchanged)
{
    emm::installManager(0);
    EXPECT_EQ(emm::manager(), nullptr);
    EXPECT_EQ(emm::frameAt(emm::FRAME_SEGMENT), nullptr);
    emm::Registers regs = call(EmsFunction::PageCounts, 0x1111, 0x2222);
    // AH still holds the function number 0x42, because nothing answered the call. A caller must
    // not take that for a status.
    EXPECT_EQ(regs.ah(), 0x42);
    EXPECT_EQ(regs.bx, 0x1111);
    EXPECT_EQ(regs.dx, 0x2222);
}
