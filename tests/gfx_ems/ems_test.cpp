/*
 * Drives the EMS layer against an emulated manager that counts calls by function and can be told
 * to refuse the next few. Results are checked together with the call counts, which show whether a
 * request was turned down in the layer itself or by the manager. start() installs a manager of the
 * given size and leaves the counters at zero and the cached total unset, so a test that calls it
 * again begins anew. The cache is the pair emsPageCount and emsPageCountValid.
 */
#include "gfx/ems.h"

#include "platform/core/ems_manager.h"
#include "tests/support/expanded_memory.h"

#include <cstring>
#include <gtest/gtest.h>

using emm::EmsFunction;
using emm::EmsStatus;

namespace {

// A fresh manager of the given size and a layer that has seen nothing yet.
class EmsLayerTest : public ::testing::Test {
protected:
    // Tests that need another size call start() again, which replaces this manager of 64 pages.
    void SetUp() override { start(64); }
    void TearDown() override { emm::installManager(0); }

    static void start(int totalPages) { resetEms(totalPages); }
};

} // namespace

TEST_F(EmsLayerTest, WithoutAManagerNothingIsCalled)
{
    // A size of zero means that no manager is installed, so the layer has to find this out without
    // a single call to one.
    start(0);
    initEms();
    EXPECT_EQ(emsPresent, 0);
    EXPECT_EQ(emsFrame, nullptr);
    EXPECT_EQ(emm::totalCalls(), 0);
}

TEST_F(EmsLayerTest, DetectsTheManagerAndItsFrame)
{
    initEms();
    EXPECT_EQ(emsPresent, 1);
    ASSERT_NE(emsFrame, nullptr);
    EXPECT_EQ(emm::callCount(EmsFunction::PageFrame), 1);
    EXPECT_EQ(queryEmsStatus(), 1);

    // The whole frame is memory the program may use.
    std::memset(emsFrame, 0xee, EMS_PHYSICAL_PAGES * EMS_PAGE_BYTES);

    // One refusal covers one call. A failed query reports null for the frame and 0 for the status.
    emm::refuseNext(EmsFunction::PageFrame, 1);
    EXPECT_EQ(getEmsPageFrame(), nullptr);
    emm::refuseNext(EmsFunction::Status, 1);
    EXPECT_EQ(queryEmsStatus(), 0);
}

TEST_F(EmsLayerTest, AllocationIsCheckedAgainstTheCachedTotal)
{
    start(3);
    EXPECT_EQ(countEmsPages(), 3);
    // Four pages exceed the total of 3 cached by the count above, so the layer refuses by itself.
    EXPECT_EQ(allocEmsPages(4), 0);
    EXPECT_EQ(emm::callCount(EmsFunction::Allocate), 0);

    // -32768 is the lowest int16_t and has no positive counterpart, so it tests the check at its
    // limit.
    for (int16_t pages : {0, -1, -32768})
        EXPECT_EQ(allocEmsPages(pages), 0) << pages;
    EXPECT_EQ(emm::callCount(EmsFunction::Allocate), 0);

    // More than the free pages but not more than the total reaches the
    // manager and fails there.
    int16_t handle = allocEmsPages(2);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(allocEmsPages(2), 0);
    EXPECT_EQ(emm::callCount(EmsFunction::Allocate), 2);
    EXPECT_EQ(countFreeEmsPages(), 1);
    // One call came from countEmsPages() and one from countFreeEmsPages(). The allocations added
    // none, because they used the cached total.
    EXPECT_EQ(emm::callCount(EmsFunction::PageCounts), 2);
}

TEST_F(EmsLayerTest, TotalIsAskedOnceAndOnlyASuccessIsCached)
{
    // A failure may show in the carry flag or only as a status in AH, and the layer must notice
    // both.
    struct Failure {
        const char* what;
        EmsStatus status;
        emm::CarryFlag carry;
    } failures[] = {
        {"carry set", EmsStatus::SoftwareMalfunction, emm::CarryFlag::Set},
        {"status in AH only", EmsStatus::HardwareMalfunction, emm::CarryFlag::Clear},
    };
    for (const Failure& f : failures) {
        start(64);
        emm::refuseNext(EmsFunction::PageCounts, 1, f.status, f.carry);
        EXPECT_EQ(countEmsPages(), -1) << f.what;
        EXPECT_EQ(emsPageCountValid, 0) << f.what;
        // A failed count stops an allocation before the manager.
        emm::refuseNext(EmsFunction::PageCounts, 1, f.status, f.carry);
        // This allocation asks for the total itself, since the failed count above left nothing
        // cached. That is why a second refusal was set up.
        EXPECT_EQ(allocEmsPages(1), 0) << f.what;
        EXPECT_EQ(emm::callCount(EmsFunction::Allocate), 0) << f.what;

        EXPECT_EQ(countEmsPages(), 64) << f.what;
        EXPECT_EQ(countEmsPages(), 64) << f.what;
        // Two refused calls and one that succeeded make three; the last count of 64 came from the
        // cache.
        EXPECT_EQ(emm::callCount(EmsFunction::PageCounts), 3) << f.what;

        start(64);
        emm::refuseNext(EmsFunction::PageCounts, 1, f.status, f.carry);
        EXPECT_EQ(countFreeEmsPages(), -1) << f.what;
        EXPECT_EQ(emsPageCountValid, 0) << f.what;
        // Nothing is allocated, so the free count equals the total. A successful free count also
        // fills an empty cache with the total.
        EXPECT_EQ(countFreeEmsPages(), 64) << f.what;
        EXPECT_EQ(emsPageCountValid, 1) << f.what;
        EXPECT_EQ(emsPageCount, 64) << f.what;
    }
}

TEST_F(EmsLayerTest, FreePagesNeverOverwritesACachedTotal)
{
    // The cached 10 differs on purpose from the manager's 64, so an overwrite would show.
    emsPageCount = 10;
    emsPageCountValid = 1;
    EXPECT_EQ(countFreeEmsPages(), 64);
    EXPECT_EQ(emsPageCount, 10);
}

TEST_F(EmsLayerTest, MapChecksThePhysicalPageFirst)
{
    int16_t handle = allocEmsPages(1);
    ASSERT_NE(handle, 0);
    // The allocation already called the manager, so the counters are cleared before checking for
    // no calls at all.
    emm::resetCounters();
    for (int16_t physical : {4, -1, 100})
        EXPECT_EQ(mapEmsPage(handle, physical, 0), 0) << physical;
    EXPECT_EQ(emm::totalCalls(), 0);

    EXPECT_EQ(mapEmsPage(handle, 3, 0), 1);
    EXPECT_EQ(mapEmsPage(handle, 0, 1), 0);
    EXPECT_EQ(mapEmsPage(handle, 0, -1), 0);
    EXPECT_EQ(mapEmsPage(0, 0, 0), 0);
    // The count of four shows that the layer judges only the physical page: a bad logical page or
    // handle is passed on, and the manager refuses it.
    EXPECT_EQ(emm::callCount(EmsFunction::Map), 4);
}

TEST_F(EmsLayerTest, FreeTriesFiveTimes)
{
    struct Case {
        int refusals;
        int16_t result;
        // With 4 refusals the fifth try succeeds; with 5 the tries are used up and no sixth call
        // is made.
        int calls;
    } cases[] = {{0, 1, 1}, {4, 1, 5}, {5, 0, 5}};
    for (const Case& c : cases) {
        start(8);
        int16_t handle = allocEmsPages(1);
        ASSERT_NE(handle, 0);
        emm::refuseNext(EmsFunction::Release, c.refusals);
        EXPECT_EQ(freeEmsPages(handle), c.result) << c.refusals << " refusals";
        EXPECT_EQ(emm::callCount(EmsFunction::Release), c.calls) << c.refusals << " refusals";
        // A release that failed leaves the handle open, which is why each case starts with a new
        // manager.
        EXPECT_EQ(emm::manager()->openHandles(), c.result ? 0 : 1) << c.refusals << " refusals";
    }
    // An unknown handle fails every time.
    EXPECT_EQ(freeEmsPages(77), 0);
}

TEST_F(EmsLayerTest, PagesReadBackAfterOtherPagesWereMapped)
{
    initEms();
    ASSERT_NE(emsFrame, nullptr);
    // Twelve pages share four physical ones, so each physical page is mapped three times and
    // earlier contents must survive being mapped out.
    constexpr int16_t PAGES = 12;
    int16_t handle = allocEmsPages(PAGES);
    ASSERT_NE(handle, 0);
    // At any one offset the pages differ by multiples of 7, at most 77, so no two of the twelve
    // hold the same byte there.
    auto byteOf = [](int16_t page, int offset) { return static_cast<uint8_t>(page * 7 + offset); };
    for (int16_t page = 0; page < PAGES; ++page) {
        int16_t physical = page % EMS_PHYSICAL_PAGES;
        ASSERT_EQ(mapEmsPage(handle, physical, page), 1);
        uint8_t* p = emsFrame + physical * EMS_PAGE_BYTES;
        // 511 is one less than 2 * 256, so the sampled byte falls by one at each step and a
        // shifted page would show.
        for (int offset = 0; offset < EMS_PAGE_BYTES; offset += 511)
            p[offset] = byteOf(page, offset);
    }
    // Back to front, each through a physical page other than the one it was
    // written through.
    for (int16_t page = PAGES - 1; page >= 0; --page) {
        // Page 11, for example, was written through physical page 3 and is read through page 0.
        int16_t physical = (page + 1) % EMS_PHYSICAL_PAGES;
        ASSERT_EQ(mapEmsPage(handle, physical, page), 1);
        const uint8_t* p = emsFrame + physical * EMS_PAGE_BYTES;
        for (int offset = 0; offset < EMS_PAGE_BYTES; offset += 511)
            ASSERT_EQ(p[offset], byteOf(page, offset)) << "page " << page << " offset " << offset;
    }
    EXPECT_EQ(freeEmsPages(handle), 1);
}
